#include "platform/vcl/TCanvas.h"

#include "platform/vcl/EInvalidOperation.h"
#include "platform/vcl/GraphicsColor.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

QRect ToQRect(int Left, int Top, int Right, int Bottom)
{
    return QRect(Left, Top, Right - Left, Bottom - Top);
}

// The pixels of a one-pixel line from From towards To, To left out, stepping
// along the longer axis.
QPolygon LinePixels(const TPoint& From, const TPoint& To)
{
    const int dx = std::abs(To.X - From.X), dy = std::abs(To.Y - From.Y);
    const int sx = To.X < From.X ? -1 : 1, sy = To.Y < From.Y ? -1 : 1;
    QPolygon pixels;
    int x = From.X, y = From.Y;
    int error = dx - dy;
    while (x != To.X || y != To.Y) {
        pixels << QPoint(x, y);
        const int twice = 2 * error;
        if (twice > -dy) {
            error -= dy;
            x += sx;
        }
        if (twice < dx) {
            error += dx;
            y += sy;
        }
    }
    return pixels;
}

} // namespace

TCanvas::TCanvas()
    : pen_(std::make_unique<TPen>())
    , brush_(std::make_unique<TBrush>())
    , font_(std::make_unique<TFont>())
{
}

TCanvas::~TCanvas() = default;

void TCanvas::Lock()
{
    lock_.lock();
    ++lockCount_;
}

void TCanvas::Unlock()
{
    --lockCount_;
    lock_.unlock();
}

bool TCanvas::TryLock()
{
    if (!lock_.try_lock())
        return false;
    ++lockCount_;
    return true;
}

QPainter& TCanvas::Painter() const
{
    if (!painter_)
        throw EInvalidOperation(QStringLiteral("Canvas does not allow drawing"));
    return *painter_;
}

void TCanvas::LineTo(int X, int Y)
{
    QPainter& painter = Painter();
    const TPoint from = std::exchange(penPos_, TPoint{ X, Y });
    if (from == penPos_ || pen_->Style() == psClear)
        return;
    painter.setPen(pen_->ToQPen());
    if (pen_->Width() > 1)
        painter.drawLine(from.X, from.Y, X, Y);
    else
        painter.drawPoints(LinePixels(from, penPos_));
}

void TCanvas::FillRect(const TRect& Rect)
{
    QPainter& painter = Painter();
    if (Rect.IsEmpty() || brush_->Style() == bsClear)
        return;
    painter.fillRect(ToQRect(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom), brush_->ToQBrush());
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2)
{
    QPainter& painter = Painter();
    const int left = std::min(X1, X2), right = std::max(X1, X2);
    const int top = std::min(Y1, Y2), bottom = std::max(Y1, Y2);
    if (right - left < 1 || bottom - top < 1)
        return;
    const QBrush brush = brush_->ToQBrush();
    const auto fill = [&painter, &brush](const QRect& area) {
        if (brush.style() != Qt::NoBrush)
            painter.fillRect(area, brush);
    };
    // Without a pen the filled area is one pixel smaller both ways.
    if (pen_->Style() == psClear) {
        fill(ToQRect(left, top, right - 1, bottom - 1));
        return;
    }
    if (pen_->Width() > 1) {
        painter.setPen(pen_->ToQPen());
        painter.setBrush(brush);
        painter.drawRect(ToQRect(left, top, right - 1, bottom - 1));
        return;
    }
    const QColor penColor = GraphicsColor::ToQColor(pen_->Color());
    if (right - left <= 2 || bottom - top <= 2) {
        // The outline covers the whole rectangle.
        painter.fillRect(ToQRect(left, top, right, bottom), penColor);
        return;
    }
    fill(ToQRect(left + 1, top + 1, right - 1, bottom - 1));
    painter.setPen(pen_->ToQPen());
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(ToQRect(left, top, right - 1, bottom - 1));
}

void TCanvas::DrawFocusRect(const TRect& Rect)
{
    QPainter& painter = Painter();
    if (Rect.IsEmpty())
        return;
    QPolygon dots;
    const auto dot = [&dots](int x, int y) {
        if (((x + y) & 1) == 0)
            dots << QPoint(x, y);
    };
    for (int x = Rect.Left; x < Rect.Right; ++x) {
        dot(x, Rect.Top);
        if (Rect.Bottom - 1 > Rect.Top)
            dot(x, Rect.Bottom - 1);
    }
    for (int y = Rect.Top + 1; y < Rect.Bottom - 1; ++y) {
        dot(Rect.Left, y);
        if (Rect.Right - 1 > Rect.Left)
            dot(Rect.Right - 1, y);
    }
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 0));
    painter.drawPoints(dots);
    painter.restore();
}

void TCanvas::DrawText(QPainter& Painter, int X, int Y, const QString& Text) const
{
    const QFont& font = font_->ToQFont();
    Painter.setFont(font);
    Painter.setPen(GraphicsColor::ToQColor(font_->Color()));
    Painter.setLayoutDirection((textFlags_ & ETO_RTLREADING) ? Qt::RightToLeft : Qt::LeftToRight);
    Painter.drawText(X, Y + QFontMetrics(font).ascent(), Text);
}

void TCanvas::TextOut(int X, int Y, const QString& Text)
{
    QPainter& painter = Painter();
    const TSize extent = TextExtent(Text);
    if (brush_->Style() == bsSolid)
        painter.fillRect(QRect(X, Y, extent.cx, extent.cy), GraphicsColor::ToQColor(brush_->Color()));
    DrawText(painter, X, Y, Text);
    penPos_ = { X + extent.cx, Y };
}

void TCanvas::TextRect(const TRect& Rect, int X, int Y, const QString& Text)
{
    QPainter& painter = Painter();
    if (Rect.IsEmpty())
        return;
    const QRect box = ToQRect(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    if (brush_->Style() == bsSolid)
        painter.fillRect(box, GraphicsColor::ToQColor(brush_->Color()));
    DrawText(painter, X, Y, Text);
    painter.restore();
}

TSize TCanvas::TextExtent(const QString& Text) const
{
    const QFontMetrics metrics(font_->ToQFont());
    return { metrics.horizontalAdvance(Text), metrics.height() };
}

TRect TCanvas::ClipRect() const
{
    const QPainter& painter = Painter();
    const QPaintDevice* device = painter.device();
    QRect area = painter.transform().inverted().mapRect(QRect(0, 0, device->width(), device->height()));
    if (painter.hasClipping())
        area &= painter.clipBoundingRect().toAlignedRect();
    return { area.left(), area.top(), area.left() + area.width(), area.top() + area.height() };
}
