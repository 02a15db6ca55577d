/*
 * Passes a change of any column to the list view, which rewrites all of them.
 */
#include "platform/vcl/TListColumns.h"

#include "platform/vcl/TListView.h"

TListColumns::TListColumns(TListView* AOwner) : TCollection(AOwner), FOwner(AOwner)
{
}

TListColumns::~TListColumns() = default;

void TListColumns::Update(TCollectionItem*)
{
    FOwner->UpdateColumns();
}
