// Pictures and anti-aliased shapes on the canvas.
#include "platform/vcl/TCanvas.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>

// Source is measured in the picture's own pixels and scaled to fill Dest. The smoothing hint and
// blend mode are undone by the restore, so they don't reach later drawing.
void TCanvas::StretchDraw(const TRect& Dest, const QImage& Picture, const QRect& Source)
{
    QPainter& painter = Painter();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(QRect(Dest.Left, Dest.Top, Dest.Width(), Dest.Height()), Picture, Source);
    painter.restore();
}

void TCanvas::FillPath(const QPainterPath& Path, unsigned ARGB)
{
    QPainter& painter = Painter();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The fill rule belongs to the path, so it is set on a copy; odd-even filling leaves an
    // outline inside another as a hole.
    QPainterPath path = Path;
    path.setFillRule(Qt::OddEvenFill);
    painter.fillPath(path, QColor::fromRgba(ARGB));
    painter.restore();
}
