/*
 * Writes each column's sort arrow, split button, check box and fixed width into the header, and
 * turns header notifications into events that carry a TMyListColumn. The constructor installs the
 * column collection first, since the downcasts depend on its item type, then the header styles and
 * the two click forwarders. HeaderNotify acts before the inherited handler does: a pending item
 * change gets its format rewritten from the column, and clicks go through the DoOn methods to the
 * handlers.
 */
#include "controls/TMyListView.h"

#include "platform/vcl/HeaderControlFlags.h"
#include "platform/vcl/TListViewHeader.h"

namespace Vcl::Morvctrls {

namespace {
constexpr std::uint32_t ColumnFormatBits
    = HDF_CHECKBOX | HDF_CHECKED | HDF_FIXEDWIDTH | HDF_SORTDOWN | HDF_SORTUP | HDF_SPLITBUTTON;
}

TMyListView::TMyListView(TComponent* AOwner) : TListView(AOwner)
{
    SetColumnCollection(std::make_unique<TMyListColumns>(this));
    FColumnStyles = TColumnHeaderStyles::FromBits(DefaultColumnStyles);
    UpdateColumnStyles();
    // The inherited events pass a plain TListColumn, so they are hooked to forwarders that raise
    // the events of the same name in this class.
    TListView::OnColumnClick = TLVColumnClickEvent(this, &TMyListView::ColumnClick);
    TListView::OnColumnRightClick = TLVColumnRClickEvent(this, &TMyListView::ColumnRightClick);
}

TMyListView::~TMyListView()
{
    OnColumnDblClick = nullptr;
    OnColumnStateIconClick = nullptr;
    OnColumnSplitClick = nullptr;
}

void TMyListView::SetColumnStyles(TColumnHeaderStyles Value)
{
    FColumnStyles = Value;
    UpdateColumnStyles();
}

void TMyListView::UpdateColumnStyles()
{
    const std::uint32_t style = Header()->Style();
    // The low 16 bits belong to the header control and are replaced whole; the upper half, the
    // general window styles, is kept. Equal styles cause no write.
    if ((style & 0xFFFF) != FColumnStyles.ToBits())
        Header()->SetStyle((style & 0xFFFF0000) | FColumnStyles.ToBits());
}

TMyListColumn* TMyListView::ColumnAt(int Item) const
{
    // Null for -1 and for an index at or past the count, so callers test the result.
    return Item >= 0 && Item < Columns()->Count() ? Columns()->Items(Item) : nullptr;
}

void TMyListView::HeaderNotify(THeaderNotification& Notification)
{
    switch (Notification.Code) {
    case HDN_ITEMCHANGINGW:
        NotifyOnColumnChange(Notification);
        break;
    case HDN_ITEMDBLCLICKW:
        if (TMyListColumn* column = ColumnAt(Notification.Item))
            DoOnColumnDblClick(column);
        break;
    case HDN_DROPDOWN:
        if (TMyListColumn* column = ColumnAt(Notification.Item); column && !Notification.DropDownRect.isEmpty())
            DoOnColumnSplitButtonClick(column, Notification.DropDownRect);
        break;
    case HDN_ITEMSTATEICONCLICK:
        if (TMyListColumn* column = ColumnAt(Notification.Item))
            DoOnColumnStateIconClick(column);
        break;
    default:
        break;
    }
    TListView::HeaderNotify(Notification);
}

void TMyListView::NotifyOnColumnChange(THeaderNotification& Notification)
{
    TMyListColumn* column = ColumnAt(Notification.Item);
    if (!column)
        return;
    if (Notification.Format) {
        // The bits that the column decides are cleared first and the others kept. A column going
        // from updUp to updDown thus loses the old arrow, and the check mark follows Checked()
        // whatever the header proposed.
        std::uint32_t format = *Notification.Format & ~ColumnFormatBits;
        if (column->MinWidth() == column->MaxWidth())
            format |= HDF_FIXEDWIDTH;
        if (column->SplitButton())
            format |= HDF_SPLITBUTTON;
        if (column->ShowCheckBox())
            format |= HDF_CHECKBOX;
        if (column->Checked())
            format |= HDF_CHECKED;
        if (column->SortDirection() == updUp)
            format |= HDF_SORTUP;
        else if (column->SortDirection() == updDown)
            format |= HDF_SORTDOWN;
        *Notification.Format = format;
    }
    // Runs also for a change that carries no format.
    DoOnColumnChange(column);
}

void TMyListView::DoOnColumnDblClick(TMyListColumn* Column)
{
    if (OnColumnDblClick)
        OnColumnDblClick(this, Column);
}

void TMyListView::DoOnColumnStateIconClick(TMyListColumn* Column)
{
    if (OnColumnStateIconClick)
        OnColumnStateIconClick(this, Column);
}

void TMyListView::DoOnColumnSplitButtonClick(TMyListColumn* Column, const QRect& Rect)
{
    if (OnColumnSplitClick)
        OnColumnSplitClick(this, Column, Rect);
}

void TMyListView::ColumnClick(TObject*, TListColumn* Column)
{
    if (OnColumnClick)
        OnColumnClick(this, static_cast<TMyListColumn*>(Column));
}

void TMyListView::ColumnRightClick(TObject*, TListColumn* Column, QPoint Point)
{
    if (OnColumnRightClick)
        OnColumnRightClick(this, static_cast<TMyListColumn*>(Column), Point);
}

} // namespace Vcl::Morvctrls
