/*
 * Keeps an ordered list of owned items and funnels their changes into Update. A change of one item
 * names it, while insertions, removals and the end of an update pass null for the whole list. What
 * changes during an update is not recorded.
 */
#include "platform/vcl/TCollection.h"

#include <algorithm>

int TCollectionItem::Index() const
{
    return FCollection ? FCollection->IndexOf(this) : -1;
}

void TCollectionItem::Changed(bool AllItems)
{
    if (FCollection)
        FCollection->Changed(AllItems ? nullptr : this);
}

TCollection::~TCollection()
{
    // Items freed below may still report changes; a count above zero keeps Update from being
    // called during destruction.
    FUpdateCount = 1;
    FItems.clear();
}

int TCollection::IndexOf(const TCollectionItem* Item) const
{
    const auto at = std::find_if(FItems.begin(), FItems.end(), [Item](const auto& Each) { return Each.get() == Item; });
    return at == FItems.end() ? -1 : static_cast<int>(at - FItems.begin());
}

TCollectionItem* TCollection::Insert(std::unique_ptr<TCollectionItem> Item)
{
    FItems.push_back(std::move(Item));
    Changed(nullptr);
    return FItems.back().get();
}

void TCollection::Delete(int Index)
{
    Deleting(Index);
    FItems.erase(FItems.begin() + Index);
    Changed(nullptr);
}

void TCollection::Clear()
{
    if (FItems.empty())
        return;
    FItems.clear();
    Changed(nullptr);
}

void TCollection::EndUpdate()
{
    // With nested updates the outermost one reports; an unmatched call does nothing.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        Changed(nullptr);
}

void TCollection::Changed(TCollectionItem* Item)
{
    if (FUpdateCount == 0)
        Update(Item);
}
