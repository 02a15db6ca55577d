/*
 * Ties the life and assignment of a child control to the collection item that holds it. The
 * collection's owner, when it is a component, decides both whether the item may delete its control
 * and which control it refuses to hold. Assignment copies the pointer, so two items can then refer
 * to one control.
 */
#include "controls/TMyControlItem.h"

#include "platform/vcl/TControl.h"

namespace Vcl::Morvctrls {

TMyControlItem::~TMyControlItem()
{
    TComponent* owner = GetCollectionOwner();
    // While the owner loads or the collection is inside an update, the control outlives its item.
    if (!FControl || !owner || owner->ComponentState().Contains(csLoading) || Collection()->UpdateCount() > 0)
        return;
    TControl* control = FControl;
    FControl = nullptr;
    control->SetParent(nullptr);
    delete control;
}

void TMyControlItem::SetControl(TControl* Value)
{
    if (Value == FControl || static_cast<const TComponent*>(Value) == GetCollectionOwner())
        return;
    FControl = Value;
    Changed(false);
}

TComponent* TMyControlItem::GetCollectionOwner() const
{
    return Collection() ? dynamic_cast<TComponent*>(Collection()->Owner()) : nullptr;
}

void TMyControlItem::AssignTo(TPersistent* Dest)
{
    auto* item = dynamic_cast<TMyControlItem*>(Dest);
    if (!item) {
        TCollectionItem::AssignTo(Dest);
        return;
    }
    if (item->FControl != FControl) {
        item->FControl = FControl;
        item->Changed(false);
    }
}

void TMyGridControlItem::AssignTo(TPersistent* Dest)
{
    auto* item = dynamic_cast<TMyGridControlItem*>(Dest);
    if (!item) {
        TMyControlItem::AssignTo(Dest);
        return;
    }
    item->SetControl(Control());
    item->FColumn = FColumn;
    item->FRow = FRow;
    item->Changed(false);
}

} // namespace Vcl::Morvctrls
