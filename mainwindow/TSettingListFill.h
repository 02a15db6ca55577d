#pragma once
#include <QString>

#include <functional>
#include <vector>

class TComboBox;
class TModulJezyka;
class TSterownik;
struct TNastawa;

// The option texts of a list setting editor, taken from the language file,
// and the display format of a setting's spinner.
class TSettingListFill {
public:
    struct TItem {
        QString Text;
        int Value = 0;
    };
    using TItems = std::vector<TItem>;
    // May change the running item number (-1 hides the item) or the value.
    using TClosure = std::function<void(int&)>;

    TSettingListFill(const TModulJezyka& Language, const TSterownik& Model);

    void Fill(int TagIndex, int Minimum, int MarkValue, bool YesNo, const TClosure& ValueClosure,
        const TClosure& ItemClosure, int Variant, TItems& Items, int Maximum) const;
    // Hides the MAF sources that need a lambda input the controller lacks.
    TClosure MafSourceFilter() const;

    // The descriptor's format ("0" when empty) with its unit, quoted, at the
    // end of every section.
    static QString DisplayFormat(const TNastawa& Setting);
    static bool SameItems(const TComboBox& List, const TItems& Items);
    static void Assign(TComboBox& List, const TItems& Items);

private:
    void FillInjectorTypes(TItems& Items) const;
    void FillSkipCorrections(TItems& Items, int Maximum) const;
    QString Text(const QString& Key) const;

    const TModulJezyka& FLanguage;
    const TSterownik& FModel;
};
