#pragma once
#include "platform/vcl/TCollection.h"

class TControl;
class TComponent;

namespace Vcl::Morvctrls {

// A collection item that holds one child control of the collection's owner;
// the control goes with the item unless the owner is being loaded.
class TMyControlItem : public TCollectionItem {
public:
    explicit TMyControlItem(TCollection* ACollection) : TCollectionItem(ACollection) {}
    ~TMyControlItem() override;

    TControl* Control() const { return FControl; }
    void SetControl(TControl* Value);
    TComponent* GetCollectionOwner() const;

protected:
    void AssignTo(TPersistent* Dest) override;

private:
    TControl* FControl = nullptr;
};

// A control item with a grid cell and spans.
class TMyGridControlItem : public TMyControlItem {
public:
    using TMyControlItem::TMyControlItem;

    int Column() const { return FColumn; }
    int Row() const { return FRow; }
    int ColumnSpan() const { return FColumnSpan; }
    int RowSpan() const { return FRowSpan; }
    bool GetPushed() const { return FPushed != 0; }

protected:
    void AssignTo(TPersistent* Dest) override;

private:
    int FColumn = 0;
    int FRow = 0;
    int FColumnSpan = 1;
    int FRowSpan = 1;
    int FPushed = 0;
};

} // namespace Vcl::Morvctrls
