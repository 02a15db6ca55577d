/*
 * Creates its columns as TMyListColumn in NewItem, on which the unchecked casts in Items and Add
 * rely.
 */
#pragma once
#include "controls/TMyListColumn.h"
#include "platform/vcl/TListColumns.h"

namespace Vcl::Morvctrls {

// The columns of a TMyListView, every one a TMyListColumn.
class TMyListColumns : public TListColumns {
public:
    using TListColumns::TListColumns;
    ~TMyListColumns() override;

    // The index is passed on as it is; no range check is added here.
    TMyListColumn* Items(int Index) const { return static_cast<TMyListColumn*>(TListColumns::Items(Index)); }
    TMyListColumn* Add() { return static_cast<TMyListColumn*>(TListColumns::Add()); }

protected:
    std::unique_ptr<TListColumn> NewItem() override { return std::make_unique<TMyListColumn>(this); }
};

} // namespace Vcl::Morvctrls
