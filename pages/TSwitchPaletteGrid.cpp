/*
 * Draws a fixed grid of colour cells and keeps one of them as the cursor. Mouse and arrow keys
 * both move it through SetCursor, which repaints and reports the move, while editing and applying
 * a colour are left to the callbacks. Painting and hit testing share CellRect, so what is drawn
 * and what is clicked agree. Colours is a public array, so writing to it does not repaint by
 * itself.
 */
#include "pages/TSwitchPaletteGrid.h"

#include "platform/vcl/TColor.h"
#include "platform/vcl/TControlCanvas.h"
#include "platform/vcl/VirtualKeys.h"

TSwitchPaletteGrid::TSwitchPaletteGrid(TComponent* AOwner)
    : TKeyedControl(AOwner)
    , Colours{ 0x0000FF, 0x8000FF, 0xFF00FF, 0xFF0080, 0xFF0000, 0xFF8000, 0xFFFF00, 0x80FF00, 0x00FF00, 0x00FF80,
        0x00FFFF, 0x0080FF, 0x00AAFF, 0x7575FF, 0xB366FF, 0xFFFF5A, 0x000000, 0xFFFFFF }
{
    setFocusPolicy(Qt::StrongFocus);
    resize(Columns * 32, Rows * 26);
}

void TSwitchPaletteGrid::SetCursor(int Index)
{
    // Rejecting indexes outside 0 to 17 keeps CursorColour within the array. Setting the present
    // index again does nothing, so OnCursorMoved reports real moves.
    if (Index < 0 || Index >= Columns * Rows || Index == FCursor)
        return;
    FCursor = Index;
    Invalidate();
    if (OnCursorMoved)
        OnCursorMoved();
}

void TSwitchPaletteGrid::SetOffText(const QString& Text)
{
    FOffText = Text;
    Invalidate();
}

TRect TSwitchPaletteGrid::CellRect(int Index) const
{
    // The division drops remainders: at a width of 100 the cells are 33 wide and the last pixel
    // column belongs to none, so CellAt gives -1 there.
    const int width = Width() / Columns, height = Height() / Rows;
    const int column = Index % Columns, row = Index / Columns;
    return TRect(column * width, row * height, (column + 1) * width, (row + 1) * height);
}

int TSwitchPaletteGrid::CellAt(int X, int Y) const
{
    for (int i = 0; i < Columns * Rows; ++i)
        if (CellRect(i).Contains(TPoint{ X, Y }))
            return i;
    return -1;
}

void TSwitchPaletteGrid::Paint()
{
    TControlCanvas* canvas = Canvas();
    canvas->Brush()->SetColor(clBtnFace);
    canvas->FillRect(ClientRect());
    for (int i = 0; i < Columns * Rows; ++i) {
        const TRect cell = CellRect(i);
        if (i == FCursor) {
            canvas->Brush()->SetColor(hasFocus() ? clHighlight : clBtnShadow);
            canvas->FillRect(cell);
        }
        // The inset of 3 leaves the fill beneath visible as the cursor's frame.
        const TRect inner(cell.Left + 3, cell.Top + 3, cell.Right - 3, cell.Bottom - 3);
        canvas->Brush()->SetColor(static_cast<TColor>(Colours[i]));
        canvas->Pen()->SetColor(clBtnShadow);
        canvas->Rectangle(inner);
        if (i == Off && !FOffText.isEmpty()) {
            canvas->Font()->SetColor(clWhite);
            canvas->Brush()->SetStyle(bsClear);
            const int x = inner.Left + (inner.Width() - canvas->TextWidth(FOffText)) / 2;
            const int y = inner.Top + (inner.Height() - canvas->TextHeight(FOffText)) / 2;
            canvas->TextRect(inner, x, y, FOffText);
            // The clear brush was for the text; the next cell's rectangle needs a solid one again.
            canvas->Brush()->SetStyle(bsSolid);
        }
    }
}

void TSwitchPaletteGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TKeyedControl::MouseDown(Button, Shift, X, Y);
    setFocus();
    const int cell = CellAt(X, Y);
    if (cell < 0)
        return;
    // A right click edits the cell under the mouse without moving the cursor.
    if (Button == mbLeft)
        SetCursor(cell);
    else if (Button == mbRight && cell != Off && OnEdit)
        OnEdit(cell);
}

void TSwitchPaletteGrid::DblClick()
{
    TKeyedControl::DblClick();
    if (OnApply)
        OnApply();
}

void TSwitchPaletteGrid::KeyDown(std::uint16_t& Key, TShiftState Shift)
{
    TKeyedControl::KeyDown(Key, Shift);
    // Moves stop at the edges and do not wrap. From index 5 (row 1, column 2) Down gives 2 * 3 + 2
    // = 8, and Right stays at 5.
    const int column = FCursor % Columns, row = FCursor / Columns;
    switch (Key) {
    case VK_LEFT:
        SetCursor(row * Columns + std::max(column - 1, 0));
        break;
    case VK_RIGHT:
        SetCursor(row * Columns + std::min(column + 1, Columns - 1));
        break;
    case VK_UP:
        SetCursor(std::max(row - 1, 0) * Columns + column);
        break;
    case VK_DOWN:
        SetCursor(std::min(row + 1, Rows - 1) * Columns + column);
        break;
    case VK_RETURN:
        if (OnApply)
            OnApply();
        break;
    default:
        return;
    }
    // Zero marks the key as handled; the default branch returns earlier and leaves other keys as
    // they came.
    Key = 0;
}
