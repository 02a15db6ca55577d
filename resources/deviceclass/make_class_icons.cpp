// Draws the 16 x 16 icons of the device-setup classes shown beside the ports
// of the port menu, one PNG per class name, into the folder given.
#include "resources/DrawnPicture.h"

#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

constexpr int Size = 16;

const QColor Outline(0x33, 0x3b, 0x45);
const QColor Steel(0x9a, 0xa6, 0xb2);
const QColor SteelDark(0x62, 0x6d, 0x79);
const QColor Gold(0xf0, 0xc8, 0x3c);
const QColor Blue(0x1f, 0x6f, 0xd6);

// A serial connector (DE-9) seen from the front: a steel shell around a dark
// face with two rows of pins, laid on whole pixels so they stay apart.
void DrawPorts(QPainter& p)
{
    QPainterPath shell;
    shell.moveTo(0.5, 3.5);
    shell.lineTo(14.5, 3.5);
    shell.lineTo(12.5, 12.5);
    shell.lineTo(2.5, 12.5);
    shell.closeSubpath();
    QLinearGradient metal(0, 3, 0, 13);
    metal.setColorAt(0, Steel.lighter(120));
    metal.setColorAt(1, SteelDark);
    p.setPen(QPen(Outline, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(metal);
    p.drawPath(shell);
    QPainterPath face;
    face.moveTo(2, 5);
    face.lineTo(13, 5);
    face.lineTo(11.6, 11);
    face.lineTo(3.4, 11);
    face.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Outline);
    p.drawPath(face);
    p.setBrush(Gold);
    for (int i = 0; i < 5; ++i)
        p.drawRect(QRectF(3 + 2 * i, 6, 1, 1.5));
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(4 + 2 * i, 8.5, 1, 1.5));
}

// The USB trident.
void DrawUsb(QPainter& p)
{
    p.translate(-0.5, 0); // the stem on a pixel column
    p.setPen(QPen(Outline, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(8, 3.5), QPointF(8, 12.5));
    QPainterPath left;
    left.moveTo(8, 11);
    left.lineTo(4, 8);
    left.lineTo(4, 6.5);
    p.drawPath(left);
    QPainterPath right;
    right.moveTo(8, 9.5);
    right.lineTo(12, 7);
    right.lineTo(12, 5.5);
    p.drawPath(right);
    p.setPen(Qt::NoPen);
    p.setBrush(Outline);
    QPolygonF arrow;
    arrow << QPointF(8, 0.8) << QPointF(10.2, 4) << QPointF(5.8, 4);
    p.drawPolygon(arrow);
    p.drawEllipse(QPointF(8, 13.3), 1.7, 1.7);
    p.drawEllipse(QPointF(4, 5.6), 1.4, 1.4);
    p.drawRect(QRectF(10.8, 3.6, 2.4, 2.4));
}

// A chip on the system board.
void DrawSystem(QPainter& p)
{
    p.setPen(QPen(SteelDark, 1.2, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i < 3; ++i) {
        const double at = 5.5 + 2.5 * i;
        p.drawLine(QPointF(at, 1), QPointF(at, 15));
        p.drawLine(QPointF(1, at), QPointF(15, at));
    }
    QLinearGradient body(0, 3, 0, 13);
    body.setColorAt(0, QColor(0x4a, 0x54, 0x62));
    body.setColorAt(1, QColor(0x24, 0x2a, 0x32));
    p.setPen(QPen(Outline, 1));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(3.5, 3.5, 9, 9), 1.2, 1.2);
    p.setPen(Qt::NoPen);
    p.setBrush(Steel);
    p.drawEllipse(QPointF(5.6, 5.6), 0.8, 0.8);
}

// Three linked computers.
void DrawNet(QPainter& p)
{
    p.setPen(QPen(SteelDark, 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 5), QPointF(8, 8.5));
    p.drawLine(QPointF(3.5, 8.5), QPointF(12.5, 8.5));
    p.drawLine(QPointF(3.5, 8.5), QPointF(3.5, 11));
    p.drawLine(QPointF(12.5, 8.5), QPointF(12.5, 11));
    p.setPen(QPen(Outline, 1));
    p.setBrush(Blue);
    p.drawRoundedRect(QRectF(5.5, 1.5, 5, 4), 0.8, 0.8);
    p.drawRoundedRect(QRectF(1, 10.5, 5, 4), 0.8, 0.8);
    p.drawRoundedRect(QRectF(10, 10.5, 5, 4), 0.8, 0.8);
}

// The Bluetooth rune on a blue badge.
void DrawBluetooth(QPainter& p)
{
    p.translate(-0.5, 0); // the upright on a pixel column
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    p.drawRoundedRect(QRectF(2.5, 0.5, 11, 15), 5.5, 5.5);
    QPainterPath rune;
    rune.moveTo(5, 5);
    rune.lineTo(11, 10.5);
    rune.lineTo(8, 13.3);
    rune.lineTo(8, 2.7);
    rune.lineTo(11, 5.5);
    rune.lineTo(5, 11);
    p.setPen(QPen(Qt::white, 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(rune);
}

struct TIcon {
    const char* ClassName;
    std::function<void(QPainter&)> Draw;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // clang-format off
    const TIcon icons[] = {
        {"Ports", DrawPorts}, {"USB", DrawUsb}, {"System", DrawSystem}, {"Net", DrawNet}, {"Bluetooth", DrawBluetooth},
    };
    // clang-format on
    for (const TIcon& icon : icons) {
        const QString path = folder + u'/' + QLatin1String(icon.ClassName) + QStringLiteral(".png");
        if (!SaveDrawnPicture(path, Size, Size, icon.Draw)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
