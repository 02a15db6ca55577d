#pragma once
#include "controls/TMyListColumns.h"
#include "platform/vcl/TListView.h"
#include "platform/vcl/TSet.h"

#include <QRect>

namespace Vcl::Morvctrls {

// Bit n is bit n of the header's window style.
enum TColumnHeaderStyleBit {
    chsUnknown0,
    chsButtons,
    chsHotTrack,
    chsHidden,
    chsUnknown4,
    chsUnknown5,
    chsDragDrop,
    chsFullDrag,
    chsFilerBar,
    chsFlat,
    chsCheckboxes,
    chsNoSizing,
    chsOverflow
};
using TColumnHeaderStyles = TSet<TColumnHeaderStyleBit, std::uint16_t>;

using TLVMyColumnClickEvent = TClosure<void(TObject* Sender, TMyListColumn* Column)>;
using TLVMyColumnRClickEvent = TClosure<void(TObject* Sender, TMyListColumn* Column, QPoint Point)>;
using TLVMyColumnRectEvent = TClosure<void(TObject* Sender, TMyListColumn* Column, const QRect& Rect)>;

// A report list view whose header shows sort arrows, split buttons, check
// boxes and fixed-width columns, takes the header styles it is given, and
// reports double clicks, check-box clicks and split-button clicks on it.
class TMyListView : public TListView {
    Q_OBJECT
public:
    explicit TMyListView(TComponent* AOwner);
    ~TMyListView() override;

    // Buttons, drag and drop, full drag and check boxes.
    static constexpr std::uint16_t DefaultColumnStyles = 1218;

    TMyListColumns* Columns() const { return static_cast<TMyListColumns*>(TListView::Columns()); }
    TColumnHeaderStyles ColumnStyles() const { return FColumnStyles; }
    void SetColumnStyles(TColumnHeaderStyles Value);

    TLVMyColumnClickEvent OnColumnClick;
    TLVMyColumnRClickEvent OnColumnRightClick;
    TLVMyColumnClickEvent OnColumnDblClick;
    TLVMyColumnClickEvent OnColumnStateIconClick;
    TLVMyColumnRectEvent OnColumnSplitClick;

protected:
    virtual void DoOnColumnChange(TMyListColumn*) {}
    virtual void DoOnColumnDblClick(TMyListColumn* Column);
    virtual void DoOnColumnStateIconClick(TMyListColumn* Column);
    virtual void DoOnColumnSplitButtonClick(TMyListColumn* Column, const QRect& Rect);
    void HeaderNotify(THeaderNotification& Notification) override;

private:
    void UpdateColumnStyles();
    void NotifyOnColumnChange(THeaderNotification& Notification);
    TMyListColumn* ColumnAt(int Item) const;
    void ColumnClick(TObject* Sender, TListColumn* Column);
    void ColumnRightClick(TObject* Sender, TListColumn* Column, QPoint Point);

    TColumnHeaderStyles FColumnStyles;
};

} // namespace Vcl::Morvctrls
