/*
 * Creates the setting editors and keeps their values, texts, limits and state in step with the
 * model. Create adds each editor to FEditors, the list that the refresh, search and limit methods
 * walk. An editor has two indexes: FSettingIndex names the setting it edits, and its tag names the
 * descriptor of its texts, which can differ for a single bit. While FHoldingLayout is set, parents
 * stay without layout until EndCreating. RefreshAll renews everything, RefreshDependent the
 * positions of one address and the state of all editors, ResetPositions the positions alone. User
 * changes leave through the scroll event; no setting is written here.
 */
#include "mainwindow/TSettingEditors.h"

#include "controller/TNastawa.h"
#include "controller/TSterownik.h"
#include "controls/TKontrolkaNastaw.h"
#include "controls/TMyButton.h"
#include "controls/TMyComboBox.h"
#include "controls/TSpinner.h"
#include "foundation/LanguageKeys.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TSettingListFill.h"
#include "platform/vcl/TCursor.h"
#include "platform/vcl/TGridLayout.h"

#include <algorithm>
#include <utility>

using Vcl::Morvctrls::TKontrolkaNastaw;

namespace {

constexpr int TagBias = 500900000;
constexpr int InjectorType = 9;
// Two blocks of eight settings, one value per cylinder in each. They must stay adjacent, as
// FirstCorrection to LastOffset is also used as a single range.
constexpr int FirstCorrection = 96, LastCorrection = 103, FirstOffset = 104, LastOffset = 111;
constexpr int MaxRpm = 240;
constexpr int AdaptationLeaning = 176, Adaptation = 184, Algorithm = 63;
constexpr int FirstObdSetting = 192, LastObdSetting = 231;
constexpr int OffText = 84;
constexpr double Fahrenheit = 1.8, FahrenheitAddend = 32;
constexpr int FahrenheitUnit = 26, PsiUnit = 27;

// The mark value of a list: the item that gets " *".
int MarkValue(int Address, const TNastawa& Setting)
{
    switch (Address) {
    case 12:
        return 4;
    case 13:
        return 5;
    case 15:
        return 4;
    case 112:
        // Only a range of at most two values gets a mark: limits 0 and 1 give 1, while limits 0
        // and 2 give -1, as for a setting without a mark.
        return Setting.Maximum - Setting.Minimum < 2 ? Setting.Maximum | 1 : -1;
    default:
        return -1;
    }
}

// The default of the setting, or of its bit Bit when Bit >= 0.
int DefaultOf(const TNastawa& Setting, int Bit)
{
    return Bit < 0 ? Setting.Default : (Setting.Default >> Bit) & 1;
}

int Variant(const TNastawa& Setting)
{
    // Bit 7 tells that a variant is given and bits 4 to 6 hold its number: 0xB0 gives 3, but 0x30
    // gives 0 because bit 7 is clear.
    return (Setting.Flags & 0x80) ? (Setting.Flags >> 4) & 7 : 0;
}

} // namespace

TSettingEditors::TSettingEditors(TComponent* Owner, TSterownik& Model, const TModulJezyka& Language,
    TScrollEvent OnScroll, TNotifyEvent OnDetails)
    : FOwner(Owner)
    , FModel(Model)
    , FLanguage(Language)
    , FOnScroll(OnScroll)
    , FOnDetails(OnDetails)
{
}

int TSettingEditors::TagIndex(const TKontrolkaNastaw& Editor)
{
    // Undoes the tag that Create builds: index 57 is stored as -5700 - 500900000 = -500905700, and
    // the same steps backwards give 57 again.
    return (-Editor.Tag() - TagBias) / 100;
}

TKontrolkaNastaw* TSettingEditors::Create(int Index, bool IsList, bool ShowDetails, bool ReadOnly, TWinControl* Parent,
    int Bit, int TagBase)
{
    auto* editor = new TKontrolkaNastaw(FOwner);
    const TNastawa& setting = FModel.Nastawy.at(static_cast<std::size_t>(Index));
    // The value editor is made first, so that it leads the editor's part of
    // the page's tab chain; a list needs no spinner.
    if (IsList) {
        Vcl::Morvctrls::TMyComboBox* list = editor->List();
        // Bit -1 is a whole value with two-state texts, so it gets two items just as a single bit
        // does; -2 does not. RefreshEditor assigns the list its texts later.
        if (Bit >= -1) {
            list->AddItem(QStringLiteral("on"), 0);
            list->AddItem(QStringLiteral("off"), 1);
        }
        list->SetVisible(true);
    } else {
        Vcl::Morvctrls::TSpinner* spinner = editor->Spinner();
        // Both -1 and -2 stand for the whole value, hence the test against 0; a single bit runs
        // from 0 to 1.
        spinner->SetMin(Bit < 0 ? setting.Minimum : 0);
        spinner->SetMax(Bit < 0 ? setting.Maximum : 1);
        const int start = DefaultOf(setting, Bit);
        spinner->SetDefaultPosition(start);
        spinner->SetValueMultiplier(setting.Scale);
        spinner->SetValueOffset(setting.Scale * setting.Offset);
        spinner->SetSensitivity(0.25);
        spinner->SetPosition(start);
        spinner->SetVisible(true);
    }
    // The parent lays its cells out once, when the editor stands in place.
    HoldLayout(Parent);
    PlaceInGrid(editor, Parent);
    editor->SetParent(Parent);
    editor->FSettingIndex = Index;
    editor->FBitIndex = Bit;
    // A bit can have a descriptor of its own: with TagBase 300, bit 2 takes its texts from 302,
    // while FSettingIndex still names the setting. The result must be a valid index of Nastawy,
    // because RefreshEditorState looks it up there.
    const int tagIndex = Bit < 0 || TagBase < 0 ? Index : TagBase + Bit;
    editor->SetTag(-(tagIndex * 100) - TagBias);
    ApplyTexts(*editor, tagIndex);
    editor->SetAlign(alClient);
    if (ShowDetails)
        editor->DetailsButton()->SetVisible(true);
    editor->SetVisible(true);
    editor->SetEnabled(!ReadOnly);
    editor->FOnScroll = FOnScroll;
    editor->FOnDetailsClick = FOnDetails;
    editor->setCursor(CursorShape(crHandPoint));
    editor->SetShowHint(true);
    // RefreshEditor gives these editors a bare number as caption, which needs little width.
    if (Index >= FirstCorrection && Index <= LastOffset)
        editor->FCaptionShare = 0.25;
    // Pairs the DisableAlign of HoldLayout. While the layout is held, EndCreating does this
    // instead, once for each parent.
    if (!FHoldingLayout)
        Parent->EnableAlign();
    FEditors.push_back(editor);
    return editor;
}

void TSettingEditors::HoldLayout(TWinControl* Parent)
{
    // During a hold, a parent is stopped and noted only once, however many editors it receives,
    // because EndCreating releases it only once.
    if (FHoldingLayout) {
        if (std::find(FHeldParents.begin(), FHeldParents.end(), Parent) != FHeldParents.end())
            return;
        FHeldParents.emplace_back(Parent);
    }
    Parent->DisableAlign();
}

void TSettingEditors::EndCreating()
{
    // The flag is cleared first, so an editor created from now on releases its parent itself. The
    // list is emptied before the loop starts, and a parent destroyed in the meantime has become
    // null and is passed over.
    FHoldingLayout = false;
    for (const QPointer<TWinControl>& parent : std::exchange(FHeldParents, {}))
        if (parent)
            parent->EnableAlign();
}

void TSettingEditors::PlaceInGrid(TKontrolkaNastaw* Editor, TWinControl* Parent)
{
    auto* grid = dynamic_cast<TGridLayout*>(Parent);
    // A parent that is not a grid needs no cell, and its tab order is left alone.
    if (!grid)
        return;
    QWidget* previous = nullptr;
    // Links the controls already in the grid and the new editor into one tab chain, in the order
    // of the walk: down each column, then on to the next.
    const auto chain = [&previous](QWidget* Next) {
        if (previous)
            QWidget::setTabOrder(previous, Next);
        previous = Next;
    };
    const int columns = grid->ColumnCollection()->Count();
    const int rows = grid->RowCollection()->Count();
    const std::vector<TControlItem*> cells = grid->ControlCollection()->CellItems(columns, rows);
    // Columns outer, rows inner; a column or row of size 0 holds nothing.
    for (int c = 0; c < columns; ++c) {
        if (grid->ColumnCollection()->Items(c)->Value() <= 0)
            continue;
        for (int r = 0; r < rows; ++r) {
            if (grid->RowCollection()->Items(r)->Value() <= 0)
                continue;
            // The cells are stored row by row although the walk goes by columns: with 3 columns,
            // column 1 of row 2 is cell 7.
            const TControlItem* item = cells[static_cast<std::size_t>(r * columns + c)];
            auto* held = item ? qobject_cast<TWinControl*>(item->Control()) : nullptr;
            if (held) {
                chain(held);
                continue;
            }
            // Only a cell without an item is free. One whose control is not a TWinControl stays
            // taken but does not join the tab chain. If no cell is free, the loops end and the
            // editor gets none.
            if (!item) {
                grid->ControlCollection()->AddControl(Editor, c, r);
                chain(Editor);
                return;
            }
        }
    }
}

QString TSettingEditors::Text(int TagIndex, int Offset) const
{
    // An index owns a block of 100 text numbers, the same spacing that the tags use: index 57 with
    // offset 2 asks for 5702, padded to five places.
    return FLanguage.GetTextOrMark(QStringLiteral("9"),
        LanguageKeys::Padded(static_cast<std::uint64_t>(TagIndex) * 100 + Offset, 5));
}

void TSettingEditors::ApplyTexts(TKontrolkaNastaw& Editor, int TagIndex) const
{
    // Caption, the setting's description and the details button's hint.
    Editor.SetCaption(Text(TagIndex, 0));
    Editor.SetHint(Text(TagIndex, 2));
    Editor.SetDetailsHint(Text(TagIndex, 1));
}

QStringList TSettingEditors::Names(int Address) const
{
    // Several editors can share an address, for instance one for each bit, so all their captions
    // are gathered, equal ones once. An address without an editor gives an empty list.
    QStringList names;
    for (const TKontrolkaNastaw* editor : FEditors)
        if (editor->FSettingIndex == Address) {
            const QString name = Text(TagIndex(*editor), 0);
            if (!names.contains(name))
                names.append(name);
        }
    return names;
}

int TSettingEditors::EditorValue(const TKontrolkaNastaw& Editor) const
{
    const auto v = static_cast<int>(FModel.GetSettingValue(Editor.FSettingIndex));
    if (Editor.FBitIndex < 0) {
        // On this hardware, with setting 57 at 2, the editor of setting 240 shows a fixed 10,
        // whatever value is stored.
        if (Editor.FSettingIndex == MaxRpm && FModel.Capabilities().IsHardwareCode19To21()
            && FModel.GetSettingValue(57) == 2)
            return 10;
        return v;
    }
    return (v >> Editor.FBitIndex) & 1;
}

int TSettingEditors::ShownValue(const TKontrolkaNastaw& Editor) const
{
    const int value = EditorValue(Editor);
    // Only the whole injector type carries a group: value 5 with code 2 becomes 0x0205, or 517.
    // Without it the value would not match the list items.
    if (Editor.FSettingIndex != InjectorType || Editor.FBitIndex >= 0)
        return value;
    // The group goes into the high byte, as the list items carry it.
    return (FModel.ResolveInjectorTypeCode(static_cast<std::uint32_t>(value)) << 8) | (value & 0xFF);
}

void TSettingEditors::RefreshAll()
{
    for (TKontrolkaNastaw* editor : FEditors)
        RefreshEditor(*editor);
}

void TSettingEditors::RefreshEditor(TKontrolkaNastaw& Editor)
{
    const int tagIndex = TagIndex(Editor);
    const int index = Editor.FSettingIndex;
    const int bit = Editor.FBitIndex;
    const TNastawa& setting = FModel.Nastawy.at(static_cast<std::size_t>(index));
    const int value = ShownValue(Editor);
    ApplyTexts(Editor, tagIndex);

    Editor.FUnitText = setting.Unit;
    // Replaces the caption that ApplyTexts has just set. The count starts again in the second
    // block: 96 gives 1, 103 gives 8 and 104 gives 1.
    if (index >= FirstCorrection && index <= LastOffset)
        Editor.SetCaption(QString::asprintf("%6u", unsigned((index - FirstCorrection) % 8 + 1)));
    if (Editor.ListShown()) {
        TSettingListFill fill(FLanguage, FModel);
        TSettingListFill::TClosure items;
        const int variant = Variant(setting);
        if (index == 20 && variant == 0)
            items = fill.MafSourceFilter();
        TSettingListFill::TItems list;
        fill.Fill(tagIndex, bit < 0 ? setting.Minimum : 0, MarkValue(index, setting), bit >= -1, nullptr, items,
            variant, list, bit < 0 ? setting.Maximum : 1);
        TSettingListFill::Assign(*Editor.List(), list);
    } else {
        // The unit conversion is folded into the spinner's multiplier and offset, so the position
        // stays the raw value. With scale 1 and offset -40, raw 100 is 60 degrees Celsius; in
        // Fahrenheit the multiplier is 1.8 and the offset 1.8 * -40 + 32 = -40, which gives 140.
        double factor = 1, addend = 0;
        if (setting.UnitIndex == FahrenheitUnit) {
            factor = Fahrenheit;
            addend = FahrenheitAddend;
        } else if (setting.UnitIndex == PsiUnit)
            factor = TSterownik::BarToPsi(1);
        Vcl::Morvctrls::TSpinner* spinner = Editor.Spinner();
        spinner->SetFormat(TSettingListFill::DisplayFormat(setting));
        spinner->Font()->SetColor(clWindowText);
        spinner->SetValueMultiplier(setting.Scale * factor);
        spinner->SetValueOffset(setting.Scale * factor * setting.Offset + addend);
        // These limits replace the wider ones that ApplyControlModeLimits may have set for 96 to
        // 103, so that method has to run again after a refresh if they are to hold.
        spinner->SetMin(bit < 0 ? setting.Minimum : 0);
        spinner->SetMax(bit < 0 ? setting.Maximum : 1);
        spinner->SetDefaultPosition(DefaultOf(setting, bit));
    }
    // The position follows the limits, so that it is set against the new range and not the
    // previous one.
    Editor.SetPosition(value);
    RefreshEditorState(Editor);
    // The format and colour were reset above, so the change handler is run even if the value is
    // the same; one like GasPressureChange can then put its mark back.
    if (Editor.FOnChange)
        Editor.FOnChange(&Editor);
}

bool TSettingEditors::ObdSettingUnsent(int Address) const
{
    // Without an OBD path the model keeps such a value to itself.
    const int type = FModel.Obd().Mode;
    return Address >= FirstObdSetting && Address <= LastObdSetting && (type == 0 || type == 3);
}

void TSettingEditors::RefreshEditorState(TKontrolkaNastaw& Editor) const
{
    // Visible and Enabled come from the descriptor of the texts, so single bits of one setting can
    // differ. The lock, bit value 4 of Flags, comes from the setting that holds the value.
    const TNastawa& texts = FModel.Nastawy.at(static_cast<std::size_t>(TagIndex(Editor)));
    const TNastawa& setting = FModel.Nastawy.at(static_cast<std::size_t>(Editor.FSettingIndex));
    bool visible = texts.Visible;
    // On this panel the descriptor's Visible is overruled: 184 shows while the algorithm is not 0
    // and 176 while it is 0. An editor of another setting placed there would be hidden.
    if (AdaptationPanel && Editor.Parent() == AdaptationPanel) {
        const bool algorithm = FModel.GetSettingValue(Algorithm) != 0;
        visible = (Editor.FSettingIndex == Adaptation && algorithm)
            || (Editor.FSettingIndex == AdaptationLeaning && !algorithm);
    }
    const bool enabled
        = texts.Enabled && !FModel.ArchiveMode() && !(setting.Flags & 4) && !ObdSettingUnsent(Editor.FSettingIndex);
    Editor.SetVisibleEnabled(visible, enabled);
}

void TSettingEditors::RefreshDependent(int Address, const TKontrolkaNastaw* Skip)
{
    if (Address < 0)
        return;
    // The skipped editor, the one the user has just moved, keeps its position but still gets its
    // state. The state is renewed for all editors, since one setting can change the availability
    // of others.
    for (TKontrolkaNastaw* editor : FEditors) {
        if (editor->FSettingIndex == Address && editor != Skip)
            editor->SetPosition(ShownValue(*editor));
        RefreshEditorState(*editor);
    }
}

void TSettingEditors::ResetPositions()
{
    for (TKontrolkaNastaw* editor : FEditors)
        editor->SetPosition(ShownValue(*editor));
}

TKontrolkaNastaw* TSettingEditors::Find(int Index, const TWinControl* Parent) const
{
    // With several matches the first one created wins; a null Parent accepts an editor anywhere.
    for (TKontrolkaNastaw* editor : FEditors)
        if (editor->FSettingIndex == Index && (!Parent || editor->Parent() == Parent))
            return editor;
    return nullptr;
}

void TSettingEditors::ApplyControlModeLimits(int Mode)
{
    // The range must reach at least this far to both sides of 128: 78 to 178 in mode 3, otherwise
    // 123 to 133. The setting's own limits are only widened: 100 to 156 becomes 78 to 178 in mode
    // 3 and stays as it is in the others.
    const int margin = Mode == 3 ? 50 : 5;
    for (TKontrolkaNastaw* editor : FEditors) {
        const int index = editor->FSettingIndex;
        if (index < FirstCorrection || index > LastCorrection)
            continue;
        const TNastawa& setting = FModel.Nastawy.at(static_cast<std::size_t>(index));
        const bool single = editor->FBitIndex >= 0;
        const int minimum = single ? 0 : setting.Minimum;
        const int maximum = single ? 1 : setting.Maximum;
        editor->Spinner()->SetMin(std::min(128 - margin, minimum));
        editor->Spinner()->SetMax(std::max(128 + margin, maximum));
    }
}

bool TSettingEditors::CorrectionsNeutral() const
{
    if (FModel.GetSettingValue(29) != 0 || FModel.GetSettingValue(179) != 0)
        return false;
    // Held to 8 at most, because a higher count would read past the end of each block.
    const int cylinders = std::clamp(static_cast<int>(FModel.GetSettingValue(1)), 0, 8);
    // The mask makes both 0 and 128 count as neutral, while 129 leaves 1 and ends the check. With
    // 4 cylinders, settings 96 to 99 and 104 to 107 are read.
    for (int i = 0; i < cylinders; ++i)
        for (int first : { FirstCorrection, FirstOffset })
            if (FModel.GetSettingValue(first + i) & 0x7F)
                return false;
    return true;
}

void TSettingEditors::UpdateWarningMarks(const TWinControl* InstallationPanel, const TWinControl* SwitchOverPanel,
    const TWinControl* ObdPanel)
{
    // The panel is part of the search because a setting can have editors in several places. A null
    // panel, or one without such an editor, is passed over; a false On takes an earlier mark away.
    const auto mark = [this](int Index, const TWinControl* Panel, bool On) {
        if (TKontrolkaNastaw* editor = Panel ? Find(Index, Panel) : nullptr)
            editor->SetWarning(On);
    };
    mark(InjectorType, InstallationPanel, !CorrectionsNeutral());
    // The mark needs both conditions: setting 177 on, and 178 below 168, so 167 is marked and 168
    // is not.
    mark(177, SwitchOverPanel, FModel.GetSettingValue(177) != 0 && FModel.GetSettingValue(178) < 168);
    mark(192, ObdPanel, FModel.GetSettingValue(199) != 0);
}

void TSettingEditors::MarkOff(TKontrolkaNastaw& Editor, bool Off, bool Red) const
{
    Vcl::Morvctrls::TSpinner* spinner = Editor.Spinner();
    const QString plain = TSettingListFill::DisplayFormat(FModel.Nastawy.at(std::size_t(Editor.FSettingIndex)));
    // The added text stands in quotes inside the number format, so it is shown literally after the
    // number and not read as format signs.
    const QString format = Off ? plain + QStringLiteral("\" (%1)\"").arg(FLanguage.GetExtraText(OffText)) : plain;
    // Format and colour are set only when they differ, as this can run at each change of position.
    if (spinner->Format() != format)
        spinner->SetFormat(format);
    if (Red) {
        const TColor colour = Off ? clRed : clWindowText;
        if (spinner->Font()->Color() != colour)
            spinner->Font()->SetColor(colour);
    }
}

void TSettingEditors::GasPressureChange(TObject* Sender)
{
    auto* editor = dynamic_cast<TKontrolkaNastaw*>(Sender);
    // The top of the range stands for off here, and the number turns red as well.
    if (editor)
        MarkOff(*editor, editor->Spinner()->Position() >= editor->Spinner()->Max(), true);
}

void TSettingEditors::DTCDelayChange(TObject* Sender)
{
    auto* editor = dynamic_cast<TKontrolkaNastaw*>(Sender);
    // For this setting 0 stands for off, and the colour is left as it is.
    if (editor)
        MarkOff(*editor, editor->Spinner()->Position() == 0, false);
}
