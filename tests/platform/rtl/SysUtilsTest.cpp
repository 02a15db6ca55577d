/*
 * Tests FormatFloat, which lays a number into a picture of digits, separators and literal text,
 * and FloatToStr, which needs no picture. Tables of picture, value and expected text run through
 * ExpectAll with one of two separator settings. They cover rounding, sections, exponents and the
 * values for which the picture is given up.
 */
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>
#include <limits>

namespace {
struct TCase {
    const char* Format;
    // A literal without L is rounded to double before it is widened, so 1.005 and 1.005L are
    // different inputs and may give different texts.
    long double Value;
    const char* Expected;
};

const TFormatSettings Dot; // '.' and ','
// The decimal separator comes first, then the one for thousands.
const TFormatSettings Comma{ u',', u'.' };

void ExpectAll(const std::vector<TCase>& cases, const TFormatSettings& settings)
{
    for (const TCase& c : cases)
        EXPECT_EQ(SysUtils::FormatFloat(QString::fromUtf8(c.Format), c.Value, settings), QString::fromUtf8(c.Expected))
            << c.Format << " with " << double(c.Value);
}
}

TEST(FormatFloat, RoundsHalvesAwayFromZeroOnTheDecimalDigits)
{
    // As a double, 1.005 is 1.00499999999999989 to 18 digits, which is below the half and gives
    // 1.00. 1.005L becomes exactly 1.005 at 18 digits, so the half rounds up to 1.01.
    ExpectAll(
        {
            { "0", 2.5, "3" },
            { "0", -2.5, "-3" },
            { "0", 0.5, "1" },
            { "0.00", 0.125, "0.13" },
            { "0.0", 0.25, "0.3" },
            { "0.00", 1.005, "1.00" },  // the double lies below the half
            { "0.00", 1.005L, "1.01" }, // 18 significant digits first, then the half
            { "0.00", 9.995L, "10.00" },
            { "#", 0.4, "" },
            { "0.0", 1e-4000L, "0.0" },
        },
        Dot);
}

TEST(FormatFloat, LaysDigitsIntoThePicture)
{
    // A 0 forces a digit and a # shows one only if needed, so zero in "#.##" leaves nothing. Whole
    // digits are kept even where the picture has no place for them: 1.5 in ".00" gives 1.50. Past
    // 18 significant digits come zeros, as 1/3 shows.
    ExpectAll(
        {
            { "000", 5, "005" },
            { "#.##", 0, "" },
            { "#.##", 0.05, ".05" },
            { "0.00#", 1.5, "1.50" },
            { "0.00#", 1.2346, "1.235" },
            { ".00", 1.5, "1.50" },
            { "#,##0", 5, "5" },
            { "#,##0", 123456, "123,456" },
            { "#,##0", -123456, "-123,456" },
            { "#,##0.00", 1234567.891, "1,234,567.89" },
            { "0.0", -0.01, "-0.0" },
            { "'$'0", -5, "-$5" },
            { "0\" %\"", 12.4, "12 %" },
            { "###0' %; '", 7, "7 %; " },
            { "0.0 'unclosed", 1, "1.0 unclosed" },
            { "0.000000000000000000000000000000", 1.0L / 3, "0.333333333333333333000000000000" },
        },
        Dot);
    // The picture itself keeps '.' and ',' whatever the settings are; only the output changes.
    ExpectAll({ { "#,##0.00", 1234567.891, "1.234.567,89" } }, Comma);
}

TEST(FormatFloat, ChoosesTheSectionBySignAndRoundedZero)
{
    // The third section takes whatever rounds to zero in the picture, so both 0.01 and -0.01 give
    // "zero". Without it, -0.01 stays in the negative section. A semicolon inside quotes does not
    // divide sections.
    ExpectAll(
        {
            { "0.0;(0.0)", -2, "(2.0)" },
            { "0.0;(0.0)", -0.01, "(0.0)" },
            { "0.0;(0.0);zero", 0, "zero" },
            { "0.0;(0.0);zero", -0.01, "zero" },
            { "0.0;(0.0);zero", 0.01, "zero" },
            { "0.0;;zero", -2, "-2.0" }, // an empty section falls back to the first
            { "\"a;b\"0;x0", -1, "x1" },
            { ";(0)", 5, "5" },
            { "", 1.5, "1.5" },
        },
        Dot);
}

TEST(FormatFloat, WritesExponents)
{
    // E+ writes the sign of the exponent in any case, E- only a minus. The zeros after it set a
    // least number of digits: 300 keeps all three in E+0. An E with no sign after it is plain
    // text.
    ExpectAll(
        {
            { "0.00E+00", 12345, "1.23E+04" },
            { "0.00E-00", 12345, "1.23E04" },
            { "0.00e-00", 0.0123, "1.23e-02" },
            { "0.00E+00", 0, "0.00E+00" },
            { "0.0E+0", 1e300, "1.0E+300" },
            { "0E", 5, "5E" },
        },
        Dot);
}

TEST(FormatFloat, FallsBackToTheGeneralFormat)
{
    const long double inf = std::numeric_limits<long double>::infinity();
    // A whole number of 18 digits still fills the picture, while 1.5e19 and above go to the
    // general format.
    ExpectAll(
        {
            { "0", 123456789012345678.0L, "123456789012345678" },
            { "0", 1e25, "1E25" },
            { "0.00", -1.5e19L, "-1.5E19" },
            { "0.00", std::numeric_limits<long double>::quiet_NaN(), "NAN" },
            { "0.00", inf, "INF" },
            { "0.00", -inf, "-INF" },
            { "0", std::numeric_limits<long double>::max(), "1.18973149535723E4932" },
        },
        Dot);
}

TEST(FloatToStr, GivesFifteenSignificantDigitsFixedOrScientific)
{
    // Fixed notation reaches up to 15 whole digits, so 1e15 turns scientific; on the small side
    // 0.00001 is still fixed and 0.000001 is not. The smallest value expected here is that of the
    // 80-bit extended long double, so the table holds only where long double is that type.
    const struct {
        long double Value;
        const char* Expected;
        // clang-format off
    } cases[] = {
        {0, "0"},       {-0.0, "0"},        {0.1, "0.1"},
        {100, "100"},   {-1.5, "-1.5"},     {1.0L / 3, "0.333333333333333"},
        {2.0L / 3, "0.666666666666667"},    {123456789012345, "123456789012345"},
        {1e15, "1E15"}, {0.00001, "0.00001"}, {0.000001, "1E-6"},
        {1.5e-7, "1.5E-7"}, {1e100, "1E100"}, {std::numeric_limits<long double>::denorm_min(), "3.64519953188247E-4951"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(SysUtils::FloatToStr(c.Value, Dot), QString::fromUtf8(c.Expected)) << double(c.Value);
    EXPECT_EQ(SysUtils::FloatToStr(0.5, Comma), QStringLiteral("0,5"));
}
