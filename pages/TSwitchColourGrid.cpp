/*
 * Draws a table of colour cells with row headings and turns mouse and keyboard input into a 32-bit
 * selection mask. A press only remembers its cell; the release, like the arrow keys and space,
 * goes through MoveSelection or SelectRow, which update the cursor, the anchor and the mask and
 * finish in Changed. Changed repaints and tells the owner, while the public setters only repaint.
 * The grid does not edit colours itself: it paints from its block and asks for a new colour
 * through OnChooseColour.
 */
#include "pages/TSwitchColourGrid.h"

#include "pages/SwitchColourEditing.h"
#include "platform/vcl/DialogCodes.h"
#include "platform/vcl/TColor.h"
#include "platform/vcl/TControlCanvas.h"
#include "platform/vcl/VirtualKeys.h"

#include <algorithm>

using namespace SwitchColours;

namespace {

constexpr int HeaderWidth = 64;
constexpr int TickSize = 12;

// In row 0 only columns 2 and 4 hold colours; columns 1 and 3 are their petrol and gas labels.
bool IsColourCell(int Column, int Row)
{
    return Row == 0 ? Column == 2 || Column == 4 : Column >= 1 && Column <= 4;
}

// In the button row the cursor stays on the colour cells.
int SnapToButton(int Column)
{
    // Label columns move to the colour on their right: 1 becomes 2 and 3 becomes 4, while 2 and 4
    // stay.
    return std::clamp((Column + 1) / 2 * 2, 2, 4);
}

} // namespace

TSwitchColourGrid::TSwitchColourGrid(TComponent* AOwner) : TKeyedControl(AOwner)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    resize(HeaderWidth + 4 * 64, 6 * 40);
}

void TSwitchColourGrid::SetTexts(const QStringList& Headers, const QString& Petrol, const QString& Gas)
{
    FHeaders = Headers;
    FPetrol = Petrol;
    FGas = Gas;
    Invalidate();
}

void TSwitchColourGrid::ShowBlock(const TUstawieniaCentralki& Block)
{
    if (Block == FBlock)
        return;
    FBlock = Block;
    Invalidate();
}

void TSwitchColourGrid::SetMask(std::uint32_t Mask)
{
    FMask = Mask;
    Invalidate();
}

void TSwitchColourGrid::SetMarkedRow(int Row)
{
    if (Row == FMarkedRow)
        return;
    FMarkedRow = Row;
    Invalidate();
}

// The heading keeps its fixed width and the other four columns share the rest. Integer division
// can leave a few pixels at the right and bottom that belong to no cell: a width of 323 gives four
// columns of 64 and 3 pixels over.
TRect TSwitchColourGrid::CellRect(int Column, int Row) const
{
    const int cellWidth = (Width() - HeaderWidth) / 4, rowHeight = Height() / Rows;
    const int left = Column == 0 ? 0 : HeaderWidth + (Column - 1) * cellWidth;
    const int right = Column == 0 ? HeaderWidth : left + cellWidth;
    return TRect(left, Row * rowHeight, right, (Row + 1) * rowHeight);
}

// Column and Row are meaningful only when this returns true. On a label they name the label, and
// on a miss they have run past the last cell, so callers must put their own "none" value in place.
bool TSwitchColourGrid::CellAt(int X, int Y, int& Column, int& Row) const
{
    for (Row = 0; Row < Rows; ++Row)
        for (Column = 0; Column < Columns; ++Column)
            if (CellRect(Column, Row).Contains(TPoint{ X, Y }))
                return Column == 0 || IsColourCell(Column, Row);
    return false;
}

bool TSwitchColourGrid::ColourCellAt(int X, int Y, int& Column, int& Row) const
{
    return CellAt(X, Y, Column, Row) && Column != 0;
}

bool TSwitchColourGrid::InTick(int Column, int Row, int X, int Y) const
{
    const TRect cell = CellRect(Column, Row);
    // Only the left and top limits are tested, so the point must already be known to lie in the
    // cell. The area is the 14-pixel bottom right corner.
    return X >= cell.Right - TickSize - 2 && Y >= cell.Bottom - TickSize - 2;
}

bool TSwitchColourGrid::IsCombining(TShiftState Shift) const
{
    return Shift.Contains(ssCtrl) || (Combining && Combining());
}

// Moves the cursor and updates the selection for both clicks and keys. With Click, Column and Row
// are a cell; without it they are steps from the cursor. Toggle asks to flip the cell, as a click
// or space does, where a plain arrow key only moves.
void TSwitchColourGrid::MoveSelection(int Column, int Row, bool Click, bool Toggle, TShiftState Shift)
{
    int column = Click ? Column : FCursorColumn + Column;
    int row = Click ? Row : FCursorRow + Row;
    // With no cursor yet, any key starts at the first cell of row 1.
    if (!Click && FCursorRow < 0) {
        column = 1;
        row = 1;
    }
    // A step over the top or bottom is ignored, whereas columns are clamped to the edge.
    if (row < 0 || row >= Rows)
        return;
    column = std::clamp(column, 0, 4);
    if (row == 0 && column != 0 && !Shift.Contains(ssShift)) {
        // A sideways step in row 0 counts double to jump the label. From column 4 a single step
        // left would give 3, which snaps back to 4, so the cursor could not leave it.
        if (!Click && FCursorRow == 0 && Column != 0)
            column = FCursorColumn + 2 * Column;
        column = SnapToButton(column);
    }
    const bool moved = column != FCursorColumn || row != FCursorRow;
    FCursorColumn = column;
    FCursorRow = row;
    if (Toggle && column == 0) {
        SelectRow(row, Shift);
        return;
    }
    const bool combining = IsCombining(Shift);
    if ((moved || Toggle) && column == 0 && OnRowShown)
        OnRowShown(row);
    // Shift keeps the anchor so that a range can grow or shrink around it. Moving with Ctrl keeps
    // it too, because that selects nothing.
    if (!Shift.Contains(ssShift) && (!combining || Toggle)) {
        FAnchorColumn = column;
        FAnchorRow = row;
    }
    const std::uint32_t affected = Shift.Contains(ssShift)
        ? RectMask(FCursorColumn, FCursorRow, FAnchorColumn, FAnchorRow)
        : RectMask(column, row, column, row);
    bool select = true;
    if (Shift.Contains(ssShift)) {
        const int anchorBit = CellBit(FAnchorColumn, FAnchorRow);
        // A range takes on the anchor's state: from a selected anchor it adds cells, from an
        // unselected one it removes them. An anchor without a colour counts as selected.
        select = anchorBit < 0 || (FMask & (1u << anchorBit)) != 0;
    } else if (combining) {
        // Combining without a toggle only walks the cursor, so the mask stays as it is and just
        // the repaint and the event follow.
        if (!Toggle) {
            Changed();
            return;
        }
        select = (FMask & affected) != affected;
    }
    // Cleared only after the anchor's bit has been read above; otherwise every Shift range would
    // see an unselected anchor.
    if (!combining)
        FMask = 0;
    FMask = select ? FMask | affected : FMask & ~affected;
    Changed();
}

// A plain call selects just this row. When combining, a fully selected row is removed and a partly
// selected one is completed, so a second call is needed to remove it.
void TSwitchColourGrid::SelectRow(int Row, TShiftState Shift)
{
    const std::uint32_t row = RowMask(Row);
    if (!IsCombining(Shift))
        FMask = row;
    else if ((FMask & row) == row)
        FMask &= ~row;
    else
        FMask |= row;
    Changed();
}

void TSwitchColourGrid::Changed()
{
    Invalidate();
    if (OnSelectionChanged)
        OnSelectionChanged();
}

void TSwitchColourGrid::Paint()
{
    TControlCanvas* canvas = Canvas();
    canvas->Brush()->SetColor(clBtnFace);
    canvas->FillRect(ClientRect());
    const bool focused = hasFocus();
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column) {
            const TRect cell = CellRect(column, row);
            const TColor background = row == FMarkedRow ? clBtnHighlight : clBtnFace;
            canvas->Font()->SetColor(clWindowText);
            if (column == 0 || !IsColourCell(column, row)) {
                canvas->Brush()->SetColor(background);
                canvas->FillRect(cell);
                const QString text = column == 0 ? FHeaders.value(row) : column == 1 ? FPetrol : FGas;
                // The clear brush keeps the text from painting over the row's background; the
                // solid style must be back before the next cell is filled.
                canvas->Brush()->SetStyle(bsClear);
                canvas->TextRect(cell, cell.Left + 6, cell.Top + (cell.Height() - canvas->TextHeight(text)) / 2, text);
                canvas->Brush()->SetStyle(bsSolid);
                if (column == 0 && focused && row == FCursorRow && FCursorColumn == 0)
                    canvas->DrawFocusRect(cell);
                const bool rowSelected = (FMask & RowMask(row)) == RowMask(row);
                if (column == 0 && (rowSelected || (row == FHotRow && FHotColumn == 0)))
                    PaintTick(cell, rowSelected);
                continue;
            }
            const int bit = CellBit(column, row);
            const bool selected = (FMask & (1u << bit)) != 0;
            const bool cursor = column == FCursorColumn && row == FCursorRow;
            const bool hot = column == FHotColumn && row == FHotRow;
            // The frame shows the cell's state by priority: selected under the mouse, then under
            // the mouse or focused cursor, then selected, which is duller while the grid lacks
            // focus.
            TColor frame = background;
            if (selected && hot)
                frame = clHotLight;
            else if (hot || (cursor && focused))
                frame = clActiveCaption;
            else if (selected)
                frame = focused ? clHighlight : clInactiveCaption;
            canvas->Brush()->SetColor(frame);
            canvas->FillRect(cell);
            // A framed cell gets a wider margin so the frame shows around the colour: 64 by 40
            // pixels gives 40 / 16 + 2 = 4 instead of 2.
            const int margin = frame == background ? 2 : std::max(2, std::min(cell.Width(), cell.Height()) / 16 + 2);
            TRect inner(cell.Left + margin, cell.Top + margin, cell.Right - margin, cell.Bottom - margin);
            canvas->Brush()->SetColor(static_cast<TColor>(ToColorRef(ColourAt(FBlock, CellOffset(column, row)))));
            canvas->Pen()->SetColor(clBtnShadow);
            canvas->Rectangle(inner);
            if (selected || hot)
                PaintTick(cell, selected);
        }
}

void TSwitchColourGrid::PaintTick(const TRect& Cell, bool Ticked)
{
    TControlCanvas* canvas = Canvas();
    const TRect tick(Cell.Right - TickSize - 3, Cell.Bottom - TickSize - 3, Cell.Right - 3, Cell.Bottom - 3);
    // Shown under the mouse before it can be ticked, as a disabled box.
    canvas->Brush()->SetColor(Ticked ? clWindow : clBtnFace);
    canvas->Pen()->SetColor(Ticked ? clWindowText : clGrayText);
    canvas->Rectangle(tick);
    if (!Ticked)
        return;
    canvas->MoveTo(tick.Left + 2, tick.Top + 6);
    canvas->LineTo(tick.Left + 5, tick.Top + 9);
    canvas->LineTo(tick.Right - 2, tick.Top + 2);
}

void TSwitchColourGrid::SetHot(int Column, int Row)
{
    // Mouse moves within one cell cause no repaint.
    if (Column == FHotColumn && Row == FHotRow)
        return;
    FHotColumn = Column;
    FHotRow = Row;
    Invalidate();
}

void TSwitchColourGrid::MouseMove(TShiftState Shift, int X, int Y)
{
    TKeyedControl::MouseMove(Shift, X, Y);
    int column, row;
    if (CellAt(X, Y, column, row))
        SetHot(column, row);
    else
        SetHot(-1, -1);
}

void TSwitchColourGrid::leaveEvent(QEvent* Event)
{
    TKeyedControl::leaveEvent(Event);
    SetHot(-1, -1);
}

void TSwitchColourGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TKeyedControl::MouseDown(Button, Shift, X, Y);
    setFocus();
    // CellAt leaves other values behind on a miss, so the pressed cell is reset to -1, which no
    // release can match.
    if (!CellAt(X, Y, FPressedColumn, FPressedRow))
        FPressedColumn = FPressedRow = -1;
}

// Acts only when the release is in the pressed cell, so sliding off cancels the click. The pressed
// cell is cleared before any callback runs.
void TSwitchColourGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TKeyedControl::MouseUp(Button, Shift, X, Y);
    int column, row;
    const bool same = CellAt(X, Y, column, row) && column == FPressedColumn && row == FPressedRow;
    FPressedColumn = FPressedRow = -1;
    if (!same)
        return;
    // The right button asks for a colour without touching the selection.
    if (Button == mbRight) {
        if (column != 0 && OnChooseColour)
            OnChooseColour(column, row);
        return;
    }
    if (Button != mbLeft)
        return;
    if (column == 0) {
        // The heading's tick toggles the whole row; elsewhere on the heading the cursor moves
        // there, and OnRowShown reports the row if it was not there already.
        if (InTick(column, row, X, Y))
            SelectRow(row, Shift);
        else
            MoveSelection(column, row, true, false, Shift);
        return;
    }
    // The selection is updated before the colour is asked for, so the owner's handler sees a mask
    // that already includes the click. The tick, Shift and Ctrl only select.
    MoveSelection(column, row, true, !Shift.Contains(ssShift), Shift);
    if (!InTick(column, row, X, Y) && !Shift.Contains(ssShift) && !Shift.Contains(ssCtrl) && OnChooseColour)
        OnChooseColour(column, row);
}

void TSwitchColourGrid::Dispatch(TMessage& Message)
{
    if (Message.Msg == CM_WANTSPECIALKEY && Message.WParam == VK_ESCAPE) {
        // Escape is claimed only while something is selected, to clear it; otherwise it stays
        // available to the dialog.
        Message.Result = FMask != 0 ? 1 : 0;
        return;
    }
    TKeyedControl::Dispatch(Message);
}

// A handled key is set to 0 at the end so that nothing further acts on it; keys not used here
// return early and keep their value.
void TSwitchColourGrid::KeyDown(std::uint16_t& Key, TShiftState Shift)
{
    TKeyedControl::KeyDown(Key, Shift);
    const bool ctrl = Shift.Contains(ssCtrl);
    switch (Key) {
    case VK_LEFT:
        MoveSelection(-1, 0, false, false, Shift);
        break;
    case VK_RIGHT:
        MoveSelection(1, 0, false, false, Shift);
        break;
    case VK_UP:
        MoveSelection(0, -1, false, false, Shift);
        break;
    case VK_DOWN:
        MoveSelection(0, 1, false, false, Shift);
        break;
    case VK_SPACE:
        // A step of zero with Toggle set flips the cell under the cursor.
        MoveSelection(0, 0, false, true, Shift);
        break;
    case VK_ESCAPE:
        FMask = 0;
        Changed();
        break;
    case 'A':
        if (!ctrl)
            return;
        FMask = 0xFFFFFFFF;
        Changed();
        break;
    case 'I':
        if (!ctrl)
            return;
        FMask = ~FMask;
        Changed();
        break;
    case VK_TAB:
        if (!ctrl || !OnPageStep)
            return;
        OnPageStep(Shift.Contains(ssShift) ? -1 : 1);
        break;
    default:
        return;
    }
    Key = 0;
}
