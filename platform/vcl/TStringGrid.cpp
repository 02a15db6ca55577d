/*
 * Keeps a table of strings with a width for each column and a height for each row, paints it, and
 * moves a selection by keyboard and mouse. Cells lie row by row in one vector, so their index
 * depends on the column count. The selection is a pair of corners: a plain move sets both current_
 * and anchor_, a move with Shift only anchor_. Mouse positions are shifted into the client area
 * inside the frame before they are matched to cells. Painting goes through WndProc as two
 * messages, the frame first and then the client area.
 */
#include "platform/vcl/TStringGrid.h"

#include "platform/vcl/EInvalidGridOperation.h"
#include "platform/vcl/Frame3D.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TCanvasPaintScope.h"
#include "platform/vcl/VirtualKeys.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <exception>

namespace {

// PaintFrame draws two rings of one pixel to fill this width, so the two must change together.
constexpr int FrameWidth = 2;
// Follows each column and row in the geometry, and DrawCell paints into that gap.
constexpr int LineWidth = 1;
constexpr int TextMargin = 2;

[[noreturn]] void IndexOutOfRange()
{
    throw EInvalidGridOperation(QStringLiteral("Grid index out of range"));
}

} // namespace

TStringGrid::TStringGrid(TComponent* AOwner) : TWinControl(AOwner), canvas_(std::make_unique<TControlCanvas>(this))
{
    colWidths_.assign(colCount_, defaultColWidth_);
    rowHeights_.assign(rowCount_, defaultRowHeight_);
    cells_.resize(static_cast<size_t>(colCount_) * rowCount_);
    // From here on contentsRect() is the client area: 320 by 120 leaves 316 by 116.
    setContentsMargins(FrameWidth, FrameWidth, FrameWidth, FrameWidth);
    setFocusPolicy(Qt::StrongFocus);
    resize(320, 120);
}

TStringGrid::~TStringGrid() = default;

// --- size and cells ---------------------------------------------------------

void TStringGrid::ChangeSize(int NewColCount, int NewRowCount)
{
    // The cells move to a new vector because their index changes with the column count: column 1
    // of row 2 is at 11 with five columns and at 7 with three. Cells outside the new size are
    // lost, added ones are empty.
    std::vector<QString> cells(static_cast<size_t>(NewColCount) * NewRowCount);
    for (int row = 0; row < std::min(rowCount_, NewRowCount); ++row)
        for (int col = 0; col < std::min(colCount_, NewColCount); ++col)
            cells[static_cast<size_t>(row) * NewColCount + col]
                = std::move(cells_[static_cast<size_t>(row) * colCount_ + col]);
    cells_ = std::move(cells);
    colCount_ = NewColCount;
    rowCount_ = NewRowCount;
    // Sizes of the columns and rows that stay are kept; added ones get the default.
    colWidths_.resize(colCount_, defaultColWidth_);
    rowHeights_.resize(rowCount_, defaultRowHeight_);
    // Both counts are at least 1, so this leaves at least one cell that is not fixed.
    // ClampSelection relies on it, since std::clamp needs its lower bound not to exceed the upper.
    fixedCols_ = std::min(fixedCols_, colCount_ - 1);
    fixedRows_ = std::min(fixedRows_, rowCount_ - 1);
    ClampSelection();
    update();
}

void TStringGrid::SetColCount(int Value)
{
    ChangeSize(std::max(Value, 1), rowCount_);
}

void TStringGrid::SetRowCount(int Value)
{
    ChangeSize(colCount_, std::max(Value, 1));
}

void TStringGrid::SetFixedCols(int Value)
{
    if (Value < 0)
        IndexOutOfRange();
    // At least one column must stay free for the selection. The checks come before the assignment,
    // so a refused value changes nothing.
    if (Value >= colCount_)
        throw EInvalidGridOperation(QStringLiteral("Fixed column count must be less than column count"));
    fixedCols_ = Value;
    ClampSelection();
    update();
}

void TStringGrid::SetFixedRows(int Value)
{
    if (Value < 0)
        IndexOutOfRange();
    if (Value >= rowCount_)
        throw EInvalidGridOperation(QStringLiteral("Fixed row count must be less than row count"));
    fixedRows_ = Value;
    ClampSelection();
    update();
}

void TStringGrid::SetDefaultColWidth(int Value)
{
    defaultColWidth_ = std::max(Value, 0);
    // Also overwrites widths set for single columns.
    colWidths_.assign(colCount_, defaultColWidth_);
    update();
}

void TStringGrid::SetDefaultRowHeight(int Value)
{
    defaultRowHeight_ = std::max(Value, 0);
    rowHeights_.assign(rowCount_, defaultRowHeight_);
    update();
}

int TStringGrid::ColWidths(int Index) const
{
    if (Index < 0 || Index >= colCount_)
        IndexOutOfRange();
    return colWidths_[Index];
}

void TStringGrid::SetColWidths(int Index, int Value)
{
    if (Index < 0 || Index >= colCount_)
        IndexOutOfRange();
    colWidths_[Index] = std::max(Value, 0);
    update();
}

int TStringGrid::RowHeights(int Index) const
{
    if (Index < 0 || Index >= rowCount_)
        IndexOutOfRange();
    return rowHeights_[Index];
}

void TStringGrid::SetRowHeights(int Index, int Value)
{
    if (Index < 0 || Index >= rowCount_)
        IndexOutOfRange();
    rowHeights_[Index] = std::max(Value, 0);
    update();
}

bool TStringGrid::InGrid(int ACol, int ARow) const
{
    return ACol >= 0 && ARow >= 0 && ACol < colCount_ && ARow < rowCount_;
}

QString TStringGrid::Cells(int ACol, int ARow) const
{
    // Reading outside the grid gives an empty string, while SetCells throws there.
    if (!InGrid(ACol, ARow))
        return {};
    return cells_[static_cast<size_t>(ARow) * colCount_ + ACol];
}

void TStringGrid::SetCells(int ACol, int ARow, const QString& Value)
{
    if (!InGrid(ACol, ARow))
        IndexOutOfRange();
    cells_[static_cast<size_t>(ARow) * colCount_ + ACol] = Value;
    update();
}

void TStringGrid::SetFixedColor(TColor Value)
{
    fixedColor_ = Value;
    update();
}

// --- geometry ---------------------------------------------------------------

int TStringGrid::ClientWidth() const
{
    return contentsRect().width();
}

int TStringGrid::ClientHeight() const
{
    return contentsRect().height();
}

// Adds up the columns before ACol with their lines; at widths of 64, column 2 starts at 130. ACol
// is not checked, and may equal the column count to get the right end of the grid, as Paint does.
int TStringGrid::ColumnLeft(int ACol) const
{
    int left = 0;
    for (int col = 0; col < ACol; ++col)
        left += colWidths_[col] + LineWidth;
    return left;
}

int TStringGrid::RowTop(int ARow) const
{
    int top = 0;
    for (int row = 0; row < ARow; ++row)
        top += rowHeights_[row] + LineWidth;
    return top;
}

TRect TStringGrid::CellRect(int ACol, int ARow) const
{
    if (!InGrid(ACol, ARow))
        return {};
    const int left = ColumnLeft(ACol);
    const int top = RowTop(ARow);
    // The rectangle leaves out the line: a first column 64 wide spans 0 to 64, its line is at
    // pixel 64 and the next column starts at 65.
    return { left, top, left + colWidths_[ACol], top + rowHeights_[ARow] };
}

void TStringGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const
{
    // Finds the first column or row that ends past the given pixel, counting the line after it as
    // its own. With widths of 64, pixel 64 is still column 0 and 65 is column 1. A negative
    // position or one past the last gives -1, which IsSelectable turns down.
    const auto find = [](int at, const std::vector<int>& sizes) {
        int start = 0;
        for (int i = 0; at >= 0 && i < static_cast<int>(sizes.size()); ++i) {
            start += sizes[i] + LineWidth;
            if (at < start)
                return i;
        }
        return -1;
    };
    ACol = find(X, colWidths_);
    ARow = find(Y, rowHeights_);
}

int TStringGrid::VisibleRowCount() const
{
    int count = 0;
    // Counts whole rows below the fixed ones. With a client height of 116, rows of 24 and one
    // fixed row, row 3 ends at 99 and row 4 at 124, which gives 3.
    for (int row = fixedRows_; row < rowCount_ && RowTop(row) + rowHeights_[row] <= ClientHeight(); ++row)
        ++count;
    // Never 0, so that Page Up and Page Down still move in a very low grid.
    return std::max(count, 1);
}

// --- selection --------------------------------------------------------------

TGridRect TStringGrid::Selection() const
{
    // The corners may lie either way round, so they are sorted here. Right and Bottom belong to
    // the selection.
    return { std::min(current_.X, anchor_.X), std::min(current_.Y, anchor_.Y), std::max(current_.X, anchor_.X),
        std::max(current_.Y, anchor_.Y) };
}

bool TStringGrid::IsSelectable(const TPoint& Cell) const
{
    return Cell.X >= fixedCols_ && Cell.X < colCount_ && Cell.Y >= fixedRows_ && Cell.Y < rowCount_;
}

void TStringGrid::CheckSelectable(const TPoint& Cell) const
{
    if (!IsSelectable(Cell))
        IndexOutOfRange();
}

void TStringGrid::ChangeSelection(const TPoint& NewCurrent, const TPoint& NewAnchor)
{
    if (NewCurrent == current_ && NewAnchor == anchor_)
        return;
    // Has to be taken before the corners change, as Selection() is worked out from them.
    const TGridRect oldSel = Selection();
    current_ = NewCurrent;
    anchor_ = NewAnchor;
    SelectionMoved(oldSel);
}

void TStringGrid::MoveCurrent(const TPoint& Cell)
{
    ChangeSelection(Cell, Cell);
}

void TStringGrid::MoveAnchor(const TPoint& Cell)
{
    ChangeSelection(current_, Cell);
}

// Also shrinks an extended selection to the one cell, because MoveCurrent sets both corners.
void TStringGrid::SetCol(int Value)
{
    const TPoint cell{ Value, current_.Y };
    CheckSelectable(cell);
    MoveCurrent(cell);
}

void TStringGrid::SetRow(int Value)
{
    const TPoint cell{ current_.X, Value };
    CheckSelectable(cell);
    MoveCurrent(cell);
}

void TStringGrid::SetSelection(const TGridRect& Value)
{
    const TPoint anchor{ Value.Left, Value.Top };
    const TPoint current{ Value.Right, Value.Bottom };
    // Both corners are checked before either is stored, so a throw leaves the old selection whole.
    CheckSelectable(anchor);
    CheckSelectable(current);
    ChangeSelection(current, anchor);
}

// Writes the corners directly and does not call SelectionMoved, so its callers ask for the
// repaint.
void TStringGrid::ClampSelection()
{
    const auto clamp = [this](TPoint& cell) {
        cell.X = std::clamp(cell.X, fixedCols_, colCount_ - 1);
        cell.Y = std::clamp(cell.Y, fixedRows_, rowCount_ - 1);
    };
    clamp(current_);
    clamp(anchor_);
}

void TStringGrid::SelectionMoved(const TGridRect&)
{
    update();
}

// --- keyboard and mouse -----------------------------------------------------

void TStringGrid::KeyDown(std::uint16_t& Key, TShiftState Shift)
{
    // Key is read only after the base has run, so a change it makes there decides the move.
    TWinControl::KeyDown(Key, Shift);
    const bool extend = Shift.Contains(ssShift);
    // With Shift the anchor is the corner that walks, while the current cell stays.
    const TPoint from = extend ? anchor_ : current_;
    TPoint to = from;
    if (Shift.Contains(ssCtrl)) {
        // With Ctrl only Home and End move; the arrows would scroll, and
        // every cell is in view.
        if (Key == VK_HOME)
            to = { fixedCols_, fixedRows_ };
        else if (Key == VK_END)
            to = { colCount_ - 1, rowCount_ - 1 };
    } else {
        switch (Key) {
        case VK_UP:
            --to.Y;
            break;
        case VK_DOWN:
            ++to.Y;
            break;
        case VK_LEFT:
            --to.X;
            break;
        case VK_RIGHT:
            ++to.X;
            break;
        case VK_PRIOR:
            to.Y -= VisibleRowCount();
            break;
        case VK_NEXT:
            to.Y += VisibleRowCount();
            break;
        case VK_HOME:
            to.X = fixedCols_;
            break;
        case VK_END:
            to.X = colCount_ - 1;
            break;
        default:
            break;
        }
    }
    // The steps above may overshoot: Page Up by 3 from row 2 gives -1, which becomes row 1 when
    // one row is fixed.
    to.X = std::clamp(to.X, fixedCols_, colCount_ - 1);
    to.Y = std::clamp(to.Y, fixedRows_, rowCount_ - 1);
    // Without this, a key that moves nothing would still shrink an extended selection to the
    // current cell.
    if (to == from)
        return;
    if (extend)
        MoveAnchor(to);
    else
        MoveCurrent(to);
}

void TStringGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // A press has to earn the drag anew: only a single left press on a selectable cell sets this
    // again.
    selecting_ = false;
    if (Button == mbLeft && !Shift.Contains(ssDouble)) {
        TPoint cell;
        MouseToCell(X, Y, cell.X, cell.Y);
        if (IsSelectable(cell)) {
            if (Shift.Contains(ssShift))
                MoveAnchor(cell);
            else
                MoveCurrent(cell);
            selecting_ = true;
        }
    }
    // Runs for every button, and after the selection has moved.
    TWinControl::MouseDown(Button, Shift, X, Y);
}

void TStringGrid::keyPressEvent(QKeyEvent* event)
{
    std::uint16_t key = VirtualKeys::FromKeyEvent(*event);
    // A key without a virtual code takes Qt's usual path; the others end in KeyDown.
    if (key == 0) {
        TWinControl::keyPressEvent(event);
        return;
    }
    KeyDown(key, TShiftState::FromQt(event->modifiers()));
}

void TStringGrid::DispatchMouseDown(QMouseEvent* event, bool DoubleClick)
{
    const QPoint at = event->position().toPoint();
    // A press on the frame is a non-client press: the grid does not take it.
    if (!contentsRect().contains(at))
        return;
    TMouseButton button;
    switch (event->button()) {
    case Qt::LeftButton:
        button = mbLeft;
        break;
    case Qt::RightButton:
        button = mbRight;
        break;
    case Qt::MiddleButton:
        button = mbMiddle;
        break;
    default:
        return;
    }
    TShiftState shift = TShiftState::FromQt(event->modifiers(), event->buttons());
    if (DoubleClick)
        shift << ssDouble;
    // Takes off the frame, so the widget's pixel 2, 2 is the client's 0, 0.
    const QPoint client = at - contentsRect().topLeft();
    MouseDown(button, shift, client.x(), client.y());
}

void TStringGrid::mousePressEvent(QMouseEvent* event)
{
    DispatchMouseDown(event, false);
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    DispatchMouseDown(event, true);
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event)
{
    // The flag is not cleared on release, so the button itself is checked too.
    if (!selecting_ || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint client = event->position().toPoint() - contentsRect().topLeft();
    TPoint cell;
    MouseToCell(client.x(), client.y(), cell.X, cell.Y);
    // Over a fixed cell or outside the grid the anchor stays at the last cell it reached.
    if (IsSelectable(cell))
        MoveAnchor(cell);
}

// --- painting ---------------------------------------------------------------

void TStringGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    try {
        // Saved and restored so that pen, brush or clip changes of the frame do not reach the
        // client area.
        painter.save();
        windowDC_ = &painter;
        TMessage ncPaint{ WM_NCPAINT, reinterpret_cast<uintptr_t>(&painter) };
        WndProc(ncPaint);
        windowDC_ = nullptr;
        painter.restore();

        const QRect client = contentsRect();
        painter.translate(client.topLeft());
        // After the shift, cells draw from 0, 0, and the clip keeps those that reach too far off
        // the frame.
        painter.setClipRect(QRect(QPoint(0, 0), client.size()));
        TMessage paint{ WM_PAINT, reinterpret_cast<uintptr_t>(&painter) };
        WndProc(paint);
    } catch (...) {
        // An exception must not pass through Qt's event loop, so it is handed on for later. The
        // pointer is cleared here because a throw from the frame's message skips the line that
        // does it.
        windowDC_ = nullptr;
        if (Application)
            Application->HandleExceptionLater(this, std::current_exception());
    }
}

void TStringGrid::WndProc(TMessage& Message)
{
    // paintEvent sends the painter's address in WParam; without one, the message goes to the base.
    auto* painter = reinterpret_cast<QPainter*>(Message.WParam);
    if (Message.Msg == WM_NCPAINT && painter)
        PaintFrame(*painter);
    else if (Message.Msg == WM_PAINT && painter)
        PaintWindow(painter);
    else
        TWinControl::WndProc(Message);
}

void TStringGrid::PaintFrame(QPainter& Painter)
{
    TCanvas frame;
    frame.SetHandle(&Painter);
    TRect outer{ 0, 0, width(), height() };
    Frame3D(frame, outer, clBtnShadow, clBtnHighlight, 1);
    Frame3D(frame, outer, cl3DDkShadow, cl3DLight, 1);
}

void TStringGrid::PaintWindow(QPainter* DC)
{
    // Has to live until Paint returns, because Paint draws through canvas_.
    TCanvasPaintScope scope(*canvas_, DC);
    Paint();
}

void TStringGrid::Paint()
{
    TCanvas& canvas = *canvas_;
    const int clientWidth = ClientWidth();
    const int clientHeight = ClientHeight();
    for (int row = 0; row < rowCount_; ++row) {
        for (int col = 0; col < colCount_; ++col) {
            const TRect rect = CellRect(col, row);
            // Nothing is scrolled, so a cell can only be out of view to the right or below.
            if (rect.Left < clientWidth && rect.Top < clientHeight)
                DrawCell(col, row, rect);
        }
    }
    // The client area past the last column and row.
    const int cellsRight = ColumnLeft(colCount_);
    const int cellsBottom = RowTop(rowCount_);
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(Color());
    // The right strip has the full height and the lower one stops where the cells end, so the
    // corner is filled once.
    canvas.FillRect({ cellsRight, 0, clientWidth, clientHeight });
    canvas.FillRect({ 0, cellsBottom, std::min(cellsRight, clientWidth), clientHeight });
}

void TStringGrid::DrawCell(int ACol, int ARow, const TRect& ARect)
{
    TCanvas& canvas = *canvas_;
    const bool fixed = ACol < fixedCols_ || ARow < fixedRows_;
    const TGridRect sel = Selection();
    const bool focused = hasFocus() && ACol == current_.X && ARow == current_.Y;
    // The current cell of a focused grid keeps the plain colours and gets a focus rectangle
    // instead; without focus it is highlighted like the rest of the selection.
    const bool selected
        = !fixed && !focused && ACol >= sel.Left && ACol <= sel.Right && ARow >= sel.Top && ARow <= sel.Bottom;

    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(fixed ? fixedColor_ : selected ? clHighlight : Color());
    canvas.Font()->SetColor(selected ? clHighlightText : clWindowText);
    canvas.TextRect(ARect, ARect.Left + TextMargin, ARect.Top + TextMargin, Cells(ACol, ARow));
    // The light and dark edges need a pixel each, so narrower or lower cells go without.
    if (fixed && ARect.Width() >= 2 && ARect.Height() >= 2) {
        TRect edge = ARect;
        Frame3D(canvas, edge, clBtnHighlight, clBtnShadow, 1);
    }
    if (focused)
        canvas.DrawFocusRect(ARect);

    // The lines after the cell, to its right and below it.
    canvas.Pen()->SetStyle(psSolid);
    canvas.Pen()->SetWidth(LineWidth);
    canvas.Pen()->SetColor(fixed ? clBlack : clSilver);
    canvas.MoveTo(ARect.Right, ARect.Top);
    // Runs on by LineWidth so that the corner between the two lines is covered.
    canvas.LineTo(ARect.Right, ARect.Bottom + LineWidth);
    canvas.MoveTo(ARect.Left, ARect.Bottom);
    canvas.LineTo(ARect.Right + LineWidth, ARect.Bottom);
}
