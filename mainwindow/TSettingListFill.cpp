/*
 * Builds the options a setting offers from language texts and writes them to a combo box only when
 * they differ. Fill hands two settings to fillers of their own; for the rest it looks up one text
 * key per candidate, and an empty text drops the option. Assign compares a finished list with the
 * box through SameItems before it rebuilds anything.
 */
#include "mainwindow/TSettingListFill.h"

#include "controller/TNastawa.h"
#include "controller/TSterownik.h"
#include "foundation/TModulJezyka.h"
#include "platform/vcl/TComboBox.h"

namespace {

constexpr int InjectorTypeAddress = 9;
constexpr int SkipCorrectionsAddress = 242;
constexpr int NoText = 78, YesText = 77;
// The group of an injector type that stands alone.
constexpr int NoGroup = 255;

// Writes Value in decimal, left-padded with zeros to at least Width digits,
// and returns the end. Up to 256 keys a list at every refresh: cheaper than
// any general formatting.
char* PutDecimal(char* Out, unsigned Value, int Width)
{
    char digits[16];
    int count = 0;
    // Runs at least once, so that 0 still yields a digit. Digits are stored lowest first, which
    // lets the padding be appended and the last loop reverse it all: 7 at Width 3 is stored as 7,
    // 0, 0 and written as 007.
    do {
        digits[count++] = static_cast<char>('0' + Value % 10);
        Value /= 10;
    } while (Value != 0);
    while (count < Width)
        digits[count++] = '0';
    while (count > 0)
        *Out++ = digits[--count];
    return Out;
}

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
    // s bounds the number of steps, while n may be moved by ItemClosure and counts on from there.
    // Hidden at s = 2, it resumes at 3.
    for (int s = 0; s <= Maximum; ++s) {
        if (ItemClosure)
            ItemClosure(n);
        if (n >= 0) {
            int v = n;
            // Changes only the stored value: the key is still made from n, while the range, the
            // mark and the yes/no test use v.
            if (ValueClosure)
                ValueClosure(v);
            if (Minimum <= v && v <= Maximum) {
                // The key "%03d%02d_%d" of the setting, the option + 10 and
                // the variant, all of them at least 0.
                char key[48];
                // Setting 7, option 3, variant 0 gives 00713_0.
                char* end = PutDecimal(key, static_cast<unsigned>(TagIndex), 3);
                end = PutDecimal(end, static_cast<unsigned>(n + 10), 2);
                *end++ = '_';
                end = PutDecimal(end, static_cast<unsigned>(Variant), 1);
                QString text = Text(QString::fromLatin1(key, end - key));
                // The general yes and no texts only step in where the setting has no text of its
                // own.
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
            // Group and code share one item value: group 2 with code 5 becomes 517.
            const int group = item.Code < 0 ? NoGroup : item.SubIndex;
            Items.push_back({ item.Text, group * 256 + item.Code });
        }
}

void TSettingListFill::FillSkipCorrections(TItems& Items, int Maximum) const
{
    Items.push_back({ Text(QStringLiteral("24210_0")), 0 });
    const QString above = Text(QStringLiteral("24211_0"));
    // Value 1 is not offered; 2 reads 1200 and 3 reads 1500. A Maximum below 2 leaves the first
    // item alone.
    for (int i = 2; i <= Maximum; ++i)
        Items.push_back({ QStringLiteral("%1 %2").arg(above).arg(i * 300 + 600), i });
}

TSettingListFill::TClosure TSettingListFill::MafSourceFilter() const
{
    // Copied into the closure, which therefore needs neither this object nor the model later, but
    // keeps the capabilities of this moment.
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
    // The position is kept, not the value, so it may now stand for another option; past the end of
    // a shorter list nothing is selected.
    const int index = List.ItemIndex();
    List.ClearItems();
    for (const TItem& item : Items)
        List.AddItem(item.Text, item.Value);
    List.SetItemIndex(index < List.ItemCount() ? index : -1);
}
