/*
 * Reads and moves the pointer through QCursor, in screen coordinates.
 */
#include "platform/vcl/TMouse.h"

#include <QCursor>

QPoint Mouse::CursorPos()
{
    return QCursor::pos();
}

void Mouse::SetCursorPos(const QPoint& Position)
{
    QCursor::setPos(Position);
}
