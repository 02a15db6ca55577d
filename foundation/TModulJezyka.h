#pragma once
#include "foundation/LanguageKeys.h"
#include "platform/vcl/TClosure.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <vector>

class TComponent;
class TControl;
class TForm;
class TTagTranslator;

using TFormTranslatedEvent = TClosure<void(TForm* Form)>;

// The table of translated texts by section and key, filled from a language
// file embedded in the program, and the translation of forms by the Tags of
// their components. One instance for the program, main thread only.
class TModulJezyka {
public:
    using TSection = std::map<QString, QString>;
    using TTable = std::map<QString, TSection>;

    // Language ids are the ids of the embedded language files.
    static constexpr int LanguageRussian = 3;
    static constexpr int LanguageUkrainian = 17;
    // Read after any other language, to fill what it lacks.
    static constexpr int FallbackLanguage = LanguageRussian;

    // What the texts are read for. The program's own module speaks for the
    // whole program: the dialogs Qt draws itself follow the language it
    // loads. Any other module (one message in another language, say)
    // leaves them in the program's language.
    enum class TUse { Program, Aside };

    explicit TModulJezyka(TUse Use = TUse::Aside) : use_(Use) {}
    virtual ~TModulJezyka() = default;
    TModulJezyka(const TModulJezyka&) = delete;
    TModulJezyka& operator=(const TModulJezyka&) = delete;

    // The id of the file that filled the table; 0 while nothing is loaded.
    int CurrentLanguage() const { return currentLanguage_; }
    const TTable& Table() const { return table_; }
    // Puts a text into the loaded table, over one that is there.
    void SetText(const QString& Section, const QString& Key, const QString& Text) { table_[Section][Key] = Text; }

    // Fills the table from the language file, the fallback file adding the
    // pairs it lacks. True when any key was stored; a call that stores
    // nothing leaves the table as it was. A damaged embedded archive raises.
    bool LoadLanguage(int Id);
    // The lines of the embedded language file with that id; false when the
    // list is missing or there is no such file.
    virtual bool LoadResourceText(int Id, QStringList* List) const;

    const QString* FindText(const QString& Section, const QString& Key) const;
    bool TryGetText(const QString& Section, const QString& Key, QString& Text) const;
    QString GetText(const QString& Section, const QString& Key) const;
    // The text; unless AllowEmpty, a missing or empty one gives the mark.
    QString GetTextOrMark(const QString& Section, const QString& Key, bool AllowEmpty = false) const;
    static QString MissingTextMark(const QString& Section, const QString& Key);

    QString GetTagText(int32_t Tag) const;
    QString SetControlText(TControl* Control, int32_t Tag, const QString& Text) const;
    QString SetControlTextByTag(TControl* Control, int32_t Tag) const;

    QString GetWorkStateText(int Number) const;
    QString GetIgnitionStateText(int Number) const;
    QString GetConnectionStateText(int Number) const;
    QString GetWindowTitle(int Number) const;
    QString GetMenuText(int Number) const;
    QString GetTagCaption(uint32_t Tag) const;
    QString GetTagHint(uint32_t Tag) const;
    QString GetUnitText(int Number) const;
    QString GetLiveParamName(uint32_t Number) const;
    QString GetLiveParamShortName(uint32_t Number) const;
    QString GetSettingOptionText(uint32_t Setting, uint32_t Option) const;
    QString GetExtraText(uint32_t Number) const;
    QString GetMessageText(uint32_t Number) const;
    // A missing text becomes extra text 14 followed by "_<number>".
    QString GetHistoryEventText(int Number) const;
    QString GetErrorGroupText(int Number) const;
    QString GetErrorText(int Number) const;
    QString GetSwitchWaitText(int Number) const;
    QString GetObdPidText(const QString& Key) const;
    QString GetCalibrationMessage(int Number) const;
    QString GetChartAxisText(int Number) const;
    QString GetLogEventText(int Number) const;

    // Translates the form's caption (not the main form's) and the components
    // it owns by their Tags, then calls OnFormTranslated.
    void TranslateForm(TForm* Form);
    // Components of a kind with a rule of its own; asked in the order added.
    void AddTagTranslator(const TTagTranslator* Translator);

    TFormTranslatedEvent OnFormTranslated;

private:
    QString TextOf(LanguageKeys::TTextKind Kind, int64_t Number) const;
    // Menu items, tab sheets and speed buttons; false for other components.
    bool TranslateKind(TComponent* Component, int32_t Tag, const LanguageKeys::TTagKeys& Keys) const;
    void TranslateControl(TControl* Control, const LanguageKeys::TTagKeys& Keys) const;

    TUse use_;
    TTable table_;
    int currentLanguage_ = 0;
    std::vector<const TTagTranslator*> translators_;
};
