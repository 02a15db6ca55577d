/*
 * Maps library cursors to Qt shapes in one switch; crDefault, crArrow and numbers without a case
 * give the arrow.
 */
#include "platform/vcl/TCursor.h"

QCursor CursorShape(TCursor Cursor)
{
    switch (Cursor) {
    case crIBeam:
        return Qt::IBeamCursor;
    case crHSplit:
        return Qt::SplitHCursor;
    case crVSplit:
        return Qt::SplitVCursor;
    case crHandPoint:
        return Qt::PointingHandCursor;
    case crHelp:
        return Qt::WhatsThisCursor;
    default:
        return Qt::ArrowCursor;
    }
}
