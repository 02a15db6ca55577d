// Draws the oscilloscope toolbar's 20 x 20 glyphs into the folder given:
// clear, picture, zeroline, oneline, auto, manual, zoomout, zoomin, window,
// csv, save, open, defaults (".png" each).
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

// The Glyphs table pairs a file stem with a drawing function, and main gives each entry a fresh
// image and painter before saving the result as a PNG. Wave, Frame and Magnifier hold the shapes
// that glyphs share. They leave their pen and brush set on the painter, so the order of calls
// inside a glyph decides both what covers what and which colours apply next. Coordinates are plain
// pixels with no scaling: raising Side would enlarge the canvas, not the drawings.
constexpr int Side = 20;
const QColor Ink(0x2b, 0x33, 0x3d);
const QColor Blue(0x1f, 0x5f, 0xb4);
const QColor Red(0xc8, 0x28, 0x28);
const QColor Green(0x2a, 0x8a, 0x3a);
const QColor Paper(0xfb, 0xfb, 0xf4);

using TDraw = std::function<void(QPainter&)>;

// Round caps reach half the width past an end point: a 1.6 line ending at x 18 paints to 18.8,
// still inside the 20 pixel square.
QPen Pen(const QColor& Colour, double Width = 1.6)
{
    return QPen(Colour, Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A small trace across the glyph at the height given.
void Wave(QPainter& p, double Y, const QColor& Colour)
{
    QPainterPath path;
    path.moveTo(2, Y);
    // The control points 5 above and below pull the curve only about 1.4 pixels off Y, so traces 5
    // apart stay separate.
    path.cubicTo(6, Y - 5, 8, Y + 5, 12, Y);
    path.cubicTo(14, Y - 3, 16, Y + 3, 18, Y);
    p.setPen(Pen(Colour));
    // drawPath also fills, even an open path, so a brush left by an earlier shape would colour the
    // trace's bends.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void Frame(QPainter& p, const QRectF& Rect)
{
    p.setPen(Pen(Ink, 1.2));
    p.setBrush(Paper);
    p.drawRect(Rect);
}

void Magnifier(QPainter& p, bool Plus)
{
    p.setPen(Pen(Ink, 1.6));
    p.setBrush(Paper);
    p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    p.setPen(Pen(Ink, 3));
    // The lens has centre (8, 8) and radius 5.5, so its rim crosses the diagonal near 11.9; the
    // handle starts just beyond and its round cap covers the join.
    p.drawLine(QPointF(12.5, 12.5), QPointF(17.5, 17.5));
    p.setPen(Pen(Blue, 1.8));
    p.drawLine(QPointF(5.5, 8), QPointF(10.5, 8));
    if (Plus)
        p.drawLine(QPointF(8, 5.5), QPointF(8, 10.5));
}

// The stem becomes the file name, so it must be unique: a repeated one would overwrite the earlier
// picture.
const std::pair<const char*, TDraw> Glyphs[] = {
    { "clear",
        [](QPainter& p) {
            Wave(p, 10, Blue);
            p.setPen(Pen(Red, 2.4));
            p.drawLine(QPointF(4, 4), QPointF(16, 16));
            p.drawLine(QPointF(16, 4), QPointF(4, 16));
        } },
    { "picture",
        [](QPainter& p) {
            Frame(p, QRectF(2.5, 4.5, 15, 11));
            p.setPen(Qt::NoPen);
            p.setBrush(Green);
            QPainterPath hill;
            hill.moveTo(3, 15);
            hill.lineTo(8, 9);
            hill.lineTo(11, 12);
            hill.lineTo(13, 10);
            hill.lineTo(17, 15);
            hill.closeSubpath();
            p.drawPath(hill);
            p.setBrush(QColor(0xe8, 0xb0, 0x20));
            p.drawEllipse(QRectF(12, 6, 3, 3));
        } },
    { "zeroline",
        [](QPainter& p) {
            // Width 1 centred on 14.5 fills pixel row 14 exactly, which keeps the dashes sharp
            // under antialiasing.
            p.setPen(QPen(Ink, 1, Qt::DashLine));
            p.drawLine(QPointF(2, 14.5), QPointF(18, 14.5));
            Wave(p, 8, Blue);
            p.setPen(Pen(Ink, 1.2));
            // Wave left no brush set, so the dashed line shows through the zero, whose centre is
            // also at 14.5.
            p.drawEllipse(QRectF(2.5, 11.5, 4, 6));
        } },
    { "oneline",
        [](QPainter& p) {
            Wave(p, 10, Blue);
            // Half a pixel lower, the red trace nearly hides the blue one.
            Wave(p, 10.5, Red);
        } },
    { "auto",
        [](QPainter& p) {
            Wave(p, 5, Blue);
            Wave(p, 10, Red);
            Wave(p, 15, Green);
        } },
    { "manual",
        [](QPainter& p) {
            Wave(p, 6, Blue);
            Wave(p, 14, Red);
            p.setPen(Pen(Ink, 1.4));
            p.drawLine(QPointF(17, 3), QPointF(17, 17));
            p.drawLine(QPointF(15, 5), QPointF(17, 3));
            p.drawLine(QPointF(19, 5), QPointF(17, 3));
            p.drawLine(QPointF(15, 15), QPointF(17, 17));
            p.drawLine(QPointF(19, 15), QPointF(17, 17));
        } },
    { "zoomout", [](QPainter& p) { Magnifier(p, false); } },
    { "zoomin", [](QPainter& p) { Magnifier(p, true); } },
    { "window",
        [](QPainter& p) {
            Frame(p, QRectF(2.5, 5.5, 12, 11));
            p.setPen(Pen(Ink, 1.2));
            p.setBrush(Blue);
            p.drawRect(QRectF(6.5, 2.5, 11, 9));
            p.setBrush(Paper);
            // Both rectangles end at y 11.5, so the paper leaves a blue title strip from 2.5 to
            // 4.5.
            p.drawRect(QRectF(6.5, 4.5, 11, 7));
        } },
    { "csv",
        [](QPainter& p) {
            // A table of fields with the separators standing out.
            Frame(p, QRectF(2.5, 2.5, 15, 15));
            p.setPen(Pen(Ink, 1));
            for (const double y : { 6.5, 10.5, 14.5 })
                p.drawLine(QPointF(2.5, y), QPointF(17.5, y));
            p.setPen(Pen(Green, 1.6));
            for (const double x : { 7.5, 12.5 })
                p.drawLine(QPointF(x, 2.5), QPointF(x, 17.5));
        } },
    { "save",
        [](QPainter& p) {
            p.setPen(Pen(Ink, 1.2));
            p.setBrush(Blue);
            p.drawRoundedRect(QRectF(2.5, 2.5, 15, 15), 1.5, 1.5);
            p.setBrush(Paper);
            p.drawRect(QRectF(5.5, 2.5, 9, 6));
            p.drawRect(QRectF(5.5, 11.5, 9, 6));
        } },
    { "open",
        [](QPainter& p) {
            p.setPen(Pen(Ink, 1.2));
            p.setBrush(QColor(0xe8, 0xc0, 0x50));
            QPainterPath folder;
            folder.moveTo(2.5, 16.5);
            folder.lineTo(2.5, 4.5);
            folder.lineTo(7.5, 4.5);
            folder.lineTo(9, 6.5);
            folder.lineTo(15.5, 6.5);
            folder.lineTo(15.5, 9);
            folder.lineTo(5.5, 9);
            folder.lineTo(2.5, 16.5);
            folder.lineTo(14.5, 16.5);
            folder.lineTo(18, 9);
            folder.lineTo(15.5, 9);
            p.drawPath(folder);
        } },
    { "defaults",
        [](QPainter& p) {
            p.setPen(Pen(Blue, 2));
            p.setBrush(Qt::NoBrush);
            // Angles are sixteenths of a degree, counter-clockwise from three o'clock: the arc
            // runs from 60 to 330 degrees, and the arrow head sits at its 60 degree end.
            p.drawArc(QRectF(4, 4, 12, 12), 60 * 16, 270 * 16);
            p.setBrush(Blue);
            p.setPen(Qt::NoPen);
            QPainterPath head;
            head.moveTo(12.5, 1.5);
            head.lineTo(16.5, 5.5);
            head.lineTo(11, 7);
            head.closeSubpath();
            p.drawPath(head);
        } },
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_scope_glyphs FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // mkpath also succeeds when the folder already exists.
    bool ok = QDir().mkpath(folder);
    for (const auto& [name, draw] : Glyphs) {
        QImage image(Side, Side, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, so it must be filled before painting.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
        // The painter has to finish before the image is saved.
        painter.end();
        // After one failure the remaining glyphs are still drawn but no longer saved, and the exit
        // code is 1.
        ok = ok && image.save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")), "PNG");
    }
    if (!ok) {
        std::fprintf(stderr, "make_scope_glyphs: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
