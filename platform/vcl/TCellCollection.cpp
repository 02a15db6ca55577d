/*
 * Passes changes of grid cells on to a listener: a setter that really changes something goes
 * through Changed and Update to OnChange, unless an update is under way.
 */
#include "platform/vcl/TCellCollection.h"

void TCellItem::SetSizeStyle(TSizeStyle Value)
{
    if (Value == FSizeStyle)
        return;
    FSizeStyle = Value;
    Changed(false);
}

void TCellItem::SetValue(double Value)
{
    if (Value == FValue)
        return;
    FValue = Value;
    Changed(false);
}

TCellItem* TCellCollection::Add()
{
    return static_cast<TCellItem*>(Insert(std::make_unique<TCellItem>(this)));
}

TCellItem* TCellCollection::Add(TSizeStyle Style, double Value)
{
    // Adding and both setters would each report; this bracket merges them into one OnChange, sent
    // when the item is complete.
    BeginUpdate();
    TCellItem* item = Add();
    item->SetSizeStyle(Style);
    item->SetValue(Value);
    EndUpdate();
    return item;
}

void TCellCollection::Deleting(int Index)
{
    if (OnDeleting)
        OnDeleting(Index);
}

void TCellCollection::Update(TCollectionItem*)
{
    if (OnChange)
        OnChange(this);
}
