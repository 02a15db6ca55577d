/*
 * Draws a ring of strokes and turns it with a timer. Each tick advances FTurn and asks for a
 * repaint, and Paint works the picture out from FTurn, FPosition and the enabled state. Enabled,
 * four lit segments run round the ring whatever the position; disabled, the ring stands still and
 * lights the first FPosition segments.
 */
#include "platform/vcl/TCircularProgress.h"

#include "platform/vcl/GraphicsColor.h"

#include <QPainter>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>
#include <numbers>

TCircularProgress::TCircularProgress(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetParentColor(true);
    resize(48, 48);
    // Twelve steps of 100 ms make a turn of about 1.2 seconds.
    FTimerId = startTimer(100);
}

void TCircularProgress::SetPosition(int Value)
{
    FPosition = std::clamp(Value, 0, SegmentCount);
    Invalidate();
}

void TCircularProgress::timerEvent(QTimerEvent* Event)
{
    if (Event->timerId() != FTimerId || !Enabled() || !isVisible())
        return;
    FTurn = (FTurn + 1) % SegmentCount;
    Invalidate();
}

void TCircularProgress::Paint()
{
    QPainter* painter = Canvas()->Handle();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    const double radius = std::min(box.width(), box.height()) / 2;
    const QPointF centre = box.center();
    for (int i = 0; i < SegmentCount; ++i) {
        // With FTurn 10, segment 1 gives (1 - 10 + 12) % 12 = 3, the last lit step; adding
        // SegmentCount keeps the remainder from being negative.
        const int step = Enabled() ? (i - FTurn + SegmentCount) % SegmentCount : i;
        const bool on = step < (Enabled() ? SegmentCount / 3 : FPosition);
        const double angle = 2 * std::numbers::pi * i / SegmentCount - std::numbers::pi / 2;
        const QPointF direction(std::cos(angle), std::sin(angle));
        painter->setPen(
            QPen(on ? QColor(0x1E, 0x90, 0x3C) : QColor(0xC8, 0xC8, 0xC8), radius / 4, Qt::SolidLine, Qt::RoundCap));
        painter->drawLine(centre + direction * radius * 0.55, centre + direction * radius * 0.9);
    }
}
