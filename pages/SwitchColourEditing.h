#pragma once
// The colour rules of the RGB switch panel's settings: which bytes of the
// settings block a cell of the colour grid holds, which cells a selection
// colours or blackens on the basic and the advanced page, the brightness,
// saturation and hue read-out of a selection and its shifts.
#include "controller/TUstawieniaCentralki.h"

#include <cstdint>

namespace SwitchColours {

// A colour as red, green, blue.
struct TRgb {
    int R = 0, G = 0, B = 0;
    bool operator==(const TRgb&) const = default;
};

// The grid: row 0 the button (columns 1-2 petrol, 3-4 gas), rows 1 to 5 the
// levels "4" down to the reserve, columns 1 to 4 its LEDs.
constexpr int Columns = 5, Rows = 6;
// Bits 0-19 the LEDs (level index × 4 + LED), 21 petrol, 23 gas.
constexpr std::uint32_t PetrolBit = 1u << 21, GasBit = 1u << 23;
constexpr std::uint32_t UsedBits = 0xAFFFFF;
// The block's offset of a cell; -1 for a header.
int CellOffset(int Column, int Row);
// The selection bit of a cell; -1 for a header.
int CellBit(int Column, int Row);
// The cells of the rectangle between two corners in any order.
std::uint32_t RectMask(int Column1, int Row1, int Column2, int Row2);
// A whole row: its LEDs, or both button cells.
std::uint32_t RowMask(int Row);
// The offset of a selection bit's colour.
int BitOffset(int Bit);

// How the basic page reads a selection: its button chooser (0 petrol,
// 1 gas) and level chooser (0 the combined view, 1 to 5 the levels "4"
// down to the reserve).
struct TView {
    int Tab = 1;
    int Button = 0;
    int Level = 0;
};
struct TEffect {
    std::uint32_t Set = 0, Clear = 0;
};
TEffect EffectiveMask(std::uint32_t Mask, const TView& View);
// Colours the cells a selection sets and blackens those it clears.
void ApplyColorToMask(TUstawieniaCentralki& Block, std::uint32_t Mask, TRgb Colour, const TView& View);

int Saturation(TRgb Colour);
// In half degrees; red largest with blue above green gives a negative hue.
int Hue(TRgb Colour);
struct THsvReading {
    bool Any = false;
    int Value = 0, Saturation = 0, Hue = 0;
};
THsvReading ReadHsv(const TUstawieniaCentralki& Block, std::uint32_t Set);

enum class THsvChannel { Value, Saturation, Hue };
TRgb ShiftColour(TRgb Colour, THsvChannel Channel, int Position, int Old);
// The set cells of Source shifted into Target.
void ShiftCells(const TUstawieniaCentralki& Source, TUstawieniaCentralki& Target, std::uint32_t Set,
    THsvChannel Channel, int Position, int Old);

// Whether a block follows the simple patterns the basic page sets: the
// reserve lights LED 1 alone, and each level L lights LEDs 1 to L in the
// colour of level 1's LED.
struct TPatterns {
    bool Reserve = true, Levels = true;
};
TPatterns FollowedPatterns(const TUstawieniaCentralki& Block);

TRgb ColourAt(const TUstawieniaCentralki& Block, int Offset);
void StoreColour(TUstawieniaCentralki& Block, int Offset, TRgb Colour);
// The 0x00BBGGRR form the windows use.
std::uint32_t ToColorRef(TRgb Colour);
TRgb FromColorRef(std::uint32_t Colour);

} // namespace SwitchColours
