#pragma once
#include "platform/vcl/TListColumn.h"

class TListView;

// The columns of a report list view; a change rewrites the header items.
class TListColumns : public TCollection {
public:
    explicit TListColumns(TListView* AOwner);
    ~TListColumns() override;

    TListView* Owner() const { return FOwner; }
    TListColumn* Items(int Index) const { return static_cast<TListColumn*>(TCollection::Items(Index)); }
    TListColumn* Add() { return static_cast<TListColumn*>(Insert(NewItem())); }

protected:
    // The item class of the collection.
    virtual std::unique_ptr<TListColumn> NewItem() { return std::make_unique<TListColumn>(this); }
    void Update(TCollectionItem* Item) override;

private:
    TListView* FOwner;
};
