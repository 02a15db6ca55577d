#include "platform/vcl/TPen.h"

#include "platform/vcl/GraphicsColor.h"

QPen TPen::ToQPen() const
{
    if (style_ == psClear)
        return QPen(Qt::NoPen);
    QPen pen(GraphicsColor::ToQColor(color_));
    if (width_ <= 1) {
        pen.setWidth(0);
        pen.setJoinStyle(Qt::MiterJoin);
    } else {
        pen.setWidth(width_);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    return pen;
}

std::vector<int> TPen::DashRuns() const
{
    switch (style_) {
    case psDash:
        return { 18, 6 };
    case psDot:
        return { 3, 3 };
    case psDashDot:
        return { 9, 6, 3, 6 };
    default:
        return {};
    }
}
