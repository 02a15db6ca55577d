/*
 * Forwards the view's questions about a cell to the grid: how to align it, which hint to show and
 * whether the user may edit it. Table rows leave out the fixed rows while the grid counts them, so
 * each call adds FixedRows(): with one fixed row, table row 0 is grid row 1.
 */
#include "platform/vcl/TAdvGridDelegate.h"

#include "platform/vcl/TAdvStringGrid.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

TAdvGridDelegate::TAdvGridDelegate(TAdvStringGrid& Grid) : QStyledItemDelegate(&Grid), FGrid(Grid)
{
}

void TAdvGridDelegate::initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const
{
    QStyledItemDelegate::initStyleOption(Option, Index);
    // Must follow the base call, which can set the alignment from the model's data.
    Option->displayAlignment = FGrid.CellAlignment(Index.column(), Index.row() + FGrid.FixedRows());
}

bool TAdvGridDelegate::helpEvent(QHelpEvent* Event, QAbstractItemView* View, const QStyleOptionViewItem&,
    const QModelIndex& Index)
{
    if (!Event || Event->type() != QEvent::ToolTip || !Index.isValid())
        return false;
    const QString hint = FGrid.CellHint(Index.column(), Index.row() + FGrid.FixedRows());
    // Without a hint, the tip of the cell visited before must not stay on screen.
    if (hint.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(Event->globalPos(), hint, View);
    return true;
}

bool TAdvGridDelegate::editorEvent(QEvent* Event, QAbstractItemModel* Model, const QStyleOptionViewItem& Option,
    const QModelIndex& Index)
{
    const bool edits = Event->type() == QEvent::MouseButtonRelease || Event->type() == QEvent::KeyPress
        || Event->type() == QEvent::MouseButtonDblClick;
    // Returning true reports the event as handled, so the base class does not toggle the check
    // box.
    if (edits && Index.isValid() && !FGrid.CanEditCell(Index.column(), Index.row() + FGrid.FixedRows()))
        return true;
    return QStyledItemDelegate::editorEvent(Event, Model, Option, Index);
}
