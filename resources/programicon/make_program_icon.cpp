// Draws the program's icon and the About window's picture into the folder
// given: "MAINICON" (256 x 256) and "9996" (the About picture) for the
// program's data, and hicolor/<n>x<n>/apps/pelm-vusk.png for the desktop.
// The icon is a dial of a gas controller: a blue tile, a white scale, a
// green needle and a flame.
#include "resources/DrawnPicture.h"

#include <QPainterPath>

#include <cstdio>

namespace {

constexpr int Field = 256;

void DrawIcon(QPainter& p)
{
    QLinearGradient tile(0, 0, 0, Field);
    tile.setColorAt(0, QColor(0x2B, 0x6C, 0xB8));
    tile.setColorAt(1, QColor(0x12, 0x34, 0x6A));
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(8, 8, Field - 16, Field - 16), 44, 44);

    // The scale: an arc over the lower two thirds, with ticks.
    const QPointF centre(128, 150);
    p.setPen(QPen(Qt::white, 16, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(centre.x() - 88, centre.y() - 88, 176, 176), 20 * 16, 140 * 16);
    p.setPen(QPen(QColor(0xF2, 0xC1, 0x2E), 16, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(centre.x() - 88, centre.y() - 88, 176, 176), 160 * 16, 20 * 16);

    // The needle, pointing up and to the right.
    p.setPen(QPen(QColor(0x4C, 0xD9, 0x64), 14, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, QPointF(centre.x() + 52, centre.y() - 62));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(centre, 18, 18);

    // The flame below the dial.
    QPainterPath flame;
    flame.moveTo(128, 184);
    flame.cubicTo(150, 200, 150, 226, 128, 232);
    flame.cubicTo(106, 226, 106, 200, 128, 184);
    p.setBrush(QColor(0x5B, 0xC0, 0xF0));
    p.drawPath(flame);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_program_icon <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    bool ok = SaveDrawnPicture(folder + QStringLiteral("/MAINICON"), 256, Field, DrawIcon)
        && SaveDrawnPicture(folder + QStringLiteral("/9996"), 200, Field, DrawIcon);
    for (const int size : { 16, 24, 32, 48, 64, 128, 256 })
        ok = ok
            && SaveDrawnPicture(QStringLiteral("%1/hicolor/%2x%2/apps/pelm-vusk.png").arg(folder).arg(size), size,
                Field, DrawIcon);
    return ok ? 0 : 1;
}
