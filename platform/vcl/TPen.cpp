/*
 * Builds the Qt pen at the first request and keeps it until a new colour, width or style drops it.
 * Broken styles leave the Qt pen solid; their pattern comes from DashRuns alone.
 */
#include "platform/vcl/TPen.h"

#include "platform/vcl/GraphicsColor.h"

const QPen& TPen::ToQPen() const
{
    if (qpen_)
        return *qpen_;
    QPen& pen = qpen_.emplace(GraphicsColor::ToQColor(color_));
    if (style_ == psClear)
        pen.setStyle(Qt::NoPen);
    else if (width_ <= 1) {
        // Width 0 is Qt's cosmetic pen, one pixel wide under any scaling.
        pen.setWidth(0);
        pen.setJoinStyle(Qt::MiterJoin);
    } else {
        pen.setWidth(width_);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    return pen;
}

std::span<const int> TPen::DashRuns() const
{
    static constexpr int dash[] = { 18, 6 }, dot[] = { 3, 3 }, dashDot[] = { 9, 6, 3, 6 };
    switch (style_) {
    case psDash:
        return dash;
    case psDot:
        return dot;
    case psDashDot:
        return dashDot;
    default:
        return {};
    }
}
