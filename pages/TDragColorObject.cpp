/*
 * Carries a dragged colour with its source and draws the square shown at the pointer.
 */
#include "pages/TDragColorObject.h"

#include "platform/vcl/TScreen.h"

#include <QPainter>

TDragColorObject::TDragColorObject(QWidget* Control, std::uint32_t Colour, TSource Source)
    : TDragControlObject(Control)
    , FColour(Colour)
    , FSource(Source)
{
}

Qt::CursorShape TDragColorObject::GetDragCursor(bool Accepted, int X, int Y) const
{
    // Over a target that takes it only the colour's square shows.
    return Accepted ? Qt::BlankCursor : TDragControlObject::GetDragCursor(Accepted, X, Y);
}

QImage TDragColorObject::GetDragImages() const
{
    // Adding 48 rounds to the nearest pixel: 120 dots an inch give 1968 / 96 = 20.
    const int size = (Screen().PixelsPerInch() * 16 + 48) / 96;
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(QColor(FColour & 0xFF, FColour >> 8 & 0xFF, FColour >> 16 & 0xFF));
    QPainter painter(&image);
    painter.setPen(Qt::black);
    // The outline reaches one pixel beyond the given width and height, hence size - 1.
    painter.drawRect(0, 0, size - 1, size - 1);
    return image;
}
