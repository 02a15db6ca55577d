#include "mainwindow/TSwitchPanelComposer.h"

#include "platform/vcl/TPngImage.h"

#include <algorithm>

namespace {

struct TRgb {
    unsigned Red = 0, Green = 0, Blue = 0;
};

constexpr unsigned ButtonPetrol = 60, ButtonGas = 63;
constexpr unsigned BytesPerLevel = 12;

TRgb At(const std::uint8_t* Bytes)
{
    return { Bytes[0], Bytes[1], Bytes[2] };
}

// The colour of part Index (0 the button, 1 to 4 LEDs 1 to 4).
TRgb PartColour(std::size_t Index, const std::uint8_t* Block, int Level, int State)
{
    if (Index == 0) {
        if (Block)
            return At(Block + (State ? ButtonGas : ButtonPetrol));
        return State ? TRgb{ 0, 255, 0 } : TRgb{};
    }
    const int led = static_cast<int>(Index);
    if (Level < 1 || Level > 5)
        return {};
    if (Block)
        return At(Block + (Level - 1) * BytesPerLevel + (led - 1) * 3);
    if (Level == 1)
        return led == 1 ? TRgb{ 255, 0, 0 } : TRgb{};
    return led <= Level - 1 ? TRgb{ 0, 255, 0 } : TRgb{};
}

// One part's colour brought to full brightness, its intensity and its
// highlight. Every product of the blend fits 32 bits: the three weights
// add up to 65536 and each channel is at most 255.
struct TBlend {
    std::uint32_t N[3];
    std::uint32_t Intensity;
    std::uint32_t H[3];
    std::uint32_t Alpha;
};

// A colour's blend; black, which adds nothing, has intensity 0.
TBlend BlendOf(TRgb Colour, std::uint32_t Mark)
{
    // Blue is drawn with some green added.
    if (Colour.Blue > Colour.Green)
        Colour.Green += (Colour.Blue - Colour.Green) * 3 / 8;
    const unsigned m = std::max({ Colour.Red, Colour.Green, Colour.Blue });
    if (m == 0)
        return {};
    return { { Colour.Red * 255 / m, Colour.Green * 255 / m, Colour.Blue * 255 / m }, 255 - (255 - m) * (255 - m) / 255,
        { Mark & 0xFF, Mark >> 8 & 0xFF, Mark >> 16 & 0xFF }, Mark >> 24 };
}

// Pixels the part's masks leave at 0 come out as they were, so a stretch is
// blended whole, without a test per pixel.
template <bool WithMarks>
void BlendStretch(QRgb* Line, const uchar* Mask, const uchar* Marks, int First, int Last, const TBlend& B)
{
    for (int x = First; x <= Last; ++x) {
        const std::uint32_t o = Mask[x] * B.Intensity;
        std::uint32_t weight = 0;
        if constexpr (WithMarks)
            weight = (Marks[x] * (65536 - o) * B.Alpha) >> 16;
        const std::uint32_t t = 65536 - o - weight;
        const QRgb d = Line[x];
        const std::uint32_t r = (qRed(d) * t + B.H[0] * weight + B.N[0] * o) >> 16;
        const std::uint32_t g = (qGreen(d) * t + B.H[1] * weight + B.N[1] * o) >> 16;
        const std::uint32_t b = (qBlue(d) * t + B.H[2] * weight + B.N[2] * o) >> 16;
        Line[x] = (d & 0xFF000000u) | r << 16 | g << 8 | b;
    }
}

// A mask's level per pixel: the masks are drawn in 8-bit grey.
QImage Grey(const TPngImage& Layer)
{
    return Layer.Image().convertToFormat(QImage::Format_Grayscale8);
}

} // namespace

std::vector<TSwitchPanelComposer::TStretch> TSwitchPanelComposer::Stretches(const QImage& Mask, const QImage& Marks)
{
    std::vector<TStretch> stretches;
    for (int y = 0; y < Mask.height(); ++y) {
        const uchar* mask = Mask.constScanLine(y);
        const uchar* marks = Marks.isNull() ? nullptr : Marks.constScanLine(y);
        const auto covered = [&](int X) { return mask[X] || (marks && marks[X]); };
        int first = 0, last = Mask.width() - 1;
        while (first <= last && !covered(first))
            ++first;
        while (last >= first && !covered(last))
            --last;
        if (first <= last)
            stretches.push_back({ y, first, last });
    }
    return stretches;
}

TSwitchPanelComposer::TSwitchPanelComposer(const TSwitchPanelLayers& Layers)
{
    if (Layers.empty() || !Layers[0] || Layers[0]->Empty())
        return;
    const QSize size = Layers[0]->Image().size();
    for (std::size_t i = 1; i <= SwitchPanelParts && i < Layers.size(); ++i) {
        if (!Layers[i] || Layers[i]->Image().size() != size)
            return;
        TPart part{ Grey(*Layers[i]), QImage(), {}, {} };
        const std::size_t marked = i + SwitchPanelParts;
        if (marked < Layers.size() && Layers[marked]) {
            if (Layers[marked]->Image().size() == size)
                part.Marks = Grey(*Layers[marked]);
            else
                FMarksFit = false;
        }
        part.Plain = Stretches(part.Mask, QImage());
        part.Marked = part.Marks.isNull() ? part.Plain : Stretches(part.Mask, part.Marks);
        FParts.push_back(std::move(part));
    }
    FBase = Layers[0]->Image().convertToFormat(QImage::Format_ARGB32);
}

QImage TSwitchPanelComposer::Render(const TSwitchPanelHighlights* Highlights, const std::uint8_t* Block, int Level,
    int State) const
{
    if (FBase.isNull() || (Highlights && !FMarksFit))
        return {};
    QImage picture = FBase.copy();
    uchar* bits = picture.bits();
    for (std::size_t i = 0; i < FParts.size(); ++i) {
        const TPart& part = FParts[i];
        // A highlight without alpha weighs nothing: the part blends as unmarked.
        const std::uint32_t mark = Highlights && !part.Marks.isNull() ? (*Highlights)[i] : 0;
        const bool marked = mark >> 24 != 0;
        const TBlend blend = BlendOf(PartColour(i, Block, Level, State), mark);
        if (blend.Intensity == 0)
            continue;
        for (const TStretch& s : marked ? part.Marked : part.Plain) {
            auto* line = reinterpret_cast<QRgb*>(bits + s.Y * picture.bytesPerLine());
            const uchar* mask = part.Mask.constScanLine(s.Y);
            if (marked)
                BlendStretch<true>(line, mask, part.Marks.constScanLine(s.Y), s.First, s.Last, blend);
            else
                BlendStretch<false>(line, mask, nullptr, s.First, s.Last, blend);
        }
    }
    return picture;
}
