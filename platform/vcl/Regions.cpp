/*
 * Combines regions with a painter's clip and reports the kind of clip that results.
 */
#include "platform/vcl/Regions.h"

#include <QPaintDevice>
#include <QPainter>

namespace Regions {

QRegion ClipRegion(const QPainter& Painter)
{
    if (Painter.hasClipping())
        return Painter.clipRegion();
    const QPaintDevice* device = Painter.device();
    // The device's size is in device coordinates, so the inverse transform takes it to logical
    // ones.
    return QRegion(Painter.transform().inverted().mapRect(QRect(0, 0, device->width(), device->height())));
}

int SelectClipRgn(QPainter& Painter, const QRegion& Region, TClipMode Mode)
{
    switch (Mode) {
    case RGN_AND:
        Painter.setClipRegion(Region, Qt::IntersectClip);
        break;
    case RGN_DIFF:
        // Qt has no subtracting clip operation, so the difference is worked out first and then
        // replaces the clip.
        Painter.setClipRegion(ClipRegion(Painter) - Region, Qt::ReplaceClip);
        break;
    case RGN_COPY:
        Painter.setClipRegion(Region, Qt::ReplaceClip);
        break;
    }
    return RegionType(Painter.clipRegion());
}

} // namespace Regions
