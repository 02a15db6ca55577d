/*
 * Checks the colour editing of the switch's settings block, from picking cells to changing their
 * bytes. Cells are named by column and row, and map both to a byte offset in the block and to a
 * bit in a selection mask. A view then turns the selected mask into cells to set and cells to
 * clear, and colours are written or shifted through it. The tests are independent, each building
 * its own block.
 */
#include "pages/SwitchColourEditing.h"

#include <gtest/gtest.h>

using namespace SwitchColours;

namespace {

TEST(SwitchColourEditingTest, CellsMapToTheirBytesAndBits)
{
    // Rows run upwards in memory: an LED's offset is 12 × (5 - row) + 3 × (column - 1), so column
    // 4 of row 1 gives 48 + 9 = 57.
    EXPECT_EQ(CellOffset(1, 5), 0);  // reserve, LED 1
    EXPECT_EQ(CellOffset(4, 1), 57); // level "4", LED 4
    EXPECT_EQ(CellOffset(2, 0), 60);
    EXPECT_EQ(CellOffset(4, 0), 63);
    EXPECT_EQ(CellOffset(0, 3), -1);
    EXPECT_EQ(CellBit(1, 1), 16);
    EXPECT_EQ(CellBit(3, 0), 23);
    // The corners may come in either order.
    EXPECT_EQ(RectMask(4, 5, 1, 1), 0xFFFFFu);
    EXPECT_EQ(RectMask(0, 0, 4, 0), PetrolBit | GasBit);
    // Columns 2 and 3 give bits 13 and 14 in row 2, and 9 and 10 in row 3.
    EXPECT_EQ(RectMask(2, 2, 3, 3), 0x6600u);
    EXPECT_EQ(RowMask(5), 0xFu);
    for (int bit = 0; bit < 20; ++bit)
        EXPECT_EQ(BitOffset(bit), CellOffset(bit % 4 + 1, 5 - bit / 4));
}

TEST(SwitchColourEditingTest, EffectiveMasksFollowTheTabAndView)
{
    const struct {
        std::uint32_t Mask;
        TView View;
        std::uint32_t Set, Clear;
    } cases[] = {
        { 0xFFFFFFFF, { 1, 0, 0 }, 0xAFFFFF, 0 }, { 0xFFFFFFFF, { 0, 1, 0 }, GasBit | 0xF7311, 0x8CEE },
        { 1u << 13, { 0, 0, 0 }, 0xF7310, 0x8CE0 },         // LED 2 of level "3": the level pattern
        { 1u << 2, { 0, 0, 0 }, 0x1, 0xE },                 // the reserve pattern
        { 0xFFFFFFFF, { 0, 0, 2 }, PetrolBit | 0xF000, 0 }, // level "3" alone
        { GasBit, { 0, 0, 5 }, 0, 0 },                      // gas not chosen
    };
    for (const auto& c : cases) {
        // Each hex digit of the LED part is one row, the reserve lowest. The pattern 0xF7310
        // lights one LED for level 1, two for level 2 and so on, and Clear holds the rest of the
        // touched rows. In the first case every selected cell is set as it is and nothing is
        // cleared.
        const TEffect effect = EffectiveMask(c.Mask, c.View);
        EXPECT_EQ(effect.Set, c.Set) << std::hex << c.Mask;
        EXPECT_EQ(effect.Clear, c.Clear) << std::hex << c.Mask;
    }
}

TEST(SwitchColourEditingTest, CombinedViewColourOnLedThreeSetsTheLevelPatternAndKeepsTheReserve)
{
    TUstawieniaCentralki block;
    // A filler other than zero tells a cell that was blacked out from one never touched.
    block.fill(9);
    ApplyColorToMask(block, 1u << CellBit(3, 2), { 1, 2, 3 }, { 0, 0, 0 });
    for (int level = 1; level <= 4; ++level)
        for (int led = 0; led < 4; ++led) {
            const TRgb expected = led < level ? TRgb{ 1, 2, 3 } : TRgb{};
            EXPECT_EQ(ColourAt(block, level * 12 + led * 3), expected) << level << " " << led;
        }
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(block[i], 9);
    EXPECT_EQ(block[60], 9);
}

TEST(SwitchColourEditingTest, AllSelectedAndRedOnTheAdvancedTabColoursEveryCell)
{
    TUstawieniaCentralki block{};
    ApplyColorToMask(block, 0xFFFFFFFF, { 255, 0, 0 }, { 1, 0, 0 });
    // Twenty LED cells and the two at 60 and 63 make 22 colours, ending at byte 65; byte 66 must
    // stay as it was.
    for (int offset = 0; offset < 66; offset += 3)
        EXPECT_EQ(ColourAt(block, offset), (TRgb{ 255, 0, 0 })) << offset;
    EXPECT_EQ(block[66], 0);
}

TEST(SwitchColourEditingTest, HsvReadOutAndShifts)
{
    // Hue counts 720 to the full circle, so green is 240. A red leaning to blue comes out negative
    // instead of near 720.
    EXPECT_EQ(Hue({ 255, 0, 128 }), -59);
    EXPECT_EQ(Hue({ 0, 255, 0 }), 240);
    EXPECT_EQ(Saturation({ 40, 0, 0 }), 255);
    // Black has no largest channel to divide by and must give 0.
    EXPECT_EQ(Saturation({ 0, 0, 0 }), 0);
    const struct {
        TRgb From;
        THsvChannel Channel;
        int Position, Old;
        TRgb To;
    } cases[] = {
        { { 255, 0, 0 }, THsvChannel::Hue, 120, 0, { 255, 255, 0 } },
        { { 255, 0, 0 }, THsvChannel::Hue, 0, 720, { 255, 0, 0 } },
        { { 100, 100, 100 }, THsvChannel::Hue, 300, 0, { 100, 100, 100 } },
        { { 100, 100, 100 }, THsvChannel::Saturation, 128, 0, { 100, 50, 50 } },
        { { 255, 128, 0 }, THsvChannel::Value, 128, 255, { 128, 64, 0 } },
        { { 10, 20, 30 }, THsvChannel::Value, 7, 0, { 7, 7, 7 } },
        { { 200, 100, 0 }, THsvChannel::Saturation, 0, 255, { 200, 200, 200 } },
    };
    // A grey has no hue to turn, and gains saturation towards red. Value scales the channels by
    // Position over Old, 128 from 255 halving them; with Old at 0 there is no ratio, and all three
    // take the position.
    for (const auto& c : cases)
        EXPECT_EQ(ShiftColour(c.From, c.Channel, c.Position, c.Old), c.To) << c.From.R << "," << c.From.G;
}

TEST(SwitchColourEditingTest, ReadingOverASelectionTakesTheLargestAndACommonHue)
{
    TUstawieniaCentralki block{};
    StoreColour(block, 0, { 255, 0, 128 });
    StoreColour(block, 3, { 100, 100, 100 });
    StoreColour(block, 6, { 128, 0, 64 });
    THsvReading reading = ReadHsv(block, 0x3);
    EXPECT_TRUE(reading.Any);
    EXPECT_EQ(reading.Value, 255);
    EXPECT_EQ(reading.Saturation, 255);
    EXPECT_EQ(reading.Hue, -59); // the grey cell has no hue
    // The third cell is the first colour at half brightness, yet its hue rounds differently, so
    // there is no common hue and 0 comes back.
    EXPECT_EQ(ReadHsv(block, 0x7).Hue, 0);
    EXPECT_FALSE(ReadHsv(block, 0).Any);
    TUstawieniaCentralki shifted{};
    ShiftCells(block, shifted, 0x1, THsvChannel::Value, 128, 255);
    EXPECT_EQ(ColourAt(shifted, 0), (TRgb{ 128, 0, 64 }));
    // The cell outside the mask is carried over from the source unchanged, since the target began
    // as zeros.
    EXPECT_EQ(ColourAt(shifted, 3), (TRgb{ 100, 100, 100 }));
}

} // namespace
