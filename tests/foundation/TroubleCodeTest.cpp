/*
 * Checks the conversion between two-byte trouble codes and their five-character text in both
 * directions. The second byte holds the letter in its top two bits (P, C, B, U for 0 to 3), the
 * first digit in the next two and the second digit in its low half; the first byte gives the last
 * two digits. The swapped form reads the bytes in the opposite order.
 */
#include "foundation/TroubleCode.h"

#include <gtest/gtest.h>

#include <array>

using namespace TroubleCode;
using Bytes = std::array<uint8_t, 2>;

TEST(TroubleCode, BytesGiveLetterAndFourDigits)
{
    struct Case {
        Bytes bytes; // first, second
        const char* text;
        const char* swapped;
    };
    // clang-format off
    const Case cases[] = {
        {{0x01, 0x03}, "P0301", "P0103"},
        {{0x34, 0xC1}, "U0134", "P34C1"},
        {{0x00, 0x40}, "C0000", "P0040"},
        {{0x00, 0x80}, "B0000", "P0080"},
        {{0xFF, 0xFF}, "U3FFF", "U3FFF"},
        {{0xAB, 0x2D}, "P2DAB", "B2B2D"},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(TroubleCodeToStr(c.bytes), c.text);
        EXPECT_EQ(TroubleCodeToStrSwapped(c.bytes), c.swapped);
    }
}

TEST(TroubleCode, TextGivesBytes)
{
    const std::pair<const char*, Bytes> accepted[] = {
        { " p0301 ", { 0x01, 0x03 } },
        { "P4301", { 0x01, 0x03 } }, // the first digit counts with two bits
        { "u3fff", { 0xFF, 0xFF } },
        { "B1a2F", { 0x2F, 0x9A } },
        { "\tC0000\n", { 0x00, 0x40 } },
    };
    for (const auto& [text, bytes] : accepted) {
        // The filler matches no expected byte, so a byte left unwritten shows up.
        Bytes out{ 0x55, 0x55 };
        EXPECT_TRUE(StrToTroubleCode(text, out)) << text;
        EXPECT_EQ(out, bytes) << text;
    }
    for (const char* text : { "X0301", "P030", "P03G1", "", "P03011", "P 301", "0P301", "P-301" }) {
        Bytes out{};
        EXPECT_FALSE(StrToTroubleCode(text, out)) << text;
    }
    Bytes out{};
    // The literal is split because a hex escape swallows all hex digits that follow, and 0301
    // would become part of it.
    EXPECT_FALSE(StrToTroubleCode(QString::fromUtf8("\xEF\xBC\xB0"
                                                    "0301"),
        out));                                                              // full-width P
    EXPECT_FALSE(StrToTroubleCode(QString::fromUtf8("P030\xD9\xA1"), out)); // Arabic-Indic one
}

TEST(TroubleCode, EveryCodeComesBack)
{
    // An int counter, since a 16-bit one would wrap at 0xFFFF and never end the loop. The low byte
    // goes first: 0x0301 becomes 0x01, 0x03, which is P0301.
    for (int value = 0; value <= 0xFFFF; ++value) {
        const Bytes bytes{ static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8) };
        Bytes back{};
        ASSERT_TRUE(StrToTroubleCode(TroubleCodeToStr(bytes), back)) << value;
        ASSERT_EQ(back, bytes) << value;
    }
}
