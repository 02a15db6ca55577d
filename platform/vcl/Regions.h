#pragma once
#include "platform/vcl/TRect.h"

#include <QRegion>

class QPainter;

// Regions stand in for region handles; these name their kinds as the
// system's region calls report them.
namespace Regions {

constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

// How a clip region combines with the current clip.
enum TClipMode { RGN_AND, RGN_DIFF, RGN_COPY };

inline int RegionType(const QRegion& Region)
{
    return Region.isEmpty() ? NULLREGION : Region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

inline QRegion FromRect(const TRect& R)
{
    return R.IsEmpty() ? QRegion() : QRegion(R.Left, R.Top, R.Width(), R.Height());
}

inline TRect ToRect(const QRect& R)
{
    return { R.left(), R.top(), R.left() + R.width(), R.top() + R.height() };
}

// The painter's clip in its logical coordinates; the whole device when it
// has none.
QRegion ClipRegion(const QPainter& Painter);
// Combines Region (logical coordinates) with the painter's clip; returns the
// kind of the clip that results.
int SelectClipRgn(QPainter& Painter, const QRegion& Region, TClipMode Mode);

} // namespace Regions
