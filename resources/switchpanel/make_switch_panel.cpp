// Draws the pictures of the start-up splash and of the switch panels into
// the folder given, each named by the id the program asks for: 9991 the
// splash (JPEG); the classic panels, one picture per level 0 to 5 and a fuel
// lamp per state: 5002 to 5007 and lamps 5000, 5001 (104 x 82, lamp 26 x 31)
// for the first kind, 5010 to 5015 and lamps 5008, 5009 (82 x 82, lamp
// 12 x 7) for the second; 5016 to 5021 the small RGB panel (96 x 96: the
// base picture, the button mask, the masks of LEDs 1 to 4) and 5022 to 5032
// the large one (256 x 256: base, button mask, LED masks, then the
// highlight masks of the button and of LEDs 1 to 4); 9993 to 9995 the
// gas-level window's LEDs (reserve lit, level lit, unlit). Masks are 8-bit
// grey, white where the part is.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <utility>
#include <vector>

namespace {

// The button in the middle and the four LEDs on the lower arc, left to
// right, as fractions of the picture's side.
constexpr double ButtonRadius = 0.22;
constexpr double LedRadius = 0.065;
constexpr double LedArc = 0.38;
constexpr std::array<double, 4> LedAngles{ 155, 118, 62, 25 };

QPointF LedCentre(int Led, double Side)
{
    const double angle = LedAngles[Led] * std::numbers::pi / 180;
    return { Side / 2 + std::cos(angle) * LedArc * Side, Side / 2 + std::sin(angle) * LedArc * Side };
}

// A part's mask: white over the part. With a glow, the highlight mask:
// white over the part, fading out beyond its edge over the glow's width.
QImage Mask(int Side, QPointF Centre, double Radius, double Glow)
{
    QImage mask(Side, Side, QImage::Format_Grayscale8);
    mask.fill(Qt::black);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (Glow > 0) {
        QRadialGradient glow(Centre, Radius + Glow);
        glow.setColorAt(0, Qt::white);
        glow.setColorAt(Radius / (Radius + Glow), Qt::white);
        glow.setColorAt(1, Qt::black);
        p.setBrush(glow);
        p.drawEllipse(Centre, Radius + Glow, Radius + Glow);
    } else {
        p.setBrush(Qt::white);
        p.drawEllipse(Centre, Radius, Radius);
    }
    return mask;
}

QImage Base(int Side)
{
    QImage base(Side, Side, QImage::Format_ARGB32);
    base.fill(Qt::transparent);
    QPainter p(&base);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body(Side * 0.04, Side * 0.04, Side * 0.92, Side * 0.92);
    QLinearGradient shell(body.topLeft(), body.bottomLeft());
    shell.setColorAt(0, QColor(0x4a, 0x50, 0x58));
    shell.setColorAt(1, QColor(0x1c, 0x1f, 0x24));
    p.setPen(QPen(QColor(0x0e, 0x10, 0x12), Side / 64.0));
    p.setBrush(shell);
    p.drawRoundedRect(body, Side * 0.16, Side * 0.16);
    const QPointF centre(Side / 2.0, Side / 2.0);
    QRadialGradient button(centre, ButtonRadius * Side);
    button.setColorAt(0, QColor(0x3a, 0x3e, 0x44));
    button.setColorAt(1, QColor(0x18, 0x1a, 0x1e));
    p.setPen(QPen(QColor(0x70, 0x76, 0x80), Side / 96.0));
    p.setBrush(button);
    p.drawEllipse(centre, ButtonRadius * Side, ButtonRadius * Side);
    p.setPen(QPen(QColor(0x60, 0x66, 0x70), Side / 128.0));
    p.setBrush(QColor(0x10, 0x12, 0x14));
    for (int led = 0; led < 4; ++led)
        p.drawEllipse(LedCentre(led, Side), LedRadius * Side, LedRadius * Side);
    return base;
}

// One set: base, button mask, LED masks and, when asked, the highlight masks.
std::vector<QImage> Layers(int Side, bool Highlights)
{
    const QPointF centre(Side / 2.0, Side / 2.0);
    std::vector<QImage> layers{ Base(Side), Mask(Side, centre, ButtonRadius * Side, 0) };
    for (int led = 0; led < 4; ++led)
        layers.push_back(Mask(Side, LedCentre(led, Side), LedRadius * Side, 0));
    if (Highlights) {
        const double glow = Side * 0.03;
        layers.push_back(Mask(Side, centre, ButtonRadius * Side, glow));
        for (int led = 0; led < 4; ++led)
            layers.push_back(Mask(Side, LedCentre(led, Side), LedRadius * Side, glow));
    }
    return layers;
}

QColor LedColour(int Led, int Level)
{
    // Level 1 lights the reserve LED (0); level j + 1 the level LEDs 1 to j.
    if (Led == 0)
        return Level == 1 ? QColor(0xff, 0x30, 0x20) : QColor(0x50, 0x18, 0x14);
    return Level >= Led + 1 ? QColor(0x30, 0xff, 0x40) : QColor(0x14, 0x44, 0x18);
}

void Led(QPainter& P, QPointF Centre, double Radius, const QColor& Colour)
{
    QRadialGradient glow(Centre - QPointF(Radius / 3, Radius / 3), Radius * 1.2);
    glow.setColorAt(0, Colour.lighter(160));
    glow.setColorAt(1, Colour);
    P.setPen(QPen(QColor(0x10, 0x10, 0x10), 1));
    P.setBrush(glow);
    P.drawEllipse(Centre, Radius, Radius);
}

QImage Transparent(int Width, int Height)
{
    QImage image(Width, Height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

void Button(QPainter& P, const QRectF& Rect)
{
    QRadialGradient face(Rect.center() - QPointF(Rect.width() / 6, Rect.height() / 6), Rect.width() / 1.6);
    face.setColorAt(0, QColor(0x8a, 0x90, 0x98));
    face.setColorAt(1, QColor(0x30, 0x34, 0x3a));
    P.setPen(QPen(QColor(0x10, 0x12, 0x14), 1.5));
    P.setBrush(face);
    P.drawEllipse(Rect);
}

// The first classic panel: a flat box, the reserve LED and four level LEDs
// in a row along the top, the fuel lamp at the lower left and the button at
// the lower right.
QImage ClassicWide(int Level)
{
    QImage image = Transparent(104, 82);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient shell(0, 0, 0, 82);
    shell.setColorAt(0, QColor(0x50, 0x56, 0x5e));
    shell.setColorAt(1, QColor(0x20, 0x23, 0x28));
    p.setPen(QPen(QColor(0x0e, 0x10, 0x12), 1.5));
    p.setBrush(shell);
    p.drawRoundedRect(QRectF(1, 1, 102, 80), 10, 10);
    for (int led = 0; led < 5; ++led)
        Led(p, QPointF(16 + led * 18, 22), 6, LedColour(led, Level));
    Button(p, QRectF(67, 44, 34, 34));
    return image;
}

// The second classic panel: round, the fuel lamp at the top left, the
// button in the middle and the five LEDs on the lower arc.
QImage ClassicRound(int Level)
{
    QImage image = Transparent(82, 82);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient shell(QPointF(34, 30), 50);
    shell.setColorAt(0, QColor(0x58, 0x5e, 0x66));
    shell.setColorAt(1, QColor(0x1c, 0x1f, 0x24));
    p.setPen(QPen(QColor(0x0e, 0x10, 0x12), 1.5));
    p.setBrush(shell);
    p.drawEllipse(QRectF(1, 1, 80, 80));
    Button(p, QRectF(23, 24, 34, 34));
    for (int led = 0; led < 5; ++led) {
        const double angle = (160 - led * 35) * std::numbers::pi / 180;
        Led(p, QPointF(40 + std::cos(angle) * 31, 41 + std::sin(angle) * 31), 4.5, LedColour(led, Level));
    }
    return image;
}

// A fuel lamp: dark for petrol, lit green for gas.
QImage Lamp(int Width, int Height, int State)
{
    QImage image = Transparent(Width, Height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x0e, 0x10, 0x12), 1));
    p.setBrush(State ? QColor(0x30, 0xe0, 0x40) : QColor(0x2a, 0x30, 0x2a));
    p.drawRoundedRect(QRectF(0.5, 0.5, Width - 1, Height - 1), Width / 4.0, Height / 4.0);
    if (Height > 12) {
        // A gas flame on the larger lamp.
        QPainterPath flame;
        flame.moveTo(Width / 2.0, Height * 0.2);
        flame.cubicTo(Width * 0.85, Height * 0.5, Width * 0.75, Height * 0.8, Width / 2.0, Height * 0.82);
        flame.cubicTo(Width * 0.25, Height * 0.8, Width * 0.15, Height * 0.5, Width / 2.0, Height * 0.2);
        p.setPen(Qt::NoPen);
        p.setBrush(State ? QColor(0xf0, 0xff, 0xf0) : QColor(0x50, 0x58, 0x50));
        p.drawPath(flame);
    }
    return image;
}

// The classic pictures by id.
std::vector<std::pair<int, QImage>> ClassicPictures()
{
    std::vector<std::pair<int, QImage>> pictures;
    for (int state = 0; state < 2; ++state) {
        pictures.emplace_back(5000 + state, Lamp(26, 31, state));
        pictures.emplace_back(5008 + state, Lamp(12, 7, state));
    }
    for (int level = 0; level < 6; ++level) {
        pictures.emplace_back(5002 + level, ClassicWide(level));
        pictures.emplace_back(5010 + level, ClassicRound(level));
    }
    return pictures;
}

// The gas-level window's LED: 9993 the lit reserve, 9994 a lit level, 9995
// unlit.
QImage LevelLed(const QColor& Colour)
{
    QImage image = Transparent(20, 20);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Led(p, QPointF(10, 10), 8, Colour);
    return image;
}

QImage Splash()
{
    QImage splash(320, 240, QImage::Format_RGB32);
    QPainter p(&splash);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 240);
    sky.setColorAt(0, QColor(0x11, 0x46, 0xab));
    sky.setColorAt(1, QColor(0x06, 0x1c, 0x48));
    p.fillRect(splash.rect(), sky);
    // A flame of gas over a ring, the product's mark.
    p.setPen(QPen(QColor(0xe8, 0xee, 0xf6), 6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(160, 104), 58, 58);
    QPainterPath flame;
    flame.moveTo(160, 62);
    flame.cubicTo(196, 100, 188, 140, 160, 146);
    flame.cubicTo(132, 140, 124, 100, 160, 62);
    QLinearGradient fire(160, 62, 160, 146);
    fire.setColorAt(0, QColor(0x7c, 0xd3, 0xff));
    fire.setColorAt(1, QColor(0x1e, 0x90, 0x3c));
    p.setPen(Qt::NoPen);
    p.setBrush(fire);
    p.drawPath(flame);
    QFont font(QStringLiteral("DejaVu Sans"), 20, QFont::Bold);
    p.setFont(font);
    p.setPen(QColor(0xe8, 0xee, 0xf6));
    p.drawText(QRectF(0, 176, 320, 40), Qt::AlignCenter, QStringLiteral("PELM VUSK"));
    return splash;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral(".")))
        return 1;
    for (const auto& [picture, image] : ClassicPictures())
        if (!image.save(folder.filePath(QString::number(picture)), "PNG"))
            return 1;
    const std::pair<int, QColor> leds[]
        = { { 9993, LedColour(0, 1) }, { 9994, LedColour(1, 5) }, { 9995, QColor(0x40, 0x44, 0x48) } };
    for (const auto& [picture, colour] : leds)
        if (!LevelLed(colour).save(folder.filePath(QString::number(picture)), "PNG"))
            return 1;
    int id = 5016;
    for (const auto& [side, highlights] : { std::pair{ 96, false }, std::pair{ 256, true } })
        for (const QImage& layer : Layers(side, highlights))
            if (!layer.save(folder.filePath(QString::number(id++)), "PNG"))
                return 1;
    return Splash().save(folder.filePath(QStringLiteral("9991")), "JPEG", 90) ? 0 : 1;
}
