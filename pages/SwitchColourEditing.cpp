/*
 * Turns cells of the colour grid into bits of a selection mask and those bits into byte offsets of
 * the settings block, then paints, reads or shifts the colours found there. Painting goes through
 * EffectiveMask, which may narrow or widen the selection for the basic page; ReadHsv and
 * ShiftCells take the bits as they come. The arithmetic is integer throughout and nothing is
 * remembered between calls, so a shift needs both the old and the new position.
 */
#include "pages/SwitchColourEditing.h"

#include <algorithm>

namespace SwitchColours {

namespace {

constexpr int ButtonOffset = 60;
constexpr std::uint32_t LevelRows = 0xFFFF0, ReserveRow = 0xF;
// The level pattern: at level index L the LEDs 1 to L lit, those above off.
constexpr std::uint32_t LevelPattern = 0xF7310, LevelDark = 0x8CE0;
constexpr std::uint32_t ReserveLed = 0x1, ReserveDark = 0xE;

bool IsGrey(TRgb C)
{
    return C.R == C.G && C.G == C.B;
}

int Max(TRgb C)
{
    return std::max({ C.R, C.G, C.B });
}

int Min(TRgb C)
{
    return std::min({ C.R, C.G, C.B });
}

// Visits the set bits in ascending order. Bits outside UsedBits are skipped, so Do gets no bit
// without a colour in the block.
template <class F>
void ForEachBit(std::uint32_t Mask, F&& Do)
{
    for (int bit = 0; bit < 24; ++bit)
        if ((Mask & UsedBits & (1u << bit)) != 0)
            Do(bit);
}

} // namespace

int CellOffset(int Column, int Row)
{
    if (Column < 1 || Column > 4 || Row < 0 || Row >= Rows)
        return -1;
    if (Row == 0)
        return Column <= 2 ? ButtonOffset : ButtonOffset + 3;
    // Rows run opposite to the block: row 5 starts at offset 0 and row 1 at 48. Column 3 of row 2
    // gives 3 * 12 + 2 * 3 = 42, the same place BitOffset finds for its bit 14.
    return (5 - Row) * 12 + (Column - 1) * 3;
}

int CellBit(int Column, int Row)
{
    if (Column < 1 || Column > 4 || Row < 0 || Row >= Rows)
        return -1;
    if (Row == 0)
        return Column <= 2 ? 21 : 23;
    return (5 - Row) * 4 + Column - 1;
}

std::uint32_t RectMask(int Column1, int Row1, int Column2, int Row2)
{
    const int top = std::min(Row1, Row2), bottom = std::max(Row1, Row2);
    // Makes the 1-based columns a 0-based half-open range and cuts off the header column, so
    // columns 0 to 2 become left 0, right 2.
    const int left = std::max(std::min(Column1, Column2) - 1, 0), right = std::min(std::max(Column1, Column2), 4);
    std::uint32_t mask = 0;
    for (int row = std::max(top, 0); row <= std::min(bottom, Rows - 1); ++row) {
        // The button row takes the sixth nibble, bits 20 to 23, of which UsedBits keeps only 21
        // and 23.
        const int nibble = row == 0 ? 5 : 5 - row;
        for (int column = left; column < right; ++column)
            mask |= 1u << (nibble * 4 + column);
    }
    return mask & UsedBits;
}

std::uint32_t RowMask(int Row)
{
    return Row == 0 ? PetrolBit | GasBit : 0xFu << ((5 - Row) * 4);
}

int BitOffset(int Bit)
{
    // The buttons need their own cases: the LED formula would give 63 for bit 21, which is the gas
    // button's offset.
    if (Bit == 21)
        return ButtonOffset;
    if (Bit == 23)
        return ButtonOffset + 3;
    return Bit / 4 * 12 + Bit % 4 * 3;
}

// The advanced page (Tab not 0) takes the selection as it is. On the basic page the chosen
// button's bit alone survives from the button row, and the levels depend on the level chooser.
TEffect EffectiveMask(std::uint32_t Mask, const TView& View)
{
    if (View.Tab != 0)
        return { Mask & UsedBits, 0 };
    TEffect effect;
    effect.Set = Mask & (View.Button == 0 ? PetrolBit : GasBit);
    // With a single level on view only its four LEDs count: level chooser 1 gives index 4, bits 16
    // to 19.
    if (View.Level >= 1 && View.Level <= 5) {
        const int index = 5 - View.Level;
        effect.Set |= Mask & (0xFu << (index * 4));
        return effect;
    }
    // In the combined view one selected LED of the upper four levels stands for them all: the
    // whole pattern is set and the remaining LEDs go dark. The two constants together cover
    // exactly LevelRows.
    if ((Mask & LevelRows) != 0) {
        effect.Set |= LevelPattern;
        effect.Clear |= LevelDark;
    }
    if ((Mask & ReserveRow) != 0) {
        effect.Set |= ReserveLed;
        effect.Clear |= ReserveDark;
    }
    return effect;
}

void ApplyColorToMask(TUstawieniaCentralki& Block, std::uint32_t Mask, TRgb Colour, const TView& View)
{
    const TEffect effect = EffectiveMask(Mask, View);
    ForEachBit(effect.Set | effect.Clear,
        [&](int Bit) { StoreColour(Block, BitOffset(Bit), (effect.Clear & (1u << Bit)) != 0 ? TRgb{} : Colour); });
}

// The spread of the channels relative to the largest, scaled to 0-255 and rounded; black gives 0
// instead of a division by zero. {200, 100, 50} gives (150 * 255 + 100) / 200 = 191.
int Saturation(TRgb C)
{
    const int max = Max(C);
    return max == 0 ? 0 : ((max - Min(C)) * 255 + max / 2) / max;
}

// The largest channel picks the base 0, 240 or 480, and the other two move it by up to 120 either
// way. {200, 100, 50} gives (50 * 120 + 75) / 150 = 40, that is 20 degrees; a grey has no hue and
// gives 0.
int Hue(TRgb C)
{
    const int max = Max(C), d = max - Min(C);
    if (d == 0)
        return 0;
    if (C.R == max)
        return ((C.G - C.B) * 120 + d / 2) / d;
    if (C.G == max)
        return ((C.B - C.R) * 120 + d / 2) / d + 240;
    return ((C.R - C.G) * 120 + d / 2) / d + 480;
}

// Value and saturation are the largest found among the cells. The hue is reported only when all
// cells that are not grey hold exactly the same colour, otherwise it is 0; an empty selection
// leaves Any false.
THsvReading ReadHsv(const TUstawieniaCentralki& Block, std::uint32_t Set)
{
    THsvReading reading;
    bool hueKnown = false, hueMixed = false;
    TRgb first;
    ForEachBit(Set, [&](int Bit) {
        const TRgb colour = ColourAt(Block, BitOffset(Bit));
        reading.Any = true;
        reading.Value = std::max(reading.Value, Max(colour));
        reading.Saturation = std::max(reading.Saturation, Saturation(colour));
        if (IsGrey(colour))
            return;
        if (!hueKnown) {
            hueKnown = true;
            first = colour;
        } else if (!(colour == first)) {
            hueMixed = true;
        }
    });
    reading.Hue = hueKnown && !hueMixed ? Hue(first) : 0;
    return reading;
}

TRgb ShiftColour(TRgb C, THsvChannel Channel, int Position, int Old)
{
    const int max = Max(C), min = Min(C);
    switch (Channel) {
    case THsvChannel::Value: {
        // Scales the channels in proportion, which keeps their ratio: from 200 to 100, {200, 100,
        // 50} becomes {100, 50, 25}. From an Old of 0 there is no ratio, so the result is a grey
        // of the new brightness.
        const auto scale = [&](int V) { return Old == 0 ? Position : (V * Position + Old / 2) / Old; };
        return { std::clamp(scale(C.R), 0, 255), std::clamp(scale(C.G), 0, 255), std::clamp(scale(C.B), 0, 255) };
    }
    case THsvChannel::Saturation: {
        const int s = std::clamp(Saturation(C) + Position - Old, 0, 255);
        // f is the new smallest channel; the largest stays, so the brightness does not change. A
        // grey has no hue to keep and is tinted red.
        const int f = max - (s * max + 127) / 255;
        if (max == min)
            return { max, f, f };
        // k stretches each channel's distance from the largest, in 255ths. {200, 100, 50} brought
        // to saturation 100 has f = 122 and k = 133 and becomes {200, 148, 122}.
        const int k = ((max - f) * 255 + (max - min) / 2) / (max - min);
        const auto scale = [&](int V) { return std::clamp(k * (V - max) / 255 + max, 0, 255); };
        return { scale(C.R), scale(C.G), scale(C.B) };
    }
    case THsvChannel::Hue: {
        if (max == min)
            return C;
        // The second remainder brings negative sums into 0-719, as Hue itself can be negative.
        const int h = ((Hue(C) + Position - Old) % 720 + 720) % 720;
        const int g = h % 240;
        // Within each third of the circle the middle channel rises for 120 steps and falls for
        // 120. Hue 40 moved by 120 gives h = 160 and t = 80, so {200, 100, 50} becomes {150, 200,
        // 50}.
        const int t = g < 120 ? g : 240 - g;
        const int o = min + ((max - min) * t + 60) / 120;
        if (h < 120)
            return { max, o, min };
        if (h < 240)
            return { o, max, min };
        if (h < 360)
            return { min, max, o };
        if (h < 480)
            return { min, o, max };
        if (h < 600)
            return { o, min, max };
        return { max, min, o };
    }
    }
    return C;
}

void ShiftCells(const TUstawieniaCentralki& Source, TUstawieniaCentralki& Target, std::uint32_t Set,
    THsvChannel Channel, int Position, int Old)
{
    // Each shift is worked out from Source, so repeated calls with one Source do not add up their
    // rounding; bytes outside the selection are copied unchanged.
    Target = Source;
    ForEachBit(Set, [&](int Bit) {
        const int offset = BitOffset(Bit);
        StoreColour(Target, offset, ShiftColour(ColourAt(Source, offset), Channel, Position, Old));
    });
}

// Compares exact colours and leaves the buttons out. An upper part that is black throughout also
// counts as following the pattern.
TPatterns FollowedPatterns(const TUstawieniaCentralki& Block)
{
    const auto led = [&Block](int Level, int Led) { return ColourAt(Block, Level * 12 + Led * 3); };
    TPatterns followed;
    for (int k = 1; k < 4; ++k)
        followed.Reserve = followed.Reserve && led(0, k) == TRgb{};
    const TRgb lit = led(1, 0);
    for (int level = 1; level <= 4; ++level)
        for (int k = 0; k < 4; ++k)
            followed.Levels = followed.Levels && led(level, k) == (k < level ? lit : TRgb{});
    return followed;
}

TRgb ColourAt(const TUstawieniaCentralki& Block, int Offset)
{
    return { Block[Offset], Block[Offset + 1], Block[Offset + 2] };
}

void StoreColour(TUstawieniaCentralki& Block, int Offset, TRgb Colour)
{
    Block[Offset] = static_cast<std::uint8_t>(Colour.R);
    Block[Offset + 1] = static_cast<std::uint8_t>(Colour.G);
    Block[Offset + 2] = static_cast<std::uint8_t>(Colour.B);
}

std::uint32_t ToColorRef(TRgb C)
{
    return static_cast<std::uint32_t>(C.R | C.G << 8 | C.B << 16);
}

TRgb FromColorRef(std::uint32_t C)
{
    return { static_cast<int>(C & 0xFF), static_cast<int>((C >> 8) & 0xFF), static_cast<int>((C >> 16) & 0xFF) };
}

} // namespace SwitchColours
