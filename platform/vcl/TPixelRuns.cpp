/*
 * Turns finished runs into rectangles; a run may go left or up, so its ends are sorted first.
 */
#include "platform/vcl/TPixelRuns.h"

#include <algorithm>

const std::vector<QRect>& TPixelRuns::Rects()
{
    if (open_)
        Close();
    return rects_;
}

void TPixelRuns::Close()
{
    rects_.emplace_back(QPoint(std::min(firstX_, lastX_), std::min(firstY_, lastY_)),
        QPoint(std::max(firstX_, lastX_), std::max(firstY_, lastY_)));
    open_ = false;
}
