// Draws the main window's page pictures at every size of its image lists and
// the padlock pictures of the lock button: "<folder>/tab/<size>/<page>.png"
// and "<folder>/lock/<size>/<0 unlocked, 1 locked>.png".
#include "resources/DrawnPicture.h"

#include <QPainterPath>
#include <QtMath>

#include <array>
#include <cstdio>
#include <functional>

namespace {

// Each size serves both as a folder name and as the size handed to the drawing, so ten sizes times
// the twelve pages give 120 files.
constexpr std::array<int, 10> TabSizes = { 16, 20, 24, 32, 40, 48, 64, 80, 96, 128 };
constexpr std::array<int, 5> LockSizes = { 24, 32, 48, 64, 70 };

const QColor Ink(0x2b, 0x33, 0x3d);
const QColor Blue(0x1f, 0x6f, 0xd6);
const QColor Green(0x2e, 0x9e, 0x4f);
const QColor Amber(0xf0, 0xa8, 0x1c);
const QColor Red(0xd6, 0x3a, 0x2f);
const QColor Steel(0x9a, 0xa6, 0xb2);
const QColor Paper(0xf4, 0xf6, 0xf8);

// Every picture is drawn on a 100 x 100 field; the painter scales it.
using TPicture = std::function<void(QPainter&)>;

// The round cap also shapes single points: drawPoint with a pen of width 10 leaves a round dot 10
// across, which the exclamation mark, the plug's pins and the list bullets rely on.
QPen Line(const QColor& Colour, double Width = 7)
{
    return QPen(Colour, Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void Wizard(QPainter& p)
{
    p.setPen(Line(Ink, 9));
    p.drawLine(QPointF(18, 84), QPointF(62, 40));
    QPainterPath star;
    // Ten corners 36 degrees apart alternate between the radii 26 and 11, which gives five points.
    // The start at -90 degrees is straight up because y grows downwards: corner 0 lies at (70, 4),
    // corner 1 at about (76.5, 21).
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? 11 : 26;
        const double a = qDegreesToRadians(-90.0 + i * 36);
        const QPointF point(70 + r * std::cos(a), 30 + r * std::sin(a));
        // The first corner must be a moveTo; a lineTo on an empty path would start from (0, 0) and
        // pull a stray edge into the star.
        i ? star.lineTo(point) : star.moveTo(point);
    }
    star.closeSubpath();
    p.setPen(Line(Ink, 4));
    p.setBrush(Amber);
    p.drawPath(star);
}

void Vehicle(QPainter& p)
{
    QPainterPath body;
    body.moveTo(8, 66);
    body.lineTo(8, 50);
    body.lineTo(24, 46);
    body.lineTo(36, 28);
    body.lineTo(70, 28);
    body.lineTo(84, 46);
    body.lineTo(94, 50);
    body.lineTo(94, 66);
    body.closeSubpath();
    p.setPen(Line(Ink, 5));
    p.setBrush(Blue);
    p.drawPath(body);
    // The wheels come after the body so that they cover its lower edge: centred at 70 with radius
    // 11 they reach from 59 to 81, across the edge at 66. They keep the body's outline pen.
    p.setBrush(Paper);
    p.drawEllipse(QPointF(28, 70), 11, 11);
    p.drawEllipse(QPointF(74, 70), 11, 11);
}

void Settings(QPainter& p)
{
    p.setPen(Line(Ink, 5));
    p.setBrush(Steel);
    QPainterPath gear;
    for (int i = 0; i < 16; ++i) {
        // Corners go in pairs, so that teeth and gaps get an edge of their own instead of a spike:
        // i = 0 and 1 lie at radius 44, 2 and 3 at 34, 4 and 5 at 44 again. Sixteen corners make
        // four teeth.
        const double r = (i / 2) % 2 ? 34 : 44;
        const double a = qDegreesToRadians(i * 22.5);
        const QPointF point(50 + r * std::cos(a), 50 + r * std::sin(a));
        i ? gear.lineTo(point) : gear.moveTo(point);
    }
    gear.closeSubpath();
    p.drawPath(gear);
    p.setBrush(Paper);
    p.drawEllipse(QPointF(50, 50), 13, 13);
}

void Calibration(QPainter& p)
{
    p.setPen(Line(Ink, 6));
    p.setBrush(Paper);
    // Qt counts these angles in sixteenths of a degree, anticlockwise from three o'clock, so 0 to
    // 180 * 16 is the upper half. The rectangle's centre is (50, 62), where the needle starts and
    // around which the green arc runs; change the three together.
    p.drawPie(QRectF(8, 20, 84, 84), 0, 180 * 16);
    p.setPen(Line(Red, 7));
    p.drawLine(QPointF(50, 62), QPointF(76, 36));
    p.setPen(Line(Green, 6));
    p.drawArc(QRectF(18, 30, 64, 64), 120 * 16, 60 * 16);
}

void Map(QPainter& p)
{
    p.setPen(Line(Ink, 4));
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            static const QColor colours[] = { Green, Amber, Red };
            // The sum of row and column runs from 0 to 4, so the index stays within 0 to 2: sums 0
            // and 1 are green, 2 and 3 amber, and just the lower right cell, with sum 4, is red.
            p.setBrush(colours[(row + column) / 2]);
            p.drawRect(QRectF(12 + column * 26, 12 + row * 26, 24, 24));
        }
}

void Oscilloscope(QPainter& p)
{
    p.setPen(Line(Ink, 5));
    p.setBrush(QColor(0x14, 0x24, 0x1c));
    p.drawRoundedRect(QRectF(6, 14, 88, 72), 8, 8);
    QPainterPath wave;
    for (int x = 0; x <= 76; ++x) {
        // One period is 38 units, so 0 to 76 holds two whole waves and the line ends at the height
        // where it began, 50. The minus makes the wave rise first, as y grows downwards.
        const QPointF point(12 + x, 50 - 22 * std::sin(x * 2 * M_PI / 38));
        x ? wave.lineTo(point) : wave.moveTo(point);
    }
    p.setPen(Line(Green, 5));
    // drawPath fills an open path too, as if its ends were joined, so the screen's brush is
    // cleared before the trace is drawn.
    p.setBrush(Qt::NoBrush);
    p.drawPath(wave);
}

void Errors(QPainter& p)
{
    QPainterPath triangle;
    triangle.moveTo(50, 8);
    triangle.lineTo(94, 88);
    triangle.lineTo(6, 88);
    triangle.closeSubpath();
    p.setPen(Line(Ink, 5));
    p.setBrush(Amber);
    p.drawPath(triangle);
    p.setPen(Line(Ink, 10));
    // With a pen of 10 the round end of the stroke reaches 65 and the dot begins at 71; a wider
    // pen would close that gap of 6.
    p.drawLine(QPointF(50, 36), QPointF(50, 60));
    p.drawPoint(QPointF(50, 76));
}

void Obd(QPainter& p)
{
    QPainterPath plug;
    plug.moveTo(10, 30);
    plug.lineTo(90, 30);
    plug.lineTo(80, 76);
    plug.lineTo(20, 76);
    plug.closeSubpath();
    p.setPen(Line(Ink, 5));
    p.setBrush(Steel);
    p.drawPath(plug);
    p.setPen(Line(Ink, 7));
    // The lower row is set closer, 12 apart against 15, to follow the plug's slanting sides: the
    // upper pins lie at 28 to 73, the lower at 32 to 68.
    for (int pin = 0; pin < 4; ++pin) {
        p.drawPoint(QPointF(28 + pin * 15, 44));
        p.drawPoint(QPointF(32 + pin * 12, 62));
    }
}

void Controller(QPainter& p)
{
    p.setPen(Line(Ink, 5));
    // The pins are lines across the whole field, from 6 to 94. The body drawn over them spans 18
    // to 82 and leaves a stub on each of its four sides, so it has to come second.
    for (int pin = 0; pin < 4; ++pin) {
        const double at = 26 + pin * 16;
        p.drawLine(QPointF(at, 6), QPointF(at, 94));
        p.drawLine(QPointF(6, at), QPointF(94, at));
    }
    p.setBrush(QColor(0x35, 0x3d, 0x47));
    p.drawRoundedRect(QRectF(18, 18, 64, 64), 6, 6);
    p.setBrush(Blue);
    p.drawEllipse(QPointF(34, 34), 6, 6);
}

void Firmware(QPainter& p)
{
    p.setPen(Line(Ink, 5));
    p.setBrush(Paper);
    p.drawRoundedRect(QRectF(14, 56, 72, 34), 6, 6);
    // The arrow is drawn after the box because its tip, at 52 with a pen of 11, reaches past the
    // box's upper edge at 56.
    p.setPen(Line(Green, 11));
    p.drawLine(QPointF(50, 8), QPointF(50, 50));
    p.drawLine(QPointF(32, 34), QPointF(50, 52));
    p.drawLine(QPointF(68, 34), QPointF(50, 52));
}

void SwitchPanel(QPainter& p)
{
    p.setPen(Line(Ink, 5));
    p.setBrush(QColor(0x35, 0x3d, 0x47));
    p.drawRoundedRect(QRectF(10, 24, 80, 52), 14, 14);
    p.setBrush(Green);
    p.drawEllipse(QPointF(34, 50), 12, 12);
    for (int led = 0; led < 3; ++led) {
        p.setBrush(led == 2 ? Red : Amber);
        p.drawEllipse(QPointF(60 + led * 10, 50), 4, 4);
    }
}

void Selection(QPainter& p)
{
    p.setPen(Line(Ink, 5));
    p.setBrush(Paper);
    p.drawRoundedRect(QRectF(12, 8, 76, 84), 6, 6);
    for (int row = 0; row < 4; ++row) {
        // The pen is set twice per row, since bullet and text line differ in colour and width;
        // even rows get a green bullet, odd ones a grey one.
        p.setPen(Line(row % 2 ? Steel : Green, 7));
        p.drawPoint(QPointF(28, 26 + row * 16));
        p.setPen(Line(Ink, 5));
        p.drawLine(QPointF(40, 26 + row * 16), QPointF(76, 26 + row * 16));
    }
}

// For the locked picture the arc ends at (28, 35) and (72, 35), and the two straight legs carry on
// from there to 46. The body starts at 44 and is drawn later, so it hides the ends of the legs.
void Padlock(QPainter& p, bool Locked)
{
    p.setPen(Line(Ink, 8));
    p.setBrush(Qt::NoBrush);
    if (Locked)
        p.drawArc(QRectF(28, 10, 44, 50), 0, 180 * 16);
    else
        p.drawArc(QRectF(48, 4, 40, 46), 0, 180 * 16);
    p.drawLine(QPointF(Locked ? 28 : 88, 35), QPointF(Locked ? 28 : 88, 46));
    p.drawLine(QPointF(72, 35), QPointF(72, 46));
    p.setPen(Line(Ink, 5));
    p.setBrush(Locked ? Amber : Steel);
    p.drawRoundedRect(QRectF(16, 44, 68, 50), 8, 8);
    p.setPen(Line(Ink, 7));
    p.drawLine(QPointF(50, 62), QPointF(50, 76));
}

// Builds the path from folder, size and index, for example "out/tab", 16 and 3 give
// "out/tab/16/3.png". The 100 is the side of the field that the drawing functions use for their
// coordinates.
bool Save(const QString& Folder, int Size, int Index, const TPicture& Picture)
{
    return SaveDrawnPicture(QStringLiteral("%1/%2/%3.png").arg(Folder).arg(Size).arg(Index), Size, 100, Picture);
}

} // namespace

// Returns 2 for a wrong argument count and 1 at the first picture that cannot be saved; pictures
// written before that stay in the folder.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // In the order of the main window's pages.
    const std::array<TPicture, 12> pages = { Wizard, Vehicle, Settings, Calibration, Map, Oscilloscope, Errors, Obd,
        Controller, Firmware, SwitchPanel, Selection };
    // A page's place in the array becomes its file name, Wizard 0 to Selection 11, so moving an
    // entry renumbers the pictures.
    for (const int size : TabSizes)
        for (std::size_t page = 0; page < pages.size(); ++page)
            if (!Save(folder + QStringLiteral("/tab"), size, static_cast<int>(page), pages[page]))
                return 1;
    // Padlock needs a second argument, so a lambda holding the state by value adapts it to
    // TPicture.
    for (const int size : LockSizes)
        for (int locked = 0; locked < 2; ++locked)
            if (!Save(folder + QStringLiteral("/lock"), size, locked,
                    [locked](QPainter& p) { Padlock(p, locked != 0); }))
                return 1;
    return 0;
}
