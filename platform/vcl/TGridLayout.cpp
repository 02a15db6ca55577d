/*
 * Divides a host control's area into columns and rows and places its child controls in the cells.
 * A change in one of the collections marks the cell sizes stale and realigns the host; LayOut then
 * measures the controls, sizes both directions and arranges the controls from those sizes. New
 * children take a free cell or make the grid grow, and lost ones let trailing grown rows and
 * columns go again.
 */
#include "platform/vcl/TGridLayout.h"

#include "platform/vcl/TWinControl.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Sizes one direction: absolute items take their value, auto items their
// largest control, percent items share what is left; when the last item of
// all is a percent one, the last percent item with a share takes the
// rounding remainder.
void SizeItems(TCellCollection& Items, int Space, const std::vector<int>& AutoSizes)
{
    // The first pass settles the fixed sizes and sums the percentages, since a share can only be
    // worked out once it is known what is left.
    int left = Space;
    double percentTotal = 0;
    int percentCount = 0;
    for (int i = 0; i < Items.Count(); ++i) {
        TCellItem* item = Items.Items(i);
        switch (item->SizeStyle()) {
        case ssAbsolute:
            item->SetSize(static_cast<int>(std::trunc(item->Value())));
            left -= item->Size();
            break;
        case ssPercent:
            percentTotal += item->Value();
            ++percentCount;
            break;
        case ssAuto:
            item->SetSize(AutoSizes[static_cast<size_t>(i)]);
            left -= item->Size();
            break;
        }
    }
    int remaining = left;
    // Normalising the percentages is no change of the layout.
    const TNotifyEvent notify = Items.OnChange;
    // With the handler in place, a new value could reach LayoutChanged, which realigns the host
    // while this layout is still running.
    Items.OnChange = nullptr;
    // A row or column of no share stays empty: the remainder goes to the
    // last that has one.
    int lastShare = -1;
    for (int i = 0; i < Items.Count(); ++i) {
        TCellItem* item = Items.Items(i);
        if (item->SizeStyle() != ssPercent)
            continue;
        // Shares are relative to their sum, so values of 1, 1 and 2 become 25, 25 and 50; when the
        // sum is zero, the percent items share equally.
        const double fraction = std::abs(percentTotal) < 1e-12 ? 1.0 / percentCount : item->Value() / percentTotal;
        item->SetValue(fraction * 100);
        item->SetSize(static_cast<int>(std::trunc(left * fraction)));
        remaining -= item->Size();
        if (fraction > 0)
            lastShare = i;
    }
    // Truncation can lose pixels: three equal shares of 100 get 33 each, and the one left over
    // makes the last 34.
    if (remaining > 0 && lastShare >= 0 && Items.Items(Items.Count() - 1)->SizeStyle() == ssPercent)
        Items.Items(lastShare)->SetSize(Items.Items(lastShare)->Size() + remaining);
    Items.OnChange = notify;
}

} // namespace

TGridLayout::TGridLayout(TWinControl* AHost)
    : FHost(AHost)
    , FRowCollection(std::make_unique<TRowCollection>(AHost))
    , FColumnCollection(std::make_unique<TColumnCollection>(AHost))
    , FControlCollection(std::make_unique<TControlCollection>(AHost))
{
    for (int i = 0; i < 2; ++i) {
        FRowCollection->Add();
        FColumnCollection->Add();
    }
    // The handlers go on only after the two rows and two columns exist, so building the starting
    // grid does not realign the host.
    const TNotifyEvent changed(this, &TGridLayout::LayoutChanged);
    FRowCollection->OnChange = changed;
    FColumnCollection->OnChange = changed;
    FControlCollection->OnChange = changed;
    FColumnCollection->OnDeleting = TClosure<void(int)>(this, &TGridLayout::UpdateControlsColumn);
    FRowCollection->OnDeleting = TClosure<void(int)>(this, &TGridLayout::UpdateControlsRow);
}

TGridLayout::~TGridLayout()
{
    // The handlers come off before anything is freed: a column or row deleted with them on would
    // call UpdateControlsColumn or UpdateControlsRow, which go through the control collection, and
    // that one is freed first.
    FControlCollection->OnChange = nullptr;
    FColumnCollection->OnChange = nullptr;
    FColumnCollection->OnDeleting = nullptr;
    FRowCollection->OnDeleting = nullptr;
    FRowCollection->OnChange = nullptr;
    FControlCollection.reset();
    FColumnCollection.reset();
    FRowCollection.reset();
}

void TGridLayout::SetPercentShares(const std::vector<double>& Columns, const std::vector<double>& Rows)
{
    // Both collections are filled before either update ends. With shares of 25 and 75, a layout
    // after the first Add would rewrite the 25 as 100, and the two columns would then share 100 to
    // 75.
    FColumnCollection->BeginUpdate();
    FRowCollection->BeginUpdate();
    FColumnCollection->Clear();
    FRowCollection->Clear();
    for (const double share : Columns)
        FColumnCollection->Add(ssPercent, share);
    for (const double share : Rows)
        FRowCollection->Add(ssPercent, share);
    FRowCollection->EndUpdate();
    FColumnCollection->EndUpdate();
}

void TGridLayout::LayoutChanged(TObject*)
{
    // The flag goes first, because the realignment may lay the grid out at once and LayOut would
    // otherwise keep the old sizes.
    FRecalcCellSizes = true;
    FHost->Realign();
}

void TGridLayout::GetCellSizes(int Column, int Row, int& ColumnSize, int& RowSize) const
{
    ColumnSize = FColumnCollection->Items(Column)->Size();
    RowSize = FRowCollection->Items(Row)->Size();
}

TRect TGridLayout::GetCellRect(int Column, int Row) const
{
    // The rectangle counts from the grid's own corner, not the host's: with columns of 50 and 30
    // and rows of 20 and 40, cell 1, 1 is 50, 20, 80, 60.
    int left = 0;
    for (int i = 0; i < Column; ++i)
        left += FColumnCollection->Items(i)->Size();
    int top = 0;
    for (int i = 0; i < Row; ++i)
        top += FRowCollection->Items(i)->Size();
    int width = 0;
    int height = 0;
    GetCellSizes(Column, Row, width, height);
    return { left, top, left + width, top + height };
}

int TGridLayout::CellToCellIndex(int Column, int Row) const
{
    return FExpandStyle == emAddRows ? GetRowSpanIndex(Column, Row) : GetColumnSpanIndex(Column, Row);
}

void TGridLayout::CellIndexToCell(int Index, int& Column, int& Row) const
{
    Column = 0;
    Row = 0;
    // Cells count along the rows when the grid grows by rows, and down the columns otherwise. With
    // three columns, index 5 is column 2 of row 1; with three rows, it is row 2 of column 1.
    // Without columns or rows to divide by, the answer stays 0, 0.
    if (FExpandStyle == emAddRows) {
        const int columns = FColumnCollection->Count();
        if (columns > 0) {
            Row = Index / columns;
            Column = Index % columns;
        }
    } else {
        const int rows = FRowCollection->Count();
        if (rows > 0) {
            Column = Index / rows;
            Row = Index % rows;
        }
    }
}

bool TGridLayout::IsColumnEmpty(int Column) const
{
    if (Column >= FColumnCollection->Count())
        return true;
    for (int row = 0; row < FRowCollection->Count(); ++row)
        if (FControlCollection->ItemAt(Column, row))
            return false;
    return true;
}

bool TGridLayout::IsRowEmpty(int Row) const
{
    if (Row >= FRowCollection->Count())
        return true;
    for (int column = 0; column < FColumnCollection->Count(); ++column)
        if (FControlCollection->ItemAt(column, Row))
            return false;
    return true;
}

void TGridLayout::UpdateControlsColumn(int Column)
{
    // Deleting column 1 moves a control from column 3 to column 2, while one in column 1 itself
    // keeps its number. The update bracket makes the moves one change of the collection.
    FControlCollection->BeginUpdate();
    for (int i = 0; i < FControlCollection->Count(); ++i)
        if (TControlItem* item = FControlCollection->Items(i); item->Column() > Column)
            item->SetLocation(item->Column() - 1, item->Row());
    FControlCollection->EndUpdate();
}

void TGridLayout::UpdateControlsRow(int Row)
{
    FControlCollection->BeginUpdate();
    for (int i = 0; i < FControlCollection->Count(); ++i)
        if (TControlItem* item = FControlCollection->Items(i); item->Row() > Row)
            item->SetLocation(item->Column(), item->Row() - 1);
    FControlCollection->EndUpdate();
}

void TGridLayout::RemoveEmptyAutoAddColumns()
{
    // Only a trailing run goes: the first column from the right that was not added automatically,
    // or still holds a control, ends the search, even if empty ones lie further left.
    for (int i = FColumnCollection->Count() - 1; i >= 0; --i) {
        if (!FColumnCollection->Items(i)->AutoAdded() || !IsColumnEmpty(i))
            return;
        FColumnCollection->Delete(i);
    }
}

void TGridLayout::RemoveEmptyAutoAddRows()
{
    for (int i = FRowCollection->Count() - 1; i >= 0; --i) {
        if (!FRowCollection->Items(i)->AutoAdded() || !IsRowEmpty(i))
            return;
        FRowCollection->Delete(i);
    }
}

void TGridLayout::RecalcCellDimensions(const TRect& Rect)
{
    std::vector<int> columnAuto(static_cast<size_t>(FColumnCollection->Count()), 0);
    std::vector<int> rowAuto(static_cast<size_t>(FRowCollection->Count()), 0);
    for (int i = 0; i < FControlCollection->Count(); ++i) {
        const TControlItem* item = FControlCollection->Items(i);
        if (!item->Control())
            continue;
        const TControl* control = item->Control();
        // The explicit size is the measure, because the current one may already be cut down to a
        // narrow cell and would keep the column narrow.
        const TRect room = control->Margins()->ControlBounds(
            { 0, 0, control->ExplicitWidth(), control->ExplicitHeight() }, control->AlignWithMargins());
        const TPadding* padding = FHost->Padding();
        if (item->Column() >= 0 && item->Column() < FColumnCollection->Count()) {
            int& size = columnAuto[static_cast<size_t>(item->Column())];
            // A control of 80 without margins needs 84 when the host's padding is 2 on each side.
            // A control that spans several columns counts in full for its first one only.
            size = std::max(size, room.Width() + padding->Left() + padding->Right());
        }
        if (item->Row() >= 0 && item->Row() < FRowCollection->Count()) {
            int& size = rowAuto[static_cast<size_t>(item->Row())];
            size = std::max(size, room.Height() + padding->Top() + padding->Bottom());
        }
    }
    SizeItems(*FColumnCollection, Rect.Width(), columnAuto);
    SizeItems(*FRowCollection, Rect.Height(), rowAuto);
    FRecalcCellSizes = false;
}

void TGridLayout::ArrangeControls(const TRect& Rect)
{
    // Only the outermost call clears the flag, so a nested arrangement does not end the outer
    // one's state early.
    const bool outer = !std::exchange(FArranging, true);
    const int columns = FColumnCollection->Count();
    const int rows = FRowCollection->Count();
    const std::vector<TControlItem*> cells = FControlCollection->CellItems(columns, rows);
    int top = Rect.Top;
    for (int row = 0; row < rows; ++row) {
        int left = Rect.Left;
        for (int column = 0; column < columns; ++column) {
            const TControlItem* item = cells[static_cast<std::size_t>(row * columns + column)];
            // A control is placed once, from the cell it is registered in; other cells that lead
            // to the same item are passed over.
            if (item && item->Control() && item->Column() == column && item->Row() == row) {
                int width = 0;
                // A span that reaches past the last column is cut off there: a control in column 1
                // of 3 with a span of 3 covers columns 1 and 2.
                for (int i = column; i < std::min(columns, column + item->ColumnSpan()); ++i)
                    width += FColumnCollection->Items(i)->Size();
                int height = 0;
                for (int i = row; i < std::min(rows, row + item->RowSpan()); ++i)
                    height += FRowCollection->Items(i)->Size();
                const TPadding* padding = FHost->Padding();
                ArrangeControlInCell(item->Control(),
                    { left + padding->Left(), top + padding->Top(), left + width - padding->Right(),
                        top + height - padding->Bottom() });
            }
            left += FColumnCollection->Items(column)->Size();
        }
        top += FRowCollection->Items(row)->Size();
    }
    if (outer)
        FArranging = false;
}

void TGridLayout::ArrangeControlInCell(TControl* Control, const TRect& Cell) const
{
    if (Control->Align() != alNone) {
        // The alignment gets a copy to work on, since it takes the rectangle by reference.
        TRect cell = Cell;
        TWinControl::AlignControlIn(Control, Control->Align(), cell);
        return;
    }
    const TRect room = Control->Margins()->ControlBounds({ 0, 0, Control->ExplicitWidth(), Control->ExplicitHeight() },
        Control->AlignWithMargins());
    const TAnchors anchors = Control->Anchors();
    // One anchor of a pair puts the control at that edge; both or neither centre it. In a cell
    // from 10 to 110, a size of 40 lands at 10, 70 or 40. A size of 140 would centre at -10 and is
    // held at 10, so an oversized control keeps its near edge visible.
    const auto place = [](bool Near, bool Far, int From, int To, int Size) {
        int at = 0;
        if (Near && !Far)
            at = From;
        else if (Far && !Near)
            at = To - Size;
        else
            at = From + (To - From - Size) / 2;
        return std::max(at, From);
    };
    const int left = place(anchors.Contains(akLeft), anchors.Contains(akRight), Cell.Left, Cell.Right, room.Width());
    const int top = place(anchors.Contains(akTop), anchors.Contains(akBottom), Cell.Top, Cell.Bottom, room.Height());
    const int width = std::max(0, std::min(room.Width(), Cell.Width()));
    const int height = std::max(0, std::min(room.Height(), Cell.Height()));
    const TRect inside
        = Control->Margins()->ControlInside({ left, top, left + width, top + height }, Control->AlignWithMargins());
    Control->SetAlignedBounds(inside.Left, inside.Top, inside.Width(), inside.Height());
}

void TGridLayout::PlaceNewControl(TControl* Control)
{
    // Without anchors, ArrangeControlInCell centres an unaligned control in its cell.
    Control->SetAnchors({});
    const int columns = FColumnCollection->Count();
    const std::vector<TControlItem*> cells = FControlCollection->CellItems(columns, FRowCollection->Count());
    for (int index = 0; index < GetCellCount(); ++index) {
        int column = 0;
        int row = 0;
        CellIndexToCell(index, column, row);
        // The search order follows ExpandStyle, but the table is laid out row by row in either
        // case, hence the separate index.
        if (!cells[static_cast<std::size_t>(row * columns + column)]) {
            FControlCollection->AddControl(Control, column, row);
            return;
        }
    }
    // The grid is full. A fifth control in a grid of two by two opens row 2 and takes its column
    // 0. The new row is sized to its content and marked, so that RemoveEmptyAutoAddRows can drop
    // it when it empties.
    if (FExpandStyle == emAddRows && FColumnCollection->Count() > 0) {
        TCellItem* row = FRowCollection->Add(ssAuto, 0);
        row->SetAutoAdded(true);
        FControlCollection->AddControl(Control, 0, FRowCollection->Count() - 1);
    } else if (FExpandStyle == emAddColumns && FRowCollection->Count() > 0) {
        TCellItem* column = FColumnCollection->Add(ssAuto, 0);
        column->SetAutoAdded(true);
        FControlCollection->AddControl(Control, FColumnCollection->Count() - 1, 0);
    }
    // A fixed-size grid that is full leaves the control where it is.
}

void TGridLayout::LayOut(const TRect& Rect)
{
    // A new Rect alone does not resize the cells; whoever changes the area has to call
    // CellSizesChanged first.
    if (FRecalcCellSizes)
        RecalcCellDimensions(Rect);
    if (FControlCollection->Count() > 0)
        ArrangeControls(Rect);
}

void TGridLayout::ChildInserted(QObject* Child)
{
    auto* control = qobject_cast<TControl*>(Child);
    // A control that already has a cell is left there, so a repeated notice does no harm.
    if (control && control->parentWidget() == FHost && FControlCollection->IndexOf(control) < 0)
        PlaceNewControl(control);
}

void TGridLayout::ChildRemoved(const QObject* Child)
{
    // The child may be half destroyed: it is only compared.
    for (int i = FControlCollection->Count() - 1; i >= 0; --i) {
        const QObject* held = FControlCollection->Items(i)->Control();
        if (held == Child) {
            FControlCollection->Delete(i);
            // Both directions are tried whatever ExpandStyle says now, since it may have been
            // different when a row or column was added.
            RemoveEmptyAutoAddRows();
            RemoveEmptyAutoAddColumns();
        }
    }
}

bool TGridLayout::ControlCellSize(const TControl* Control, const TRect& Area, TPoint& Size)
{
    // Until the host has its window handle, the sizes from before are reported and the stale mark
    // stays for a later layout.
    if (FRecalcCellSizes && FHost->HandleAllocated())
        RecalcCellDimensions(Area);
    const int index = FControlCollection->IndexOf(Control);
    if (index < 0)
        return false;
    const TControlItem* item = FControlCollection->Items(index);
    if (item->Column() >= FColumnCollection->Count() || item->Row() >= FRowCollection->Count())
        return false;
    // This is the one cell the control is registered in, even when it spans more.
    GetCellSizes(item->Column(), item->Row(), Size.X, Size.Y);
    return true;
}
