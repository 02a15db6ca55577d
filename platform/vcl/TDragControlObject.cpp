/*
 * Picks the default drag cursor by acceptance alone, whatever the position.
 */
#include "platform/vcl/TDragControlObject.h"

Qt::CursorShape TDragControlObject::GetDragCursor(bool Accepted, int, int) const
{
    return Accepted ? Qt::DragMoveCursor : Qt::ForbiddenCursor;
}
