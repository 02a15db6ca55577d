/*
 * Ties controls to grid cells by column, row and spans, and finds the item that covers a cell or
 * holds a control. Item setters call Changed only when a value differs. Placing an item accepts
 * overlaps and positions outside the grid; lookups settle an overlap by collection order, the
 * earliest item winning.
 */
#include "platform/vcl/TControlCollection.h"

#include <algorithm>

void TControlItem::SetControl(TControl* Value)
{
    if (Value == FControl)
        return;
    FControl = Value;
    Changed(false);
}

void TControlItem::SetLocation(int AColumn, int ARow)
{
    if (AColumn == FColumn && ARow == FRow)
        return;
    FColumn = AColumn;
    FRow = ARow;
    Changed(false);
}

void TControlItem::SetColumnSpan(int Value)
{
    // Clamped before the comparison, so 0 on an item of span 1 changes nothing and notifies no
    // one.
    Value = std::max(1, Value);
    if (Value == FColumnSpan)
        return;
    FColumnSpan = Value;
    Changed(false);
}

void TControlItem::SetRowSpan(int Value)
{
    Value = std::max(1, Value);
    if (Value == FRowSpan)
        return;
    FRowSpan = Value;
    Changed(false);
}

TControlItem* TControlCollection::Add()
{
    return static_cast<TControlItem*>(Insert(std::make_unique<TControlItem>(this)));
}

TControlItem* TControlCollection::AddControl(TControl* AControl, int AColumn, int ARow)
{
    // The bracket groups the insertion and both setters into one update.
    BeginUpdate();
    TControlItem* item = Add();
    item->SetControl(AControl);
    item->SetLocation(AColumn, ARow);
    EndUpdate();
    return item;
}

// Spans are half-open: column 1 with span 2 covers columns 1 and 2, not 3. Null when no item
// covers the cell.
TControlItem* TControlCollection::ItemAt(int AColumn, int ARow) const
{
    for (int i = 0; i < Count(); ++i) {
        TControlItem* item = Items(i);
        if (AColumn >= item->Column() && AColumn < item->Column() + item->ColumnSpan() && ARow >= item->Row()
            && ARow < item->Row() + item->RowSpan())
            return item;
    }
    return nullptr;
}

std::vector<TControlItem*> TControlCollection::CellItems(int Columns, int Rows) const
{
    std::vector<TControlItem*> cells(static_cast<std::size_t>(std::max(0, Columns) * std::max(0, Rows)), nullptr);
    for (int i = 0; i < Count(); ++i) {
        TControlItem* item = Items(i);
        // An earlier item keeps a cell that a later one covers too.
        for (int row = std::max(0, item->Row()); row < std::min(Rows, item->Row() + item->RowSpan()); ++row)
            for (int column = std::max(0, item->Column());
                 column < std::min(Columns, item->Column() + item->ColumnSpan()); ++column) {
                // Row by row: with 3 columns, row 1, column 2 is index 5.
                TControlItem*& cell = cells[static_cast<std::size_t>(row * Columns + column)];
                if (!cell)
                    cell = item;
            }
    }
    return cells;
}

int TControlCollection::IndexOf(const TControl* AControl) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Control() == AControl)
            return i;
    return -1;
}

// Drops only the first item holding the control; an unknown control is ignored.
void TControlCollection::RemoveControl(const TControl* AControl)
{
    const int index = IndexOf(AControl);
    if (index >= 0)
        Delete(index);
}

void TControlCollection::Update(TCollectionItem*)
{
    if (OnChange)
        OnChange(this);
}
