/*
 * Shows and edits the controller's list of trouble codes through a mode combo and one row per
 * code, with an erase counter beside them. The list is Size + 1 words long: word 0 is the mode
 * word, the others hold codes, and 0 means empty. While word 0 is 0, row i stands for slot i + 1,
 * otherwise for slot i. Row edits, mode choices and saving pass through ApplyEdit, which fetches
 * the list, changes it, writes it back and refills the rows from it. Rows exist only after
 * Rebuild.
 */
#include "mainwindow/TDtcReactionList.h"

#include "controller/DtcList.h"
#include "controller/TSterownik.h"
#include "controls/TMyComboBox.h"
#include "foundation/LanguageKeys.h"
#include "foundation/TDtcNames.h"
#include "foundation/TModulJezyka.h"
#include "foundation/TOnChangeSuppress.h"
#include "foundation/TroubleCode.h"
#include "mainwindow/FGui.h"
#include "mainwindow/ObdMessages.h"
#include "pages/FormParts.h"
#include "pages/TFrmKontrolkaBleduObd.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TScrollBox.h"
#include "platform/vcl/TSpeedButton.h"

#include <QMetaObject>
#include <QScopedValueRollback>

#include <algorithm>

using FormParts::Make;
using FormParts::Place;
using Vcl::Morvctrls::TMyComboBox;

namespace {

constexpr int BarHeight = 74, Margin = 12, ButtonWidth = 150, ButtonHeight = 25, ComboWidth = 300;
// The narrowest the list's field gives way to on a narrow page.
constexpr int SmallestComboWidth = 120;
constexpr int EraseCounterAddress = 194;
// The device dropped off before it confirmed the list's write.
constexpr int UnconfirmedListMessage = 903;
// The codes that stand for a mode in place of a list: any found error, all
// errors unchecked.
constexpr std::uint16_t AnyFoundCode = 0xFFFF, AllCode = 0xFFFE;

QString SlotText(std::int16_t Word)
{
    // The cast keeps the bits of codes above 0x7FFF, which are negative in the list's signed
    // words.
    return Word == 0 ? QString() : TroubleCode::WordToStr(static_cast<std::uint16_t>(Word));
}

// Removes slot Index of a list of Size codes after the mode word: later
// slots move up, the last becomes empty.
void RemoveSlot(std::int16_t* List, std::int32_t Size, std::int32_t Index)
{
    // The target lies before the source, so a forward copy may overlap. With Size 3 and Index 1,
    // {0, A, B, C} becomes {0, B, C, 0}.
    std::copy(List + Index + 1, List + Size + 1, List + Index);
    List[Size] = 0;
}

} // namespace

TDtcReactionList::TDtcReactionList(TFrmGui& Gui, TSterownik& Model, const TDtcNames& Names, TWinControl* Page)
    : FGui(Gui)
    , FModel(Model)
    , FNames(Names)
{
    auto* bar = FormParts::Bare(&Gui, Page, "pnlListaBledowObd");
    bar->SetBounds(0, 0, Page->Width(), BarHeight);
    bar->SetAlign(alTop);
    MyComboBox1 = Place<TMyComboBox>(&Gui, bar, "MyComboBox1", 0, QString(), 0, 0, ComboWidth, ButtonHeight);
    MyComboBox1->OnChange = TNotifyEvent(this, &TDtcReactionList::ModeSelect);
    btnZapiszListeBledowOBD = Place<TButton>(&Gui, bar, "btnZapiszListeBledowOBD", 249,
        QStringLiteral("Записать список"), 0, 0, ButtonWidth, ButtonHeight);
    btnZapiszListeBledowOBD->OnClick = TNotifyEvent(this, &TDtcReactionList::SaveClick);
    btnKasujListeBledow = Place<TButton>(&Gui, bar, "btnKasujListeBledow", 250, QStringLiteral("Очистить список"), 0, 0,
        ButtonWidth, ButtonHeight);
    btnKasujListeBledow->OnClick = TNotifyEvent(this, &TDtcReactionList::ClearClick);
    pnlLicznikKasowaniaObd = FormParts::Bare(&Gui, bar, "pnlLicznikKasowaniaObd");
    FCounterCaption = Place<TLabel>(&Gui, pnlLicznikKasowaniaObd, "lblLicznikKasowaniaObd", 251,
        QStringLiteral("Счётчик удалений ошибок"), 0, 4, ComboWidth, ButtonHeight - 4);
    FCounterCaption->SetAlignment(taRightJustify);
    Panel43 = Place<TPanel>(&Gui, pnlLicznikKasowaniaObd, "Panel43", 0, QStringLiteral("0"), 0, 0, ButtonWidth,
        ButtonHeight);
    Panel43->SetBevelOuter(bvLowered);
    Button1 = Place<TButton>(&Gui, pnlLicznikKasowaniaObd, "Button1", 252, QStringLiteral("Обнулить"), 0, 0,
        ButtonWidth, ButtonHeight);
    Button1->OnClick = TNotifyEvent(this, &TDtcReactionList::ResetCounterClick);
    // Places all the controls of the bar, so it can run only once the last of them is made.
    FitToWidth();
    sbxKasowanieBledowObd = Make<TScrollBox>(&Gui, Page, "sbxKasowanieBledowObd");
    sbxKasowanieBledowObd->SetAlign(alClient);
    FillModeCombo();
}

void TDtcReactionList::FitToWidth()
{
    // The list's field and the counter's caption give way on a page
    // narrower than designed, so that the buttons beside them stay inside it.
    const int room = MyComboBox1->Parent()->Width() - 2 * ButtonWidth - 4 * Margin;
    // A bar 600 wide leaves 600 - 300 - 48 = 252 for the combo. From 648 on it stays at 300, and
    // below 468 it stays at 120.
    const int combo = std::clamp(room, SmallestComboWidth, ComboWidth);
    MyComboBox1->SetBounds(Margin, 10, combo, ButtonHeight);
    btnZapiszListeBledowOBD->SetBounds(2 * Margin + combo, 10, ButtonWidth, ButtonHeight);
    btnKasujListeBledow->SetBounds(3 * Margin + combo + ButtonWidth, 10, ButtonWidth, ButtonHeight);
    pnlLicznikKasowaniaObd->SetBounds(Margin, 42, combo + 2 * ButtonWidth + 3 * Margin, ButtonHeight);
    FCounterCaption->SetBounds(0, 4, combo, ButtonHeight - 4);
    // Positions in this panel leave out the margin the panel itself starts at, which puts the
    // counter and its button right under the two buttons above.
    Panel43->SetBounds(combo + Margin, 0, ButtonWidth, ButtonHeight);
    Button1->SetBounds(combo + ButtonWidth + 2 * Margin, 0, ButtonWidth, ButtonHeight);
}

QString TDtcReactionList::CodeName(const QString& Code) const
{
    return FNames.Name(Code, *FGui.LanguageModule());
}

void TDtcReactionList::FillModeCombo()
{
    // Read before the items are cleared, so that a change of language keeps the choice. An empty
    // combo's negative index becomes the first entry.
    const int index = std::max(0, MyComboBox1->ItemIndex());
    MyComboBox1->ClearItems();
    MyComboBox1->AddItem(FGui.LanguageModule()->GetTagText(389), 0);
    MyComboBox1->AddItem(CodeName(TroubleCode::WordToStr(AnyFoundCode)), 1);
    MyComboBox1->AddItem(CodeName(TroubleCode::WordToStr(AllCode)), 2);
    MyComboBox1->SetItemIndex(index);
}

std::int32_t TDtcReactionList::ModeCount() const
{
    // The plain list counts as a mode too, hence one more than the special codes.
    return FModel.Obd().SpecialDtcCodeCount() + 1;
}

int TDtcReactionList::Mode() const
{
    const int index = MyComboBox1->ItemIndex();
    // The combo has three entries whatever the controller supports; an index outside its modes
    // counts as the plain list.
    return index > 0 && index < ModeCount() ? index : 0;
}

TFrmKontrolkaBleduObd* TDtcReactionList::MakeRow(int Index)
{
    auto* row = new TFrmKontrolkaBleduObd(sbxKasowanieBledowObd);
    row->SetParent(sbxKasowanieBledowObd);
    row->ShowManagementButton(true);
    row->SetCopyMode(false);
    row->HideKind();
    row->edtLp->SetText(QString::number(Index + 1));
    // Created in order, the rows take the keyboard focus in order.
    row->SetBounds(0, Index * row->Height(), row->Width(), row->Height());
    row->spdbtnUsunBlad->OnClick = TNotifyEvent(this, &TDtcReactionList::DeleteClick);
    row->edtBlad->SetReadOnly(false);
    row->edtBlad->OnChange = TNotifyEvent(this, &TDtcReactionList::CodeChange);
    row->edtBlad->OnExit = TNotifyEvent(this, &TDtcReactionList::CodeExit);
    return row;
}

void TDtcReactionList::Rebuild(bool RefreshEditors)
{
    TObdSide& obd = FModel.Obd();
    obd.NormalizeDtcLists(ModeCount());
    if (RefreshEditors)
        FGui.RefreshSettingControls();
    const auto capacity = static_cast<std::size_t>(obd.DtcListCapacity());
    // The rows are made anew only when the capacity changes; otherwise the same rows are just
    // filled again. Aligning is held off until all of them stand.
    if (FRows.size() != capacity) {
        sbxKasowanieBledowObd->DisableAlign();
        for (TFrmKontrolkaBleduObd* row : FRows)
            delete row;
        FRows.clear();
        for (std::size_t i = 0; i < capacity; ++i)
            FRows.push_back(MakeRow(static_cast<int>(i)));
        sbxKasowanieBledowObd->EnableAlign();
        // The rows just made carry no hint yet.
        TranslateHints();
    }
    Fill();
}

void TDtcReactionList::Translate()
{
    FillModeCombo();
    TranslateHints();
    Fill();
}

void TDtcReactionList::TranslateHints()
{
    const TModulJezyka& texts = *FGui.LanguageModule();
    // Rows made before the first language is loaded wait for it without a
    // hint: the missing-text mark would stand there until then.
    const QString hint = texts.CurrentLanguage() != 0 ? texts.GetTagText(LanguageKeys::PackTag(10, 109, 3)) : QString();
    for (TFrmKontrolkaBleduObd* row : FRows)
        row->spdbtnUsunBlad->SetHint(hint);
}

void TDtcReactionList::Fill()
{
    std::int16_t* list = nullptr;
    std::int32_t size = 0;
    // Passing no write-back asks for the list only to read it. Without a list the rows stay as
    // they are.
    if (FModel.Obd().GetDtcList(list, size, nullptr))
        Show(list, size);
}

void TDtcReactionList::LinkClosed()
{
    std::int16_t* list = nullptr;
    std::int32_t size = 0;
    if (FModel.Obd().TakeUnconfirmedList(list, size)) {
        Show(list, size);
        // Told once the link's close has run its course.
        QMetaObject::invokeMethod(
            &FGui, [this] { ObdMessages::Tell(FGui, UnconfirmedListMessage, MB_ICONWARNING); }, Qt::QueuedConnection);
    }
    // Needed without an unconfirmed list too, since the rows' state depends on the level as well
    // as on the list.
    EnableRows();
}

void TDtcReactionList::Show(const std::int16_t* List, std::int32_t Size)
{
    const int shift = List[0] == 0 ? 1 : 0;
    // The mode is the negated first word shown: -2 gives mode 2. Ordinary codes fall outside the
    // range and select the plain list: 0x0301 gives -769, and 0xC100, negative as a signed word,
    // gives 16128.
    const int mode = -List[shift == 1 ? 1 : 0];
    MyComboBox1->SetItemIndex(mode >= 1 && mode < ModeCount() ? mode : 0);
    for (std::size_t i = 0; i < FRows.size(); ++i) {
        TFrmKontrolkaBleduObd& row = *FRows[i];
        const auto slot = static_cast<std::int32_t>(i) + shift;
        // Rows beyond the last slot are shown empty, so the list is not read past its end.
        const QString code = slot <= Size ? SlotText(List[slot]) : QString();
        {
            // Without this, setting the text would run CodeChange, which applies the edit and
            // fills the rows again from within this loop.
            MySystem::TOnChangeSuppress<TEdit> quiet(row.edtBlad);
            row.edtBlad->SetText(code);
        }
        row.edtNazwaBledu->SetText(code.isEmpty() ? QString() : CodeName(code));
        ResetColours(row);
    }
    EnableRows();
}

void TDtcReactionList::ResetColours(TFrmKontrolkaBleduObd& Row)
{
    Row.edtBlad->SetColor(clWindow);
    Row.edtBlad->Font()->SetColor(clBlack);
    Row.edtNazwaBledu->Font()->SetColor(clBlack);
}

void TDtcReactionList::EnableRows()
{
    // Single codes can be edited only while the plain list is chosen, so this has to run after the
    // combo's index is set.
    const bool enabled = MyComboBox1->ItemIndex() == 0 && FModel.Obd().Level() > 3;
    for (TFrmKontrolkaBleduObd* row : FRows) {
        row->edtBlad->SetEnabled(enabled);
        row->spdbtnUsunBlad->SetEnabled(enabled);
        row->spdBtnKopiujBlad->SetEnabled(enabled);
    }
}

void TDtcReactionList::ShowEraseCounter()
{
    const std::uint8_t* counter = FModel.SettingPtr(EraseCounterAddress);
    // A missing setting is shown as 0.
    Panel43->SetCaption(QString::number(counter ? *counter : 0));
}

int TDtcReactionList::RowOf(TObject* Sender) const
{
    // Finds the row from either control whose events are handled here, the code field or the
    // delete button. A negative result makes the handlers ignore the event.
    for (std::size_t i = 0; i < FRows.size(); ++i)
        if (Sender == FRows[i]->edtBlad || Sender == FRows[i]->spdbtnUsunBlad)
            return static_cast<int>(i);
    return -1;
}

void TDtcReactionList::ClearRow(int Row)
{
    FRows[static_cast<std::size_t>(Row)]->ClearCode();
}

// Runs on each change of the text, so half-typed codes are normal here: they are marked red and
// not applied. An emptied field clears its slot at once, and a complete code is checked for
// duplicates and special meaning before ApplyEdit stores it.
void TDtcReactionList::CodeChange(TObject* Sender)
{
    const int index = RowOf(Sender);
    if (index < 0)
        return;
    TFrmKontrolkaBleduObd& row = *FRows[static_cast<std::size_t>(index)];
    const QString text = row.edtBlad->Text();
    if (text.isEmpty()) {
        ClearRow(index);
        ApplyEdit(index);
        return;
    }
    // A code is complete at five characters, as in P0301. The word 0 is refused because it marks
    // an empty slot in the list.
    const std::optional<std::uint16_t> word = text.size() == 5 ? TroubleCode::StrToWord(text) : std::nullopt;
    if (!word || *word == 0) {
        row.edtBlad->SetColor(InvalidColour);
        row.edtBlad->Font()->SetColor(clRed);
        row.edtNazwaBledu->Font()->SetColor(clRed);
        row.edtNazwaBledu->SetText(FGui.LanguageModule()->GetTagText(LanguageKeys::PackTag(11, 77, 3)));
        return;
    }
    const auto code = static_cast<std::int16_t>(*word);
    std::int16_t* list = nullptr;
    std::int32_t size = 0;
    if (FModel.Obd().GetDtcList(list, size, nullptr)) {
        // The message boxes below can take the focus from the field, and its exit event would then
        // apply the edit before it is decided.
        const QScopedValueRollback<bool> inChange(FInChange, true);
        const std::int32_t own = index + (list[0] == 0 ? 1 : 0);
        bool elsewhere = false;
        // Starts at slot 0 so that the mode word counts as well. The row's own slot is left out,
        // or typing its stored code again would count as a duplicate.
        for (std::int32_t slot = 0; slot <= size; ++slot)
            elsewhere = elsewhere || (slot != own && list[slot] == code);
        if (elsewhere) {
            ObdMessages::Tell(FGui, 79, MB_ICONWARNING);
            ClearRow(index);
        } else if (FModel.Obd().IsSpecialDtcCode(code) && !ObdMessages::Ask(FGui, 101, MB_ICONWARNING)) {
            ClearRow(index);
        } else {
            row.edtNazwaBledu->SetText(CodeName(text));
        }
    }
    ResetColours(row);
    // Runs after a refusal too: the row is empty by then, and its slot is emptied with it.
    ApplyEdit(index);
}

void TDtcReactionList::CodeExit(TObject* Sender)
{
    const int index = RowOf(Sender);
    // Leaving a field with an unreadable text changes no slot, but the refill that follows puts
    // the stored code back in the field.
    if (index >= 0 && !FInChange)
        ApplyEdit(index);
}

void TDtcReactionList::DeleteClick(TObject* Sender)
{
    const int index = RowOf(Sender);
    if (index < 0)
        return;
    // An empty row is removed without a question.
    if (!FRows[static_cast<std::size_t>(index)]->edtBlad->Text().isEmpty()
        && !ObdMessages::Ask(FGui, 78, MB_ICONWARNING))
        return;
    ClearRow(index);
    ApplyEdit(index);
}

void TDtcReactionList::ModeSelect(TObject*)
{
    // Entry n of the combo stands for the special code -n. A refusal falls back to the plain list,
    // which is then applied like a choice.
    if (FModel.Obd().IsSpecialDtcCode(-MyComboBox1->ItemIndex()) && !ObdMessages::Ask(FGui, 101, MB_ICONWARNING))
        MyComboBox1->SetItemIndex(0);
    ApplyEdit(-2);
}

void TDtcReactionList::SaveClick(TObject*)
{
    // -1 names no row and no mode change, so ApplyEdit writes the list back as it stands.
    if (FGui.RequireConnection())
        ApplyEdit(-1);
}

void TDtcReactionList::ClearClick(TObject*)
{
    std::int16_t* list = nullptr;
    std::int32_t size = 0;
    TObdSide::TDtcWriteBack writeBack;
    // The conditions run in this order, so the user is asked only while connected and the list is
    // fetched only after a yes.
    if (!FGui.RequireConnection() || !ObdMessages::Ask(FGui, 104, MB_ICONWARNING)
        || !FModel.Obd().GetDtcList(list, size, &writeBack))
        return;
    // The mode word is cleared with the codes, hence Size + 1 words; the combo returns to the
    // plain list on the refill.
    std::fill(list, list + size + 1, 0);
    writeBack();
    Fill();
}

void TDtcReactionList::ResetCounterClick(TObject*)
{
    if (!FGui.RequireConnection() || !ObdMessages::Ask(FGui, 96, MB_ICONWARNING))
        return;
    FModel.Obd().ResetEraseCounter(TWriteName(FCounterCaption->Caption()));
    // Shown at once, without waiting for the controller to report the counter.
    Panel43->SetCaption(QStringLiteral("0"));
}

// What is a row's index from 0 up, -1 to write the list unchanged, or -2 to take over the mode
// chosen in the combo. A row that brings no change ends the call without a write.
void TDtcReactionList::ApplyEdit(int What)
{
    std::int16_t* list = nullptr;
    std::int32_t size = 0;
    TObdSide::TDtcWriteBack writeBack;
    if (!FModel.Obd().GetDtcList(list, size, &writeBack))
        return;
    const int mode = Mode();
    if (What == -2) {
        list[0] = static_cast<std::int16_t>(-mode);
        if (mode != 0) {
            // The mode now stands in word 0, so copies of it among the codes go. Counting down
            // keeps a removal from moving an unchecked slot past the loop.
            for (std::int32_t slot = size; slot >= 1; --slot)
                if (list[slot] == -mode)
                    RemoveSlot(list, size, slot);
        } else {
            for (std::int32_t slot = 1; slot <= size; ++slot)
                if (FModel.Obd().IsSpecialDtcCode(list[slot])) {
                    // With the mode word at 0, slot n belongs to row n - 1; the step below then
                    // handles that row like an edit.
                    What = slot - 1;
                    break;
                }
        }
    }
    if (What >= 0) {
        // With the mode word at 0, row n writes slot n + 1, so the last row allowed is Size - 1.
        if (static_cast<std::size_t>(What) >= FRows.size() || What >= size)
            return;
        if (!ApplyRow(What, list, size, mode))
            return;
    }
    writeBack();
    Fill();
}

// Puts one row's text into the list and returns whether the list is to be written back and shown
// again. A special code moves to the mode word, another code goes into the row's slot, and an
// empty text stores 0.
bool TDtcReactionList::ApplyRow(int Row, std::int16_t* List, std::int32_t Size, int Mode)
{
    const QString text = FRows[static_cast<std::size_t>(Row)]->edtBlad->Text();
    const std::optional<std::uint16_t> word
        = text.isEmpty() ? std::optional<std::uint16_t>(0) : TroubleCode::StrToWord(text);
    // The list is left alone, yet true is returned so that the caller's Fill replaces the
    // unreadable text.
    if (!word)
        return true;
    const auto code = static_cast<std::int16_t>(*word);
    const std::int32_t target = List[0] == 0 ? Row + 1 : Row;
    // With Size 3 and {0, A, -1, B}, row 1 has target 2: -1 goes to word 0 and its slot is closed,
    // which gives {-1, A, B, 0}.
    if (FModel.Obd().IsSpecialDtcCode(code) && (Mode == 0 || target == 0)) {
        List[0] = code;
        if (target > 0)
            RemoveSlot(List, Size, target);
        return true;
    }
    // Leaving a field unchanged ends here, so it causes no write.
    if (code == List[target])
        return false;
    List[target] = code;
    if (target == 0) {
        // A plain code in place of the mode: the list loses its mode word.
        DtcList::RemoveEmptyDtcEntries(List, Size + 1, Size);
        // Copied from the end backwards, so that no word is overwritten before it is read. With
        // Size 3, {C, A, B, 0} becomes {0, C, A, B} after the next line.
        std::copy_backward(List, List + Size, List + Size + 1);
        List[0] = 0;
    }
    return true;
}

// Adds a code from outside the rows: it looks for a duplicate and a free slot, asks the user, and
// only then changes the list. Each refusal returns before the first change, so the list is left as
// it was.
void TDtcReactionList::CopyCode(const QString& Code)
{
    const std::optional<std::uint16_t> word = TroubleCode::StrToWord(Code);
    std::int16_t* list = nullptr;
    std::int32_t size = 0;
    TObdSide::TDtcWriteBack writeBack;
    TObdSide& obd = FModel.Obd();
    if (!word || !obd.GetDtcList(list, size, &writeBack))
        return;
    const auto code = static_cast<std::int16_t>(*word);
    const std::int32_t n = std::min(obd.DtcListCapacity(), size);
    const std::int32_t first = list[0] != 0 ? 0 : 1;
    // A special code counts as the mode in word 0, or in slot 1 while word 0 is 0, the same word
    // Show reads the mode from.
    const std::int32_t modeSlot = obd.IsSpecialDtcCode(list[first]) ? first : -1;
    std::int32_t empty = -1;
    for (std::int32_t slot = 1; slot <= n; ++slot) {
        // A match in the last slot counts only while word 0 is 0 or an earlier slot is free. With
        // word 0 in use, row i shows slot i, so n rows end at slot n - 1 and the last slot is not
        // on view.
        if (list[slot] == code && (slot < n || list[0] == 0 || empty >= 0)) {
            ObdMessages::Tell(FGui, 79, MB_ICONINFORMATION);
            return;
        }
        if (list[slot] == 0 && empty < 0)
            empty = slot;
    }
    // A list without a free slot is not refused yet when it has a mode and its last word is empty,
    // since the code may still replace the mode.
    if (empty < 0 && (list[size] != 0 || modeSlot < 0)) {
        ObdMessages::Tell(FGui, 80, MB_ICONWARNING);
        return;
    }
    if (!ObdMessages::Ask(FGui, 81, MB_ICONQUESTION))
        return;
    std::int32_t target = empty;
    if (modeSlot >= 0) {
        // A yes puts the code in the mode's place and needs no free slot. After a no, a free slot
        // is required, and with the mode in word 0 the very last slot does not count as one.
        if (ObdMessages::Ask(FGui, 105, MB_ICONQUESTION)) {
            target = modeSlot;
        } else if (empty < 0 || (empty == size && modeSlot == 0)) {
            ObdMessages::Tell(FGui, 80, MB_ICONWARNING);
            return;
        }
    } else if (obd.IsSpecialDtcCode(code) && !ObdMessages::Ask(FGui, 101, MB_ICONWARNING)) {
        return;
    }
    list[target] = code;
    // Normalized before the write-back, as Rebuild does before it shows the list.
    obd.NormalizeDtcLists(ModeCount());
    writeBack();
    Fill();
}
