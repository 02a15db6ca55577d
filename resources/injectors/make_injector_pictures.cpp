// Draws the gas-injector window's engine pictures (4 in line, 6 and 8 in
// two banks), its three 27 x 44 injector icons and the oscilloscope's pause
// and run glyphs into the folder given:
// engine4.png, engine6.png, engine8.png, icon0.png .. icon2.png,
// pause.png, run.png.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

// The engine pictures: the icons stand in a row along the top edge, the
// first four from x 33, the other four from x 187.
constexpr int PictureWidth = 338, PictureHeight = 96;
constexpr int IconWidth = 27, IconHeight = 44;
constexpr int GlyphSide = 20;
// The window's face colour, which the icons' background takes.
const QColor Face(0xF0, 0xF0, 0xF0);
const QColor Outline(0x33, 0x3b, 0x45);
const QColor Block(0xb8, 0xc0, 0xc8);
const QColor BlockDark(0x80, 0x8a, 0x94);
const QColor Rail(0xd0, 0x9a, 0x2a);

int IconLeft(int N)
{
    return N < 4 ? 61 * N / 2 + 33 : 61 * N / 2 + 65;
}

bool Save(const QString& Folder, const QString& Name, int Width, int Height, const QColor& Background,
    const std::function<void(QPainter&)>& Draw)
{
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    Draw(painter);
    painter.end();
    return image.save(QDir(Folder).filePath(Name), "PNG");
}

// A bank of cylinders under its injectors: the block, the bores and the gas
// rail that feeds the injectors.
void DrawBank(QPainter& p, int First, int Count)
{
    const int left = IconLeft(First) - 6, right = IconLeft(First + Count - 1) + IconWidth + 6;
    QLinearGradient metal(0, 48, 0, 94);
    metal.setColorAt(0, Block);
    metal.setColorAt(1, BlockDark);
    p.setPen(QPen(Outline, 1.5));
    p.setBrush(metal);
    p.drawRoundedRect(QRectF(left, 50, right - left, 42), 5, 5);
    p.setBrush(QColor(0x5a, 0x63, 0x6c));
    for (int n = First; n < First + Count; ++n)
        p.drawEllipse(QRectF(IconLeft(n) + 1.5, 58, IconWidth - 3, IconWidth - 3));
    p.setPen(QPen(Outline, 1));
    p.setBrush(Rail);
    p.drawRoundedRect(QRectF(left - 2, 44, right - left + 4, 6), 3, 3);
}

void DrawEngine(QPainter& p, int Cylinders)
{
    if (Cylinders == 4) {
        DrawBank(p, 0, 4);
        return;
    }
    const int perBank = Cylinders / 2;
    DrawBank(p, 0, perBank);
    DrawBank(p, 4, perBank);
}

// An injector standing upright: body, coil band and nozzle; Off crosses it.
void DrawIcon(QPainter& p, const QColor& Body, bool Off)
{
    QLinearGradient shade(0, 0, IconWidth, 0);
    shade.setColorAt(0, Body.lighter(130));
    shade.setColorAt(1, Body.darker(130));
    p.setPen(QPen(Outline, 1.2));
    p.setBrush(shade);
    p.drawRoundedRect(QRectF(6.5, 2.5, 14, 28), 3, 3);
    p.setBrush(Body.darker(150));
    p.drawRect(QRectF(6.5, 12.5, 14, 6));
    QPainterPath nozzle;
    nozzle.moveTo(10, 30.5);
    nozzle.lineTo(17, 30.5);
    nozzle.lineTo(15, 41.5);
    nozzle.lineTo(12, 41.5);
    nozzle.closeSubpath();
    p.setBrush(QColor(0x9a, 0xa6, 0xb2));
    p.drawPath(nozzle);
    if (Off) {
        p.setPen(QPen(QColor(0xd0, 0x20, 0x20), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 8), QPointF(23, 36));
        p.drawLine(QPointF(23, 8), QPointF(4, 36));
    }
}

void DrawPause(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x4f, 0x96));
    p.drawRoundedRect(QRectF(4, 3, 4.5, 14), 1, 1);
    p.drawRoundedRect(QRectF(11.5, 3, 4.5, 14), 1, 1);
}

void DrawRun(QPainter& p)
{
    QPainterPath arrow;
    arrow.moveTo(5, 3);
    arrow.lineTo(17, 10);
    arrow.lineTo(5, 17);
    arrow.closeSubpath();
    p.setPen(QPen(QColor(0x1b, 0x6e, 0x2a), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0x3c, 0xb0, 0x4a));
    p.drawPath(arrow);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_injector_pictures FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    bool ok = QDir().mkpath(folder);
    for (const int cylinders : { 4, 6, 8 })
        ok = ok
            && Save(folder, QStringLiteral("engine%1.png").arg(cylinders), PictureWidth, PictureHeight, Qt::transparent,
                [cylinders](QPainter& p) { DrawEngine(p, cylinders); });
    ok = ok && Save(folder, QStringLiteral("icon0.png"), IconWidth, IconHeight, Face, [](QPainter& p) {
        DrawIcon(p, QColor(0x90, 0x90, 0x90), true);
    });
    ok = ok && Save(folder, QStringLiteral("icon1.png"), IconWidth, IconHeight, Face, [](QPainter& p) {
        DrawIcon(p, QColor(0xe8, 0xe8, 0xe8), false);
    });
    ok = ok && Save(folder, QStringLiteral("icon2.png"), IconWidth, IconHeight, Face, [](QPainter& p) {
        DrawIcon(p, QColor(0x3c, 0xb0, 0x4a), false);
    });
    ok = ok && Save(folder, QStringLiteral("pause.png"), GlyphSide, GlyphSide, Qt::transparent, DrawPause);
    ok = ok && Save(folder, QStringLiteral("run.png"), GlyphSide, GlyphSide, Qt::transparent, DrawRun);
    if (!ok) {
        std::fprintf(stderr, "make_injector_pictures: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
