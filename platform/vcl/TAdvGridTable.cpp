/*
 * Routes clicks and cursor keys through Allowed, where the grid can refuse a new current cell, and
 * tells the grid which cell the pointer is over, or -1, -1 outside the cells. Grid rows count the
 * fixed rows; table rows do not.
 */
#include "platform/vcl/TAdvGridTable.h"

#include "platform/vcl/TAdvStringGrid.h"

#include <QMouseEvent>

TAdvGridTable::TAdvGridTable(TAdvStringGrid& Grid) : FGrid(Grid)
{
    // Without tracking, Qt sends move events only while a button is held.
    setMouseTracking(true);
}

bool TAdvGridTable::Allowed(const QModelIndex& Index)
{
    // No cell, or the current one again, is no change to ask about.
    if (!Index.isValid() || Index == currentIndex())
        return true;
    return FGrid.AllowCellChange(Index.column(), Index.row() + FGrid.FixedRows());
}

void TAdvGridTable::mousePressEvent(QMouseEvent* Event)
{
    if (!Allowed(indexAt(Event->position().toPoint()))) {
        Event->accept();
        return;
    }
    QTableWidget::mousePressEvent(Event);
}

QModelIndex TAdvGridTable::moveCursor(CursorAction Action, Qt::KeyboardModifiers Modifiers)
{
    const QModelIndex next = QTableWidget::moveCursor(Action, Modifiers);
    // A refused move answers with the current cell, so the cursor stays put.
    return Allowed(next) ? next : currentIndex();
}

void TAdvGridTable::mouseMoveEvent(QMouseEvent* Event)
{
    const QModelIndex index = indexAt(Event->position().toPoint());
    FGrid.CellCursor(index.isValid() ? index.column() : -1, index.isValid() ? index.row() + FGrid.FixedRows() : -1);
    QTableWidget::mouseMoveEvent(Event);
}
