/*
 * Converts between a control's bounds and its layout room: with margins of 3, edges 10 and 50
 * become 7 and 53, and back.
 */
#include "platform/vcl/TMargins.h"

TRect TMargins::ControlBounds(const TRect& Bounds, bool UseMargins) const
{
    if (!UseMargins)
        return Bounds;
    return { Bounds.Left - Left(), Bounds.Top - Top(), Bounds.Right + Right(), Bounds.Bottom + Bottom() };
}

TRect TMargins::ControlInside(const TRect& R, bool UseMargins) const
{
    if (!UseMargins)
        return R;
    return { R.Left + Left(), R.Top + Top(), R.Right - Right(), R.Bottom - Bottom() };
}
