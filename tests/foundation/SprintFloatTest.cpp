/*
 * Checks MyString::SprintFloat, which writes a number by a pattern of placeholders, literal text
 * and up to three sections. Each test feeds a table of patterns, values and expected texts to
 * ExpectAll, grouped by rule: sign, zeros, rounding, separators, exponent, sections and literals.
 * The last tests cover values that no pattern can show and very long patterns.
 */
#include "foundation/MyString.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {
struct TCase {
    const char* Pattern;
    long double Value;
    const char* Expected;
};

const TFormatSettings Dot;
// Decimal separator first, then the one for thousands; patterns keep '.' and ',' whichever
// settings apply.
const TFormatSettings Comma{ u',', u'.' };

// The pattern and value are printed on failure because all rows share one expectation.
void ExpectAll(const std::vector<TCase>& cases, const TFormatSettings& settings = Dot)
{
    for (const TCase& c : cases)
        EXPECT_EQ(MyString::SprintFloat(QString::fromUtf8(c.Pattern), c.Value, settings), QString::fromUtf8(c.Expected))
            << "pattern " << c.Pattern << " with " << double(c.Value);
}
}

TEST(SprintFloat, PutsTheSignBeforeTheFirstShownDigit)
{
    // The sign follows padding and literal text: "__0.0" gives a blank and then -3.1, and
    // "'$'###0" gives $-5.
    ExpectAll({
        { "###0", -5, "-5" },
        { "###0", -123, "-123" },
        { "0000", -5, "-0005" },
        { "__0.0", -3.14, " -3.1" },
        { "'$'###0", -5, "$-5" },
        { "+0.0", 2, "+2.0" },
        { "+0.0", -2, "-2.0" },
        { "-0.0", 2, "2.0" },
        { "#,##0", -123456, "-123,456" },
        { ".00", -1.5, "-1.50" },
    });
}

TEST(SprintFloat, ShowsLeadingAndTrailingZerosByPlaceholder)
{
    // For a digit that is not needed, '0' writes a zero, '_' a blank and '#' nothing.
    ExpectAll({
        { "__0.0", 3.14, "  3.1" },
        { "##0", 7, "7" },
        { "#.##", 0, "" },
        { "#.##", 0.05, ".05" },
        { "0.__", 1.5, "1.5 " },
        { "0.#_", 2, "2 " },
        { "0.0#", 2.25, "2.25" },
        { ".00", 1.5, "1.50" }, // integer digits without integer placeholders are kept
        { ".00", 0.5, ".50" },
    });
}

TEST(SprintFloat, RoundsHalvesAwayFromZero)
{
    // These values are exact in binary, so they are true halves. Rounding to even would give 2,
    // 0.2 and 0.12 instead of 3, 0.3 and 0.13.
    ExpectAll({
        { "0", 2.5, "3" }, { "0.0", 0.25, "0.3" }, { "0.00", 0.125, "0.13" }, { "0.0", -0.25, "-0.3" },
        { "0.0", -0.01, "0.0" }, // shown as zero: no sign
    });
}

TEST(SprintFloat, GroupsWithTheSettingsSeparators)
{
    ExpectAll({
        { "#,##0.00", 1234567.891, "1,234,567.89" },
        { "#,##0.000000", 1.1234567, "1.123457" },
        { "#,##0", 999, "999" },
        { "#,##0", 1000, "1,000" },
    });
    ExpectAll({ { "#,##0.00", 1234567.891, "1.234.567,89" } }, Comma);
}

TEST(SprintFloat, WritesTheExponentField)
{
    // E+ writes the sign of either exponent, E- only a minus: 12345 becomes 1.23E+04 or 1.23E04.
    ExpectAll({
        { "0.00E+00", 12345, "1.23E+04" },
        { "0.00E-00", 0.0123, "1.23E-02" },
        { "0.00E-00", 12345, "1.23E04" },
        { "0.00e+00", 0, "0.00e+00" },
        { "0.0E+##", 1.5e-7, "1.5E-7" },
        { "0.0E+0", 1e300, "1.0E+300" }, // the first exponent placeholder takes the excess
        { "0.0E+00.#", 1.5e7, "1.5E+07" },
    });
}

TEST(SprintFloat, ChoosesAmongThreeSections)
{
    // The section is chosen by the rounded value: 0.01 shows as 0.0 under the first section and so
    // takes the third. With two sections, a negative value that rounds to zero uses the first.
    ExpectAll({
        { "0.0;(0.0);zero", -2, "(2.0)" }, { "0.0;(0.0);zero", 0, "zero" }, { "0.0;(0.0);zero", -0.01, "zero" },
        { "0.0;(0.0);zero", 0.01, "zero" }, { "0.0;(0.0);zero", 3, "3.0" }, { "0.0;(0.0)", -2, "(2.0)" },
        { "0.0;(0.0)", -0.01, "0.0" }, { "0;0;0;x", 0, "0;x" }, // a further ; is literal
        { "'a;b'0;x0", -1, "x1" },                              // a quoted ; separates nothing
        { "0.0;-0.0", -2, "2.0" }, // a - before any placeholder is dropped, and the second section shows no sign
    });
}

TEST(SprintFloat, CopiesLiteralText)
{
    ExpectAll({
        { "'V='0.0' V'", 1.25, "V=1.3 V" },
        { "0.0\" V", 1.25, "1.3 V" }, // an unclosed quote runs to the end
        { "0 km/h", 88, "88 km/h" },
        { "abc", 5, "abc" },
    });
}

TEST(SprintFloat, GivesTheGeneralFormatWhereNoPatternFits)
{
    const long double inf = std::numeric_limits<long double>::infinity();
    // These come out in general form whatever the pattern asks for, still with the decimal
    // separator of the settings, as the next table shows.
    ExpectAll({
        { "0.00", 1e25, "1E25" },
        { "#,##0", -1e30, "-1E30" },
        { "0.0", std::numeric_limits<long double>::quiet_NaN(), "NAN" },
        { "0.0", inf, "INF" },
        { "0.0", -inf, "-INF" },
    });
    ExpectAll({ { "0.00", 1.5e25, "1,5E25" } }, Comma);
}

TEST(SprintFloat, StaysBoundedForHugePatterns)
{
    const QString pattern = QStringLiteral("0.") + QString(2000, u'0');
    const QString text = MyString::SprintFloat(pattern, 1.0L / 3, Dot);
    // The length is "0." plus 2000 decimals; past the digits a long double can supply, zeros fill
    // the rest.
    EXPECT_EQ(text.size(), 2002);
    EXPECT_TRUE(text.startsWith(QStringLiteral("0.3333333333333333330")));

    const QString wide = QString(2000, u'#') + QStringLiteral("0");
    // Unused '#' placeholders leave no trace, so the sign still stands directly before the 7.
    EXPECT_EQ(MyString::SprintFloat(wide, -7, Dot), QStringLiteral("-7"));
    EXPECT_EQ(MyString::SprintFloat(QString(5000, u'_'), 1, Dot), QString(4999, u' ') + u'1');
}
