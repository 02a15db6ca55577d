/*
 * Draws lines, figures and text on a borrowed QPainter, turning rectangles with an exclusive right
 * and bottom into Qt's conventions. Thin lines are worked out pixel by pixel into linePixels_ and
 * filled as rectangles, while wide pens go to Qt's own line drawing. Ellipse and RoundRect share
 * DrawFigure, and the text methods measure and draw with the same font. A painter has to be
 * attached before drawing, and the saved state count belongs to that painter alone.
 */
#include "platform/vcl/TCanvas.h"

#include "platform/vcl/DrawTextFlags.h"
#include "platform/vcl/EInvalidOperation.h"
#include "platform/vcl/GraphicsColor.h"
#include "platform/vcl/Regions.h"
#include "platform/vcl/TDrawTextLayout.h"
#include "platform/vcl/TTextWidths.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cstdlib>
#include <span>
#include <utility>

namespace {

QRect ToQRect(int Left, int Top, int Right, int Bottom)
{
    // QRect takes a width and a height, so Right and Bottom stay exclusive: 2 to 5 covers pixels
    // 2, 3 and 4.
    return QRect(Left, Top, Right - Left, Bottom - Top);
}

// Qt fills an XOR rectangle row by row and hands one of 96 rows or more to
// its worker threads; waking them costs many times the pixels of a
// one-pixel column (a crosshair), so such a column goes in pieces of fewer
// rows, filled on the drawing thread.
constexpr int XorPieceRows = 64;

// Appends the pixels of a one-pixel line from From towards To, To left out,
// stepping along the longer axis; a broken pen keeps those of its on runs,
// counted from the line's start.
void AppendLinePixels(const TPoint& From, const TPoint& To, std::span<const int> Runs, TPixelRuns& Pixels)
{
    const int dx = std::abs(To.X - From.X), dy = std::abs(To.Y - From.Y);
    const int sx = To.X < From.X ? -1 : 1, sy = To.Y < From.Y ? -1 : 1;
    int x = From.X, y = From.Y;
    // The error term decides when to step along each axis. From (0, 0) to (4, 2) it starts at 4 -
    // 2 = 2 and the loop visits (0, 0), (1, 0), (2, 1) and (3, 1), then stops on the end point
    // without adding it.
    int error = dx - dy;
    std::size_t run = 0;
    int left = Runs.empty() ? 0 : Runs[0];
    while (x != To.X || y != To.Y) {
        // Even entries of Runs are drawn and odd ones skipped: with runs 3, 1 three pixels are
        // added and the fourth is left out. The position advances either way.
        if (run % 2 == 0)
            Pixels.Add(x, y);
        // Each run has to be at least 1, since a run of 0 would count down past this test.
        if (!Runs.empty() && --left == 0) {
            run = (run + 1) % Runs.size();
            left = Runs[run];
        }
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
    // Lowered while the mutex is still held, so the count does not lag behind the next thread's
    // lock.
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
    // Fetched first, so a missing painter raises before the pen position has moved.
    QPainter& painter = Painter();
    // The pen moves even when nothing is drawn, as with a clear pen, so the next LineTo starts
    // from the right place.
    const TPoint from = std::exchange(penPos_, TPoint{ X, Y });
    if (from == penPos_ || pen_->Style() == psClear)
        return;
    const std::span<const int> runs = pen_->DashRuns();
    const bool xorMode = pen_->Mode() == pmXor;
    // The shortcut holds only where one canvas unit is one pixel and nothing is blended, dashed or
    // smoothed. The end point is left out by moving that side one pixel back: from (5, 3) to (2,
    // 3) the rectangle runs from x = 3 to x = 5.
    if (pen_->Width() == 1 && (from.X == X || from.Y == Y) && runs.empty() && !xorMode
        && !painter.testRenderHint(QPainter::Antialiasing) && painter.transform().type() <= QTransform::TxTranslate) {
        // A solid straight line covers the same pixels as the rectangle
        // from its start up to its end point.
        painter.fillRect(QRect(QPoint(std::min(from.X, X + (X < from.X)), std::min(from.Y, Y + (Y < from.Y))),
                             QPoint(std::max(from.X, X - (X > from.X)), std::max(from.Y, Y - (Y > from.Y)))),
            pen_->ToQPen().color());
        return;
    }
    // Here the end point is passed to Qt as it is; only thin lines go through the pixel list.
    if (pen_->Width() > 1) {
        DrawInPenMode(painter, [&] {
            painter.setPen(pen_->ToQPen());
            painter.drawLine(from.X, from.Y, X, Y);
        });
        return;
    }
    linePixels_.Clear();
    AppendLinePixels(from, penPos_, runs, linePixels_);
    DrawLinePixels(painter);
}

template <class Draw>
void TCanvas::DrawInPenMode(QPainter& Painter, Draw draw)
{
    // Only the pen, the brush and the mode change, and they go back after:
    // a state saved and restored for every line would cost more than the
    // line.
    const bool xorMode = pen_->Mode() == pmXor;
    const QPen previousPen = Painter.pen();
    const QBrush previousBrush = Painter.brush();
    const QPainter::CompositionMode previousMode = Painter.compositionMode();
    // With XOR, drawing the same pixels a second time brings back what was there.
    if (xorMode)
        Painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    draw();
    Painter.setPen(previousPen);
    Painter.setBrush(previousBrush);
    if (xorMode)
        Painter.setCompositionMode(previousMode);
}

void TCanvas::DrawLinePixels(QPainter& Painter)
{
    // Each straight run of the pixels is filled as the rectangle it covers:
    // far fewer calls than setting the pixels one by one, same pixels.
    const std::vector<QRect>& runs = linePixels_.Rects();
    DrawInPenMode(Painter, [&] {
        // Without a pen Qt fills exactly the rectangle's own pixels; an outline would make each
        // run one pixel larger.
        Painter.setPen(Qt::NoPen);
        Painter.setBrush(pen_->ToQPen().color());
        if (pen_->Mode() != pmXor) {
            Painter.drawRects(runs.data(), static_cast<int>(runs.size()));
            return;
        }
        // A column of 150 rows goes out as pieces of 64, 64 and 22. The pieces must not overlap,
        // because a pixel XORed twice would vanish.
        for (const QRect& run : runs)
            for (int top = run.top(); top <= run.bottom(); top += XorPieceRows)
                Painter.drawRect(QRect(run.left(), top, run.width(), std::min(XorPieceRows, run.bottom() - top + 1)));
    });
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
    // The corners may come in any order.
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
    // A wide pen is centred on the outline and reaches inwards and outwards, so Qt fills and
    // strokes in one call.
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
    // The inside is filled apart from the outline, so the gaps of a broken pen keep what was
    // there. For 0, 0, 10, 10 the fill covers pixels 1 to 8 and the outline lies on 0 and 9.
    fill(ToQRect(left + 1, top + 1, right - 1, bottom - 1));
    painter.setPen(pen_->ToQPen());
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(ToQRect(left, top, right - 1, bottom - 1));
}

void TCanvas::Polygon(const TPoint* Points, int Count)
{
    QPainter& painter = Painter();
    if (Count < 2)
        return;
    QPolygon polygon;
    for (int i = 0; i < Count; ++i)
        polygon << QPoint(Points[i].X, Points[i].Y);
    // Puts back the painter's pen and brush, which the next lines replace.
    painter.save();
    painter.setPen(pen_->Style() == psClear ? QPen(Qt::NoPen) : pen_->ToQPen());
    painter.setBrush(brush_->ToQBrush());
    painter.drawPolygon(polygon, Qt::OddEvenFill);
    painter.restore();
}

void TCanvas::Polyline(const TPoint* Points, int Count)
{
    if (Count < 1)
        return;
    MoveTo(Points[0].X, Points[0].Y);
    // LineTo already handles wide and clear pens and keeps the pen position up to date.
    if (pen_->Width() != 1 || pen_->Style() == psClear) {
        for (int i = 1; i < Count; ++i)
            LineTo(Points[i].X, Points[i].Y);
        return;
    }
    // The pixels of every segment, each as LineTo leaves them, drawn at once.
    QPainter& painter = Painter();
    linePixels_.Clear();
    // Each segment starts where the last one ended and leaves out its own end, so a shared corner
    // is added once and survives XOR. The dash pattern starts anew with each segment.
    for (int i = 1; i < Count; ++i)
        AppendLinePixels(std::exchange(penPos_, Points[i]), Points[i], pen_->DashRuns(), linePixels_);
    DrawLinePixels(painter);
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2)
{
    DrawFigure(X1, Y1, X2, Y2, [](QPainter& Painter, const QRect& Area) { Painter.drawEllipse(Area); });
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3)
{
    DrawFigure(X1, Y1, X2, Y2, [X3, Y3](QPainter& Painter, const QRect& Area) {
        // The corner ellipse is no larger than the figure.
        const qreal rx = std::min(std::abs(X3), Area.width() + 1) / 2.0;
        // X3 and Y3 are full widths while Qt wants radii, hence the halving. In a figure 20 pixels
        // wide, Area is 19 wide, so an X3 of 30 is cut to 20 and gives a radius of 10.
        const qreal ry = std::min(std::abs(Y3), Area.height() + 1) / 2.0;
        Painter.drawRoundedRect(Area, rx, ry);
    });
}

// Corners may come in any order, and a figure with no width or height draws nothing. For 0, 0, 10,
// 10 Shape gets a 9 x 9 rectangle: with a pen it covers pixels 0 to 9, without one 0 to 8.
void TCanvas::DrawFigure(int X1, int Y1, int X2, int Y2, const std::function<void(QPainter&, const QRect&)>& Shape)
{
    QPainter& painter = Painter();
    const int left = std::min(X1, X2), right = std::max(X1, X2);
    const int top = std::min(Y1, Y2), bottom = std::max(Y1, Y2);
    if (right - left < 1 || bottom - top < 1)
        return;
    painter.save();
    // Switched off inside the saved state, so a caller's smoothing comes back with restore.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(brush_->ToQBrush());
    painter.setPen(pen_->Style() == psClear ? QPen(Qt::NoPen) : pen_->ToQPen());
    // Qt's outline of a w x h rectangle covers w + 1 pixels each way, its
    // fill alone w pixels.
    Shape(painter, QRect(left, top, right - left - 1, bottom - top - 1));
    painter.restore();
}

void TCanvas::DrawFocusRect(const TRect& Rect)
{
    QPainter& painter = Painter();
    if (Rect.IsEmpty())
        return;
    QPolygon dots;
    // The choice depends on the canvas position, not on the rectangle's corner, so the same
    // rectangle hits the same pixels each time.
    const auto dot = [&dots](int x, int y) {
        if (((x + y) & 1) == 0)
            dots << QPoint(x, y);
    };
    for (int x = Rect.Left; x < Rect.Right; ++x) {
        dot(x, Rect.Top);
        // In a rectangle one row high the top and bottom edges are the same row; adding its dots
        // twice would XOR them away.
        if (Rect.Bottom - 1 > Rect.Top)
            dot(x, Rect.Bottom - 1);
    }
    // The corners were added with the horizontal edges, so the sides leave them out.
    for (int y = Rect.Top + 1; y < Rect.Bottom - 1; ++y) {
        dot(Rect.Left, y);
        if (Rect.Right - 1 > Rect.Left)
            dot(Rect.Right - 1, y);
    }
    painter.save();
    // XOR with white flips the colour bits of each pixel. The pen of width 0 stays one pixel wide
    // under any scaling.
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
    // Qt places text by its baseline, while Y is the top of the cell: with an ascent of 12, Y = 10
    // gives a baseline at 22.
    Painter.drawText(X, Y + QFontMetrics(font).ascent(), Text);
}

void TCanvas::TextOut(int X, int Y, const QString& Text)
{
    QPainter& painter = Painter();
    const TSize extent = TextExtent(Text);
    // Only a solid brush paints behind the text; clear and hatched ones leave the background.
    if (brush_->Style() == bsSolid)
        painter.fillRect(QRect(X, Y, extent.cx, extent.cy), GraphicsColor::ToQColor(brush_->Color()));
    DrawText(painter, X, Y, Text);
    // Y stays at the top of the cell, so a following TextOut at PenPos continues on the same line.
    penPos_ = { X + extent.cx, Y };
}

void TCanvas::TextRect(const TRect& Rect, int X, int Y, const QString& Text)
{
    QPainter& painter = Painter();
    if (Rect.IsEmpty())
        return;
    const QRect box = ToQRect(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
    painter.save();
    // Intersecting keeps a clip the caller has already set; the text cannot escape it.
    painter.setClipRect(box, Qt::IntersectClip);
    if (brush_->Style() == bsSolid)
        painter.fillRect(box, GraphicsColor::ToQColor(brush_->Color()));
    DrawText(painter, X, Y, Text);
    painter.restore();
}

TSize TCanvas::TextExtent(const QString& Text) const
{
    const QFont& font = font_->ToQFont();
    // The height comes from the font alone, so an empty string is as high as any other.
    return { TTextWidths::Of(font, Text), QFontMetrics(font).height() };
}

TRect TCanvas::ClipRect() const
{
    const QPainter& painter = Painter();
    const QPaintDevice* device = painter.device();
    // Maps the device area back into canvas coordinates. With the origin moved to (10, 20), a 100
    // x 50 device gives left -10, top -20, right 90 and bottom 30.
    QRect area = painter.transform().inverted().mapRect(QRect(0, 0, device->width(), device->height()));
    if (painter.hasClipping())
        area &= painter.clipBoundingRect().toAlignedRect();
    // Built from left plus width because QRect's own right() is the last pixel, one less than the
    // exclusive edge wanted here.
    return { area.left(), area.top(), area.left() + area.width(), area.top() + area.height() };
}

int TCanvas::DrawText(QString& Text, TRect& Rect, unsigned Format)
{
    const QFont& font = font_->ToQFont();
    const QFontMetrics metrics(font);
    const TDrawTextLayout layout(font, Text, Format, Rect.Width());
    // The caller's text is replaced only if the layout did shorten it.
    if ((Format & DT_MODIFYSTRING) && layout.Shortened())
        Text = layout.SourceText();
    const int lineHeight = layout.LineHeight();
    const int height = lineHeight * static_cast<int>(layout.Lines().size());
    if (Format & DT_CALCRECT) {
        Rect.Right = Rect.Left + layout.Width();
        Rect.Bottom = Rect.Top + height;
        return height;
    }
    // Asked for only after the measuring branch has returned, which is what lets DT_CALCRECT work
    // without a painter.
    QPainter& painter = Painter();
    int top = Rect.Top;
    if (Format & DT_SINGLELINE) {
        if (Format & DT_BOTTOM)
            top = Rect.Bottom - lineHeight;
        else if (Format & DT_VCENTER)
            top = Rect.Top + ((Rect.Height() - lineHeight) >> 1);
    }
    // Without a clip only the font, the pen and the direction change, and
    // they go back after: a saved state costs more than a short caption.
    const bool clip = !(Format & DT_NOCLIP);
    QFont previousFont;
    QPen previousPen;
    Qt::LayoutDirection previousDirection = Qt::LeftToRight;
    if (clip) {
        painter.save();
        painter.setClipRect(ToQRect(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom), Qt::IntersectClip);
    } else {
        previousFont = painter.font();
        previousPen = painter.pen();
        previousDirection = painter.layoutDirection();
    }
    painter.setFont(font);
    painter.setLayoutDirection((Format & DT_RTLREADING) ? Qt::RightToLeft : Qt::LeftToRight);
    const QColor textColor = GraphicsColor::ToQColor(font_->Color());
    for (const TDrawTextLayout::TLine& line : layout.Lines()) {
        // An edit control shows no line it cannot show whole.
        if ((Format & DT_EDITCONTROL) && top != Rect.Top && top + lineHeight > Rect.Bottom)
            break;
        const int x = (Format & DT_RIGHT) ? Rect.Right - line.Width
            : (Format & DT_CENTER)        ? Rect.Left + ((Rect.Width() - line.Width) >> 1)
                                          : Rect.Left;
        // The background covers just this line's own width, not the whole of Rect.
        if (brush_->Style() == bsSolid)
            painter.fillRect(QRect(x, top, line.Width, lineHeight), GraphicsColor::ToQColor(brush_->Color()));
        painter.setPen(textColor);
        painter.drawText(x, top + metrics.ascent(), line.Text);
        // Underline is the index of the marked character, negative for none. The width of the text
        // before it gives the start of the mark, and the character's own width its length.
        if (line.Underline >= 0 && !(Format & DT_HIDEPREFIX)) {
            const int from = x + metrics.horizontalAdvance(line.Text.left(line.Underline));
            const int to = from + metrics.horizontalAdvance(line.Text.at(line.Underline));
            const int y = top + metrics.ascent() + std::max(1, metrics.underlinePos());
            painter.fillRect(QRect(from, y, to - from, std::max(1, metrics.lineWidth())), textColor);
        }
        top += lineHeight;
    }
    if (clip) {
        painter.restore();
    } else {
        painter.setFont(previousFont);
        painter.setPen(previousPen);
        painter.setLayoutDirection(previousDirection);
    }
    return height;
}

int TCanvas::SaveState()
{
    Painter().save();
    return ++savedStates_;
}

void TCanvas::RestoreState(int Saved)
{
    QPainter& painter = Painter();
    // With three states saved, RestoreState(2) restores twice and leaves one. The test against 0
    // keeps a Saved of 0 or less from restoring more than SaveState saved.
    while (savedStates_ >= Saved && savedStates_ > 0) {
        painter.restore();
        --savedStates_;
    }
}

int TCanvas::IntersectClipRect(const TRect& Rect)
{
    // RGN_AND can only shrink the current clip; wrap the call in SaveState and RestoreState to
    // widen it again.
    return Regions::SelectClipRgn(Painter(), Regions::FromRect(Rect), Regions::RGN_AND);
}
