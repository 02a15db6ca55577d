/*
 * Draws a ring mark by stroking one circle twice, first with a wide dark pen and then with a
 * narrower one in the colour of the state.
 */
#include "mainwindow/TPortRingPictures.h"

#include <QPainter>

namespace TPortRingPictures {

QColor Colour(int Ring)
{
    switch (Ring) {
    case 1:
        return QColor(0xF0, 0xA0, 0x00);
    case 2:
        return QColor(0x00, 0xB0, 0x30);
    default:
        return QColor(0x90, 0x90, 0x90);
    }
}

QImage Picture(int Ring)
{
    QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A dark rim keeps the ring visible on light and dark icons alike.
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 4));
    painter.setBrush(Qt::NoBrush);
    // The circle ends at 8.5 + 5.5 = 14; half the 4 wide rim adds 2, which just reaches the
    // picture's edge at 16.
    const QRectF ring(8.5, 8.5, 5.5, 5.5);
    painter.drawEllipse(ring);
    painter.setPen(QPen(Colour(Ring), 2.2));
    painter.drawEllipse(ring);
    return image;
}

} // namespace TPortRingPictures
