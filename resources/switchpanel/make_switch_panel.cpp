// Draws the pictures of the start-up splash and of the RGB switch panel into
// the folder given, each named by the id the program asks for: 9991 the
// splash (JPEG); 5016 to 5021 the small panel (96 x 96: the base picture,
// the button mask, the masks of LEDs 1 to 4) and 5022 to 5032 the large one
// (256 x 256: base, button mask, LED masks, then the highlight masks of the
// button and of LEDs 1 to 4). Masks are 8-bit grey, white where the part is.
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

QImage Mask(int Side, QPointF Centre, double Radius, double Ring)
{
    QImage mask(Side, Side, QImage::Format_Grayscale8);
    mask.fill(Qt::black);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (Ring > 0) {
        p.setBrush(Qt::white);
        p.drawEllipse(Centre, Radius + Ring, Radius + Ring);
        p.setBrush(Qt::black);
        p.drawEllipse(Centre, Radius, Radius);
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
        const double ring = Side * 0.025;
        layers.push_back(Mask(Side, centre, ButtonRadius * Side, ring));
        for (int led = 0; led < 4; ++led)
            layers.push_back(Mask(Side, LedCentre(led, Side), LedRadius * Side, ring));
    }
    return layers;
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
    int id = 5016;
    for (const auto& [side, highlights] : { std::pair{ 96, false }, std::pair{ 256, true } })
        for (const QImage& layer : Layers(side, highlights))
            if (!layer.save(folder.filePath(QString::number(id++)), "PNG"))
                return 1;
    return Splash().save(folder.filePath(QStringLiteral("9991")), "JPEG", 90) ? 0 : 1;
}
