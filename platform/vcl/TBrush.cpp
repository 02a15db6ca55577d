/*
 * Turns the stored colour and style into a Qt brush; the clear style, like a value outside the
 * enum, gives a brush that paints nothing.
 */
#include "platform/vcl/TBrush.h"

#include "platform/vcl/GraphicsColor.h"

QBrush TBrush::ToQBrush() const
{
    const QColor color = GraphicsColor::ToQColor(color_);
    switch (style_) {
    case bsSolid:
        return QBrush(color, Qt::SolidPattern);
    case bsBDiagonal:
        return QBrush(color, Qt::BDiagPattern);
    case bsFDiagonal:
        return QBrush(color, Qt::FDiagPattern);
    case bsDiagCross:
        return QBrush(color, Qt::DiagCrossPattern);
    case bsClear:
        break;
    }
    return QBrush(Qt::NoBrush);
}
