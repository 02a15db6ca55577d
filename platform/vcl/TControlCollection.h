#pragma once
#include "platform/vcl/TCollection.h"
#include "platform/vcl/TNotifyEvent.h"

#include <vector>

class TControl;

// One control of a grid layout, in the cell at (Column, Row), spanning
// ColumnSpan columns and RowSpan rows.
class TControlItem : public TCollectionItem {
public:
    using TCollectionItem::TCollectionItem;

    TControl* Control() const { return FControl; }
    void SetControl(TControl* Value);
    int Column() const { return FColumn; }
    int Row() const { return FRow; }
    void SetLocation(int AColumn, int ARow);
    int ColumnSpan() const { return FColumnSpan; }
    void SetColumnSpan(int Value);
    int RowSpan() const { return FRowSpan; }
    void SetRowSpan(int Value);

private:
    TControl* FControl = nullptr;
    int FColumn = 0;
    int FRow = 0;
    int FColumnSpan = 1;
    int FRowSpan = 1;
};

// The controls of a grid layout; changes reach OnChange.
class TControlCollection : public TCollection {
public:
    using TCollection::TCollection;

    TControlItem* Items(int Index) const { return static_cast<TControlItem*>(TCollection::Items(Index)); }
    TControlItem* Add();
    TControlItem* AddControl(TControl* AControl, int AColumn, int ARow);
    // The item whose area covers the cell, or null.
    TControlItem* ItemAt(int AColumn, int ARow) const;
    // ItemAt of every cell of a grid of Columns x Rows, row by row, found in
    // one pass over the items: what a layout asks of every cell at once.
    std::vector<TControlItem*> CellItems(int Columns, int Rows) const;
    int IndexOf(const TControl* AControl) const;
    void RemoveControl(const TControl* AControl);

    TNotifyEvent OnChange;

protected:
    void Update(TCollectionItem* Item) override;
};
