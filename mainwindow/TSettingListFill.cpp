#include "mainwindow/TSettingListFill.h"

#include "controller/TNastawa.h"
#include "controller/TSterownik.h"
#include "foundation/TModulJezyka.h"
#include "platform/vcl/TComboBox.h"

#include <cstdio>

namespace {

constexpr int InjectorTypeAddress = 9;
constexpr int SkipCorrectionsAddress = 242;
constexpr int NoText = 78, YesText = 77;
// The group of an injector type that stands alone.
constexpr int NoGroup = 255;

} // namespace

TSettingListFill::TSettingListFill(const TModulJezyka& Language, const TSterownik& Model)
    : FLanguage(Language)
    , FModel(Model)
{
}

QString TSettingListFill::Text(const QString& Key) const
{
    QString text;
    FLanguage.TryGetText(QStringLiteral("9"), Key, text);
    return text;
}

void TSettingListFill::Fill(int TagIndex, int Minimum, int MarkValue, bool YesNo, const TClosure& ValueClosure,
    const TClosure& ItemClosure, int Variant, TItems& Items, int Maximum) const
{
    Items.clear();
    if (TagIndex == InjectorTypeAddress) {
        FillInjectorTypes(Items);
        return;
    }
    if (TagIndex == SkipCorrectionsAddress) {
        FillSkipCorrections(Items, Maximum);
        return;
    }
    const QString marker = MarkValue >= Minimum ? QStringLiteral(" *") : QString();
    int n = 0;
    for (int s = 0; s <= Maximum; ++s) {
        if (ItemClosure)
            ItemClosure(n);
        if (n >= 0) {
            int v = n;
            if (ValueClosure)
                ValueClosure(v);
            if (Minimum <= v && v <= Maximum) {
                // Up to 256 keys a list at every refresh: the C library's
                // formatting, not Qt's general one.
                char key[48];
                std::snprintf(key, sizeof key, "%03d%02d_%d", TagIndex, n + 10, Variant);
                QString text = Text(QString::fromLatin1(key));
                if (YesNo && (v == 0 || v == 1) && text.isEmpty())
                    text = FLanguage.GetExtraText(v == 0 ? NoText : YesText);
                if (!text.isEmpty())
                    Items.push_back({ v == MarkValue ? text + marker : text, v });
            }
        }
        // A hidden item restarts the count at the next step: item 0 must
        // not come twice.
        n = n < 0 ? s + 1 : n + 1;
    }
}

void TSettingListFill::FillInjectorTypes(TItems& Items) const
{
    for (const TTextEnumListItem& item : FModel.InjectorTypes)
        if (!item.Text.isEmpty()) {
            const int group = item.Code < 0 ? NoGroup : item.SubIndex;
            Items.push_back({ item.Text, group * 256 + item.Code });
        }
}

void TSettingListFill::FillSkipCorrections(TItems& Items, int Maximum) const
{
    Items.push_back({ Text(QStringLiteral("24210_0")), 0 });
    const QString above = Text(QStringLiteral("24211_0"));
    for (int i = 2; i <= Maximum; ++i)
        Items.push_back({ QStringLiteral("%1 %2").arg(above).arg(i * 300 + 600), i });
}

TSettingListFill::TClosure TSettingListFill::MafSourceFilter() const
{
    const bool lambda1 = FModel.Capabilities().HasLambda1Input();
    const bool lambda2 = FModel.Capabilities().HasLambda2Input();
    return [lambda1, lambda2](int& N) {
        const bool needs1 = N == 0 || N == 2 || N == 6;
        const bool needs2 = N == 1 || N == 3 || N == 7;
        if ((needs1 && !lambda1) || (needs2 && !lambda2))
            N = -1;
    };
}

QString TSettingListFill::DisplayFormat(const TNastawa& Setting)
{
    QString format = Setting.Format.isEmpty() ? QStringLiteral("0") : Setting.Format;
    if (Setting.Unit.isEmpty())
        return format;
    const QString unit = QStringLiteral("\" %1\"").arg(Setting.Unit);
    QStringList sections = format.split(u';');
    for (QString& section : sections)
        section += unit;
    return sections.join(u';');
}

bool TSettingListFill::SameItems(const TComboBox& List, const TItems& Items)
{
    if (List.ItemCount() != static_cast<int>(Items.size()))
        return false;
    for (int i = 0; i < List.ItemCount(); ++i)
        if (List.ItemObject(i) != Items[i].Value || List.ItemText(i) != Items[i].Text)
            return false;
    return true;
}

void TSettingListFill::Assign(TComboBox& List, const TItems& Items)
{
    if (SameItems(List, Items))
        return;
    const int index = List.ItemIndex();
    List.ClearItems();
    for (const TItem& item : Items)
        List.AddItem(item.Text, item.Value);
    List.SetItemIndex(index < List.ItemCount() ? index : -1);
}
