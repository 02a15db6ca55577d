/*
 * Pins byte reversal, bit reversal and rotation of unsigned integers to fixed expected values. The
 * first test compares single reversals with constants, then checks for all 256 byte values that
 * reversing the bits twice gives the value back. The second sends each row of a table through all
 * eight rotate functions, so one count is tried at four widths and in both directions.
 */
#include "foundation/BitOrder.h"

#include <gtest/gtest.h>

#include <climits>

using namespace BitOrder;

TEST(BitOrder, ReversesBytesAndBits)
{
    EXPECT_EQ(revbyte32(0x11223344u), 0x44332211u);
    EXPECT_EQ(revbyte64(0x1122334455667788ull), 0x8877665544332211ull);
    EXPECT_EQ(revbit8(0x01), 0x80);
    EXPECT_EQ(revbit8(0x1E), 0x78);
    EXPECT_EQ(revbit16(0x0001), 0x8000);
    // Reversing the bits also reverses the byte order: 0x12 mirrors to 0x48 and 0x34 to 0x2C, and
    // the two swap places to give 0x2C48.
    EXPECT_EQ(revbit16(0x1234), 0x2C48);
    EXPECT_EQ(revbit32(0x00000001u), 0x80000000u);
    EXPECT_EQ(revbit32(0x12345678u), 0x1E6A2C48u);
    EXPECT_EQ(revbit64(0x0000000000000001ull), 0x8000000000000000ull);
    EXPECT_EQ(revbit64(0x0123456789ABCDEFull), 0xF7B3D591E6A2C480ull);
    // The counter is wider than the tested byte, since an 8-bit one would wrap from 255 to 0 and
    // the loop would never end.
    for (unsigned v = 0; v < 256; ++v)
        EXPECT_EQ(revbit8(revbit8(static_cast<std::uint8_t>(v))), v);
}

// Counts at and beyond the width are taken modulo the width, never as a
// shift by the full width (undefined in C++, caught by the sanitizer).
TEST(BitOrder, RotationCountIsTakenModuloTheWidth)
{
    struct Case {
        unsigned count;
        std::uint8_t l8, r8;
        std::uint16_t l16, r16;
        std::uint32_t l32, r32;
        std::uint64_t l64, r64;
    };
    // Values rotated: 0x81, 0x8001, 0x80000001, 0x8000000000000001.
    // clang-format off
    const Case cases[] = {
        {0, 0x81, 0x81, 0x8001, 0x8001, 0x80000001u, 0x80000001u, 0x8000000000000001ull, 0x8000000000000001ull},
        {1, 0x03, 0xC0, 0x0003, 0xC000, 0x00000003u, 0xC0000000u, 0x0000000000000003ull, 0xC000000000000000ull},
        {8, 0x81, 0x81, 0x0180, 0x0180, 0x00000180u, 0x01800000u, 0x0000000000000180ull, 0x0180000000000000ull},
        {9, 0x03, 0xC0, 0x0300, 0x00C0, 0x00000300u, 0x00C00000u, 0x0000000000000300ull, 0x00C0000000000000ull},
        {16, 0x81, 0x81, 0x8001, 0x8001, 0x00018000u, 0x00018000u, 0x0000000000018000ull, 0x0001800000000000ull},
        {32, 0x81, 0x81, 0x8001, 0x8001, 0x80000001u, 0x80000001u, 0x0000000180000000ull, 0x0000000180000000ull},
        {64, 0x81, 0x81, 0x8001, 0x8001, 0x80000001u, 0x80000001u, 0x8000000000000001ull, 0x8000000000000001ull},
        {65, 0x03, 0xC0, 0x0003, 0xC000, 0x00000003u, 0xC0000000u, 0x0000000000000003ull, 0xC000000000000000ull},
        // UINT_MAX is -1 modulo each width: one step the other way.
        {UINT_MAX, 0xC0, 0x03, 0xC000, 0x0003, 0xC0000000u, 0x00000003u, 0xC000000000000000ull, 0x0000000000000003ull},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // Each rotated value has just its top and bottom bits set, so a bit lost at either end
        // shows: 0x81 turned left by one must give 0x03, and without the wrapped bit it would be
        // 0x02.
        EXPECT_EQ(rotl8(0x81, c.count), c.l8);
        EXPECT_EQ(rotr8(0x81, c.count), c.r8);
        EXPECT_EQ(rotl16(0x8001, c.count), c.l16);
        EXPECT_EQ(rotr16(0x8001, c.count), c.r16);
        EXPECT_EQ(rotl32(0x80000001u, c.count), c.l32);
        EXPECT_EQ(rotr32(0x80000001u, c.count), c.r32);
        EXPECT_EQ(rotl64(0x8000000000000001ull, c.count), c.l64);
        EXPECT_EQ(rotr64(0x8000000000000001ull, c.count), c.r64);
    }
}
