/*
 * Paints header sections with check boxes, split buttons and sort arrows, and reports presses on
 * them through OnNotify. What a section shows comes from its entry in FFormats together with the
 * header-wide FStyle. Presses on a check box or split button end in a notification; other presses
 * go on to QHeaderView for clicking, moving and resizing. The painted parts and the rectangles
 * used to test presses are computed separately and must stay alike.
 */
#include "platform/vcl/TListViewHeader.h"

#include "platform/vcl/HeaderControlFlags.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

TListViewHeader::TListViewHeader(QWidget* Parent) : QHeaderView(Qt::Horizontal, Parent)
{
    setSortIndicatorShown(false);
    setHighlightSections(false);
}

void TListViewHeader::SetStyle(std::uint32_t Value)
{
    FStyle = Value;
    setSectionsClickable(Value & HDS_BUTTONS);
    setSectionsMovable(Value & HDS_DRAGDROP);
    setHidden(Value & HDS_HIDDEN);
    // HDS_NOSIZING decides the resize mode of the sections, so the formats are applied again; this
    // also sends a changing notification for each item.
    for (int item = 0; item < count(); ++item)
        SetItemFormat(item, ItemFormat(item));
    viewport()->update();
}

std::uint32_t TListViewHeader::ItemFormat(int Item) const
{
    // An item whose format was never set has format 0.
    return Item >= 0 && Item < static_cast<int>(FFormats.size()) ? FFormats[static_cast<size_t>(Item)] : 0;
}

void TListViewHeader::SetItemFormat(int Item, std::uint32_t Format)
{
    if (Item < 0)
        return;
    // Grows the list up to Item, with 0 for the items skipped.
    if (Item >= static_cast<int>(FFormats.size()))
        FFormats.resize(static_cast<size_t>(Item) + 1, 0);
    // Sent before the store with the address of Format, so a value changed through it is the one
    // kept.
    THeaderNotification changing{ HDN_ITEMCHANGINGW, Item, &Format, {} };
    if (OnNotify)
        OnNotify(changing);
    FFormats[static_cast<size_t>(Item)] = Format;
    // A format may be set ahead of its section; the resize mode cannot, as it needs an existing
    // section.
    if (Item < count()) {
        const bool fixed = (Format & HDF_FIXEDWIDTH) || (FStyle & HDS_NOSIZING);
        setSectionResizeMode(Item, fixed ? QHeaderView::Fixed : QHeaderView::Interactive);
    }
    viewport()->update();
}

QRect TListViewHeader::SectionRect(int Item) const
{
    // In viewport coordinates, so it moves as the header scrolls, and matches the mouse positions
    // tested against it.
    return QRect(sectionViewportPosition(Item), 0, sectionSize(Item), height());
}

QRect TListViewHeader::CheckBoxRect(int Item) const
{
    const QRect section = SectionRect(Item);
    return QRect(section.left() + 4, section.top() + (section.height() - CheckSide) / 2, CheckSide, CheckSide);
}

QRect TListViewHeader::DropDownRect(int Item) const
{
    const QRect section = SectionRect(Item);
    // QRect's right() is the last pixel inside, so 1 is added to get the edge: a section at 100
    // that is 50 wide has right() 149 and edge 150.
    return QRect(section.right() + 1 - SplitWidth, section.top(), SplitWidth, section.height());
}

void TListViewHeader::paintSection(QPainter* Painter, const QRect& Rect, int Item) const
{
    const std::uint32_t format = ItemFormat(Item);
    // The box needs both the item's flag and the header's style.
    const bool check = (format & HDF_CHECKBOX) && (FStyle & HDS_CHECKBOXES);
    const bool split = format & HDF_SPLITBUTTON;
    QStyleOptionHeader header;
    initStyleOption(&header);
    header.rect = Rect;
    header.section = Item;
    header.text = model() ? model()->headerData(Item, orientation()).toString() : QString();
    header.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    // Draws the section without its text, which follows at the end in the space the other parts
    // leave.
    style()->drawControl(QStyle::CE_HeaderSection, &header, Painter, this);
    // The space for the text, cut down by each part drawn below. The order matters: the sort arrow
    // stands left of the split button because the button has already moved the right end.
    QRect label = Rect.adjusted(4, 0, -4, 0);
    if (check) {
        QStyleOptionButton box;
        box.initFrom(this);
        // The same place as CheckBoxRect, taken from the rectangle being painted.
        box.rect = QRect(Rect.left() + 4, Rect.top() + (Rect.height() - CheckSide) / 2, CheckSide, CheckSide);
        box.state |= (format & HDF_CHECKED) ? QStyle::State_On : QStyle::State_Off;
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, Painter, this);
        label.setLeft(box.rect.right() + 5);
    }
    if (split) {
        const QRect button(Rect.right() + 1 - SplitWidth, Rect.top(), SplitWidth, Rect.height());
        Painter->setPen(palette().color(QPalette::Mid));
        Painter->drawLine(button.topLeft() + QPoint(0, 3), button.bottomLeft() - QPoint(0, 3));
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = button.adjusted(3, 0, -3, 0);
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, Painter, this);
        label.setRight(button.left() - 2);
    }
    if (format & (HDF_SORTUP | HDF_SORTDOWN)) {
        QStyleOption arrow;
        arrow.initFrom(this);
        // In a section from 0 to 99 without a split button the label ends at 95, so the arrow
        // takes 85 to 94 and the text then ends at 83. With both sort flags set, the up arrow
        // wins.
        arrow.rect = QRect(label.right() - 10, Rect.top(), 10, Rect.height());
        style()->drawPrimitive(format & HDF_SORTUP ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
            &arrow, Painter, this);
        label.setRight(arrow.rect.left() - 2);
    }
    Painter->setPen(palette().color(QPalette::ButtonText));
    Painter->drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
        fontMetrics().elidedText(header.text, Qt::ElideRight, label.width()));
}

void TListViewHeader::Notify(int Code, int Item, const QRect& Rect)
{
    // Carries no format, so a handler must look at the code before it uses that pointer.
    THeaderNotification notification{ Code, Item, nullptr, Rect };
    if (OnNotify)
        OnNotify(notification);
}

void TListViewHeader::mousePressEvent(QMouseEvent* Event)
{
    const QPoint at = Event->position().toPoint();
    const int item = logicalIndexAt(at);
    if (Event->button() == Qt::LeftButton && item >= 0) {
        const std::uint32_t format = ItemFormat(item);
        // Reports the press without changing HDF_CHECKED; the box looks different once a new
        // format is set. Returning here keeps QHeaderView from starting a click, move or resize.
        if ((format & HDF_CHECKBOX) && (FStyle & HDS_CHECKBOXES) && CheckBoxRect(item).contains(at)) {
            Notify(HDN_ITEMSTATEICONCLICK, item);
            return;
        }
        if ((format & HDF_SPLITBUTTON) && DropDownRect(item).contains(at)) {
            // The rectangle tells the handler where the button is, in viewport coordinates.
            Notify(HDN_DROPDOWN, item, DropDownRect(item));
            return;
        }
    }
    QHeaderView::mousePressEvent(Event);
}

void TListViewHeader::mouseDoubleClickEvent(QMouseEvent* Event)
{
    const int item = logicalIndexAt(Event->position().toPoint());
    if (Event->button() == Qt::LeftButton && item >= 0)
        Notify(HDN_ITEMDBLCLICKW, item);
    QHeaderView::mouseDoubleClickEvent(Event);
}
