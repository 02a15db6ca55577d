#pragma once
#include "platform/vcl/TPersistent.h"

#include <memory>
#include <vector>

class TCollection;

// An item of a collection; it reports its changes to the collection.
class TCollectionItem : public TPersistent {
public:
    explicit TCollectionItem(TCollection* ACollection) : FCollection(ACollection) {}
    ~TCollectionItem() override = default;

    TCollection* Collection() const { return FCollection; }
    int Index() const;

protected:
    // Tells the collection that this item (or, with AllItems, every item)
    // changed.
    void Changed(bool AllItems);

private:
    TCollection* FCollection;
};

// Items in order, owned by the collection. Changes are reported through
// Update unless an update is under way.
class TCollection : public TPersistent {
public:
    explicit TCollection(TObject* AOwner) : FOwner(AOwner) {}
    ~TCollection() override;

    TObject* Owner() const { return FOwner; }
    int Count() const { return static_cast<int>(FItems.size()); }
    TCollectionItem* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }
    int IndexOf(const TCollectionItem* Item) const;
    void Delete(int Index);
    void Clear();
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // Reports a change of Item, or of every item when Item is null.
    void Changed(TCollectionItem* Item);

protected:
    TCollectionItem* Insert(std::unique_ptr<TCollectionItem> Item);
    virtual void Update(TCollectionItem*) {}
    // The item at Index is about to be deleted.
    virtual void Deleting(int) {}

private:
    TObject* FOwner;
    std::vector<std::unique_ptr<TCollectionItem>> FItems;
    int FUpdateCount = 0;
};
