#include "mainwindow/SwitchPanelCompositing.h"

#include "platform/vcl/TPngImage.h"

#include <algorithm>
#include <cmath>

namespace {

struct TRgb {
    unsigned Red = 0, Green = 0, Blue = 0;
};

constexpr unsigned PartLayers = 5;
constexpr unsigned ButtonPetrol = 60, ButtonGas = 63;
constexpr unsigned BytesPerLevel = 12;

TRgb At(const std::uint8_t* Bytes)
{
    return { Bytes[0], Bytes[1], Bytes[2] };
}

// The colour of layer Index (1 the button, 2 to 5 LEDs 1 to 4).
TRgb PartColour(unsigned Index, const std::uint8_t* Block, int Level, int State)
{
    if (Index == 1) {
        if (Block)
            return At(Block + (State ? ButtonGas : ButtonPetrol));
        return State ? TRgb{ 0, 255, 0 } : TRgb{};
    }
    const int led = static_cast<int>(Index) - 1;
    if (Level < 1 || Level > 5)
        return {};
    if (Block)
        return At(Block + (Level - 1) * BytesPerLevel + (led - 1) * 3);
    if (Level == 1)
        return led == 1 ? TRgb{ 255, 0, 0 } : TRgb{};
    return led <= Level - 1 ? TRgb{ 0, 255, 0 } : TRgb{};
}

void AddLayer(QImage& Picture, const QImage& Mask, const QImage* HighlightMask, std::uint32_t Highlight, TRgb Colour)
{
    if (Colour.Blue > Colour.Green)
        Colour.Green += (Colour.Blue - Colour.Green) * 3 / 8;
    const unsigned m = std::max({ Colour.Red, Colour.Green, Colour.Blue });
    if (m == 0)
        return;
    const std::uint64_t n[3] = { Colour.Red * 255 / m, Colour.Green * 255 / m, Colour.Blue * 255 / m };
    const unsigned intensity = 255 - (255 - m) * (255 - m) / 255;
    const std::uint64_t h[3] = { Highlight & 0xFF, Highlight >> 8 & 0xFF, Highlight >> 16 & 0xFF };
    const std::uint64_t alpha = Highlight >> 24;
    for (int y = 0; y < Picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(Picture.scanLine(y));
        const uchar* mask = Mask.constScanLine(y);
        const uchar* marks = HighlightMask ? HighlightMask->constScanLine(y) : nullptr;
        for (int x = 0; x < Picture.width(); ++x) {
            if (mask[x] == 0 && (!marks || marks[x] == 0))
                continue;
            const std::uint64_t o = static_cast<std::uint64_t>(mask[x]) * intensity;
            const std::uint64_t hm = marks ? marks[x] : 0;
            const std::uint64_t weight = (hm * (65536 - o) * alpha) >> 16;
            const std::uint64_t t = 65536 - o - weight;
            const QRgb d = line[x];
            const std::uint64_t dc[3] = { static_cast<std::uint64_t>(qRed(d)), static_cast<std::uint64_t>(qGreen(d)),
                static_cast<std::uint64_t>(qBlue(d)) };
            int c[3];
            for (int k = 0; k < 3; ++k)
                c[k] = static_cast<int>((dc[k] * t + h[k] * weight + n[k] * o) >> 16);
            line[x] = qRgba(c[0], c[1], c[2], qAlpha(d));
        }
    }
}

QImage Argb(const TPngImage& Layer)
{
    return Layer.Image().convertToFormat(QImage::Format_ARGB32);
}

// A mask's level per pixel: the masks are drawn in 8-bit grey.
QImage Grey(const TPngImage& Layer)
{
    return Layer.Image().convertToFormat(QImage::Format_Grayscale8);
}

} // namespace

QImage RenderSwitchPanelImage(const TSwitchPanelLayers& Layers, const TSwitchPanelHighlights* Highlights,
    const std::uint8_t* Block, int Level, int State)
{
    if (Layers.empty() || !Layers[0] || Layers[0]->Empty())
        return {};
    const QSize size = Layers[0]->Image().size();
    QImage picture = Argb(*Layers[0]);
    for (unsigned i = 1; i <= PartLayers && i < Layers.size(); ++i) {
        if (!Layers[i] || Layers[i]->Image().size() != size)
            return {};
        const unsigned marked = i + PartLayers;
        const bool withMark = Highlights && marked < Layers.size() && Layers[marked];
        if (withMark && Layers[marked]->Image().size() != size)
            return {};
        const QImage mark = withMark ? Grey(*Layers[marked]) : QImage();
        AddLayer(picture, Grey(*Layers[i]), withMark ? &mark : nullptr, withMark ? (*Highlights)[i - 1] : 0,
            PartColour(i, Block, Level, State));
    }
    return picture;
}

int SwitchPictureHitTest(const TSwitchPanelLayers& LargeLayers, double Y, double X)
{
    if ((0.5 - X) * (0.5 - X) + (0.5 - Y) * (0.5 - Y) <= 0.064)
        return 0;
    if (X < 0 || X > 1 || Y < 0 || Y > 1)
        return -1;
    int result = -1;
    int best = 0;
    for (unsigned led = 1; led <= 4; ++led) {
        const unsigned index = PartLayers + 1 + led;
        if (index >= LargeLayers.size() || !LargeLayers[index] || LargeLayers[index]->Empty())
            break;
        const QImage& mask = LargeLayers[index]->Image();
        const int px = std::min(static_cast<int>(std::lround(X * mask.width())), mask.width() - 1);
        const int py = std::min(static_cast<int>(std::lround(Y * mask.height())), mask.height() - 1);
        const int v = qRed(mask.pixel(px, py));
        if (v > 0 && v >= best) {
            result = static_cast<int>(led);
            best = v;
        } else if (result >= 0) {
            break;
        }
    }
    return result;
}
