// The settings dialog's colour editing: the large picture clicked, the grid's
// cells and the palette through the colour dialog, the selection buttons,
// the brightness, saturation and hue shifts of a selection, and dropped
// settings files.
#include "controls/TSpinner.h"
#include "pages/SwitchColourEditing.h"
#include "pages/TRGBSwitchForm.h"
#include "pages/TSwitchColourGrid.h"
#include "pages/TSwitchPaletteGrid.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TDialogs.h"
#include "platform/vcl/TGraphic.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TTabSet.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QToolTip>
#include <QUrl>

using namespace SwitchColours;

namespace {

// The colours fill five rows of 12 bytes and then the two button colours at bytes 60 and 63, three
// bytes each, so 66 is the end of the last one.
constexpr int ColourBytes = 66;
constexpr int PreviewPetrol = 5, PreviewReserve = 4, PreviewFull = 0;
// Part 0 is the button; parts from 1 on are the LEDs, which is why the offsets below use Part - 1.
constexpr int ButtonPart = 0;

} // namespace

TView TRGBSwitchForm::View() const
{
    // A list with nothing chosen has index -1, so each index is raised to 0 before it is used in a
    // view.
    return { std::max(TabSet1->TabIndex(), 0), std::max(ComboBox2->ItemIndex(), 0),
        std::max(ComboBox3->ItemIndex(), 0) };
}

void TRGBSwitchForm::ApplyColour(std::uint32_t Mask, const TRgb& Colour)
{
    // The block is changed first because the notification, the controls and the preview all follow
    // from its new content.
    ApplyColorToMask(FBlock, Mask, Colour, View());
    NotifySettingsChanged(0, ColourBytes);
    ShowSettingsBlock(FBlock, true);
    RenderDetailPreview();
}

// With one level chosen, exactly one colour is stored at PartOffset. In the combined view (level
// 0) the colour goes through ApplyColorToMask under tab 0, whatever tab is open, and the preview
// list is moved to a state that goes with the edited part.
void TRGBSwitchForm::SetPartColour(int Part, const TRgb& Colour)
{
    const int button = std::max(ComboBox2->ItemIndex(), 0);
    const int level = ComboBox3->ItemIndex();
    if (level > 0) {
        StoreColour(FBlock, PartOffset(Part), Colour);
        NotifySettingsChanged(0, ColourBytes);
        ShowSettingsBlock(FBlock, true);
        RenderDetailPreview();
        return;
    }
    // The combined view sets a rule: the reserve's pattern from LED 1, the
    // levels' pattern from the others.
    const std::uint32_t mask = Part == ButtonPart ? PetrolBit | GasBit : Part == 1 ? 0x1u : 0x10000u << (Part - 1);
    ApplyColorToMask(FBlock, mask, Colour, { 0, button, 0 });
    ComboBox1->SetItemIndex(Part == ButtonPart ? (button == 0 ? PreviewPetrol : PreviewFull)
            : Part == 1                        ? PreviewReserve
                                               : PreviewFull);
    // Setting the list's index is followed by marking the row by hand, before the preview is drawn
    // for the new state.
    MarkPreviewRow();
    NotifySettingsChanged(0, ColourBytes);
    ShowSettingsBlock(FBlock, true);
    RenderDetailPreview();
}

std::optional<std::uint32_t> TRGBSwitchForm::AskColour(std::uint32_t Initial)
{
    // The palette's own colours are the dialog's custom ones, which the user
    // may edit there.
    std::array<std::uint32_t, TSwitchPaletteGrid::Custom> custom{};
    std::copy_n(GridPanel2->Colours.begin(), custom.size(), custom.begin());
    const std::optional<std::uint32_t> chosen = Dialogs().ChooseColour(this, Initial, custom);
    // Copied back whether or not a colour was chosen, so edits to the custom colours outlast a
    // dialog that returns nothing.
    std::copy(custom.begin(), custom.end(), GridPanel2->Colours.begin());
    GridPanel2->Invalidate();
    return chosen;
}

void TRGBSwitchForm::ChooseCellColour(int Column, int Row)
{
    const int offset = CellOffset(Column, Row);
    // A negative offset means that the cell holds no colour, as with a heading or a label.
    if (offset < 0)
        return;
    const std::optional<std::uint32_t> chosen = AskColour(ToColorRef(ColourAt(FBlock, offset)));
    if (chosen)
        ColourCell(Column, Row, FromColorRef(*chosen));
}

void TRGBSwitchForm::ColourCell(int Column, int Row, const TRgb& Colour)
{
    const int bit = CellBit(Column, Row);
    if (bit < 0)
        return;
    // A cell inside the selection colours the whole selection; a cell outside it colours only
    // itself and leaves the selection alone.
    const std::uint32_t mask = (GridPanel7->Mask() & (1u << bit)) != 0 ? GridPanel7->Mask() : 1u << bit;
    ApplyColorToMask(FBlock, mask, Colour, { 1, 0, 0 });
    NotifySettingsChanged(0, ColourBytes);
    ShowSettingsBlock(FBlock, true);
}

// Gives the byte in the block where a part's colour starts. The levels are listed from the top of
// the block's end: level 1 starts at byte 48 and level 5 at byte 0, so level 2 with part 3 gives 3
// * 12 + 2 * 3 = 42.
int TRGBSwitchForm::PartOffset(int Part) const
{
    const int level = ComboBox3->ItemIndex();
    if (Part == ButtonPart)
        return 60 + 3 * std::max(ComboBox2->ItemIndex(), 0);
    if (level > 0)
        return (5 - level) * 12 + (Part - 1) * 3;
    // The combined view: the reserve's LED 1, the full level's others.
    return Part == 1 ? 0 : 48 + (Part - 1) * 3;
}

void TRGBSwitchForm::ChoosePartColour(int Part)
{
    const std::optional<std::uint32_t> chosen = AskColour(ToColorRef(ColourAt(FBlock, PartOffset(Part))));
    if (chosen)
        SetPartColour(Part, FromColorRef(*chosen));
}

void TRGBSwitchForm::EditPaletteColour(int Index)
{
    if (Index < 0 || Index == TSwitchPaletteGrid::Off)
        return;
    const std::optional<std::uint32_t> chosen = AskColour(GridPanel2->Colours[Index]);
    // Stored after AskColour has returned, because that call writes the custom colours back and
    // would otherwise overwrite this entry. It has also repainted already, hence the second
    // Invalidate.
    if (chosen)
        GridPanel2->Colours[Index] = *chosen;
    GridPanel2->Invalidate();
}

void TRGBSwitchForm::SelectionButtonClick(TObject* Sender)
{
    const std::uint32_t mask = GridPanel7->Mask();
    // Button5 clears the selection, Button6 selects everything and the remaining sender inverts
    // it. SetMask raises no selection event, so the spinners and the preview are updated here.
    GridPanel7->SetMask(Sender == Button5 ? 0 : Sender == Button6 ? 0xFFFFFFFF : ~mask);
    UpdateHsvSpinners();
    if (Panel101->Visible())
        RenderDetailPreview();
}

void TRGBSwitchForm::Button9Click(TObject*)
{
    ApplyColour(GridPanel7->Mask(), FromColorRef(GridPanel2->CursorColour()));
}

void TRGBSwitchForm::Button10Click(TObject*)
{
    EditPaletteColour(GridPanel2->Cursor());
}

// Reads the selection's brightness, saturation and hue into the spinners and keeps them as the
// starting point from which SpinnerHSVScroll measures its shift. The order value, saturation, hue
// must match the channel mapping there.
void TRGBSwitchForm::UpdateHsvSpinners()
{
    const THsvReading reading = ReadHsv(FBlock, EffectiveMask(GridPanel7->Mask(), View()).Set);
    FHsvStart = { reading.Value, reading.Saturation, reading.Hue };
    for (int i = 0; i < 3; ++i) {
        HsvSpinners[i]->SetPosition(FHsvStart[i]);
        HsvSpinners[i]->SetEnabled(reading.Any);
    }
    Button9->SetEnabled(reading.Any);
}

// Shifts one channel of the selected colours by the distance between the spinner and its start.
// Each step is worked out afresh from the untouched FBlock into FScratch, so rounding does not add
// up while scrolling; FBlock takes the result only when the scroll ends.
void TRGBSwitchForm::SpinnerHSVScroll(TObject* Sender, TScrollCode Code, int& Position)
{
    const auto found = std::find(HsvSpinners.begin(), HsvSpinners.end(), Sender);
    if (found == HsvSpinners.end())
        return;
    const auto index = static_cast<int>(found - HsvSpinners.begin());
    const THsvChannel channel = index == 0 ? THsvChannel::Value
        : index == 1                       ? THsvChannel::Saturation
                                           : THsvChannel::Hue;
    const std::uint32_t set = EffectiveMask(GridPanel7->Mask(), View()).Set;
    ShiftCells(FBlock, FScratch, set, channel, Position, FHsvStart[index]);
    if (Code != scEndScroll) {
        ShowSettingsBlock(FScratch, false);
        return;
    }
    // Nothing is reported as changed when the spinner came back to its start or the shift left
    // every byte as it was.
    if (Position != FHsvStart[index] && FScratch != FBlock) {
        FBlock = FScratch;
        NotifySettingsChanged(0, ColourBytes);
    }
    ShowSettingsBlock(FBlock, true);
    // Position belongs to the caller, so it is given what the spinner holds after the block has
    // been shown again.
    Position = HsvSpinners[index]->Position();
    if (Panel101->Visible())
        RenderDetailPreview();
}

// Turns a mouse position into fractions of the drawn picture, so the hit test does not depend on
// its size: with the left edge at 10 and a width of 200, X = 60 gives 0.25. The empty-rectangle
// check also prevents a division by zero. Points outside the picture are passed on unclamped.
int TRGBSwitchForm::PartAt(int X, int Y) const
{
    const TRect shown = Image2->DestRect();
    if (!OnHitTest || !Image2->Picture().Graphic() || shown.IsEmpty())
        return -1;
    const double x = static_cast<double>(X - shown.Left) / shown.Width();
    const double y = static_cast<double>(Y - shown.Top) / shown.Height();
    // The vertical fraction comes first.
    return OnHitTest(y, x);
}

void TRGBSwitchForm::Image2MouseMove(TObject* Sender, TShiftState Shift, int X, int Y)
{
    if (StartColourDrag(Sender, Shift, X, Y))
        return;
    const int part = PartAt(X, Y);
    // The preview is drawn again only when the mouse enters another part, not on every move.
    if (part == FHovered)
        return;
    QString hint;
    // Only LEDs in the combined view get a hint, since there one click sets a rule for several
    // colours.
    if (!Shift.Contains(ssLeft) && ComboBox3->ItemIndex() == 0 && part >= 1)
        hint = part == 1 ? FReserveHint : FLevelHint;
    Image2->setToolTip(hint);
    FHovered = part;
    RenderDetailPreview();
}

void TRGBSwitchForm::Image2MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    ColourMouseDown(Sender, Button, Shift, X, Y);
    // Holds the mouse button as a number, not the part; -1 means that the press hit no part.
    FPressedPart = PartAt(X, Y) < 0 ? -1 : static_cast<int>(Button);
}

void TRGBSwitchForm::Image2MouseUp(TObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    // Compared before FPressedPart is cleared. The part under the release is the one coloured, and
    // buttons other than left and right do nothing.
    const bool same = FPressedPart == static_cast<int>(Button) && (Button == mbLeft || Button == mbRight);
    FPressedPart = -1;
    const int part = PartAt(X, Y);
    if (same && part >= 0)
        ChoosePartColour(part);
}

void TRGBSwitchForm::Image2MouseLeave(TObject*)
{
    if (FHovered == -1)
        return;
    FHovered = -1;
    RenderDetailPreview();
}

void TRGBSwitchForm::dragEnterEvent(QDragEnterEvent* Event)
{
    // Qt sends no drop event unless the drag is accepted here.
    if (OnFileDropped && Event->mimeData()->hasUrls())
        Event->acceptProposedAction();
}

void TRGBSwitchForm::dropEvent(QDropEvent* Event)
{
    if (!OnFileDropped)
        return;
    const QList<QUrl> urls = Event->mimeData()->urls();
    // Each URL is handed over with its position in the drop; one that is not a local file arrives
    // as an empty text.
    for (int i = 0; i < urls.size(); ++i)
        OnFileDropped(urls[i].toLocalFile(), i);
    Event->acceptProposedAction();
}
