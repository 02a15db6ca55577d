/*
 * Tests Format, which fills printf-like patterns from a list of typed arguments. A table covers
 * flags, widths and precisions, a second test uses one result as the next pattern, and the last
 * expects EConvertError where pattern and arguments do not match.
 */
#include "platform/rtl/Format.h"
#include "platform/vcl/EConvertError.h"

#include <gtest/gtest.h>

namespace {

TEST(Format, FlagsWidthsAndPrecisions)
{
    struct TCase {
        const char* Pattern;
        TFormatArg Arg;
        const char* Text;
    };
    // Halves go away from zero: 0.125 gives 0.13 and 2.5 gives 3, where rounding to even would
    // give 0.12 and 2. A number that rounds to zero loses its minus sign, so -0.01 gives 0.0.
    // Width is only a minimum: 12 keeps both digits in %1.0f.
    const TCase cases[] = {
        { "%d", std::int64_t{ -42 }, "-42" },
        { "%5d|", std::int64_t{ 42 }, "   42|" },
        { "%-5d|", std::int64_t{ 42 }, "42   |" },
        { "%05d", std::int64_t{ -42 }, "-0042" },
        { "%+d", std::int64_t{ 42 }, "+42" },
        { "% d", std::int64_t{ 42 }, " 42" },
        { "%.4i", std::int64_t{ 7 }, "0007" },
        { "%u", std::uint64_t{ 4294967295u }, "4294967295" },
        { "%4.1f", 5.5, " 5.5" },
        { "%04.1f", 5.5, "05.5" },
        { "%.2f", 0.125, "0.13" },
        { "%.2f", -0.125, "-0.13" },
        { "%.0f", 2.5, "3" },
        { "%f", 1.0, "1.000000" },
        { "%.1f", -0.01, "0.0" },
        { "%+.1f", 3.0, "+3.0" },
        { "%2.0f:", 1.0, " 1:" },
        { "%1.0f:", 12.0, "12:" },
        { "%.3s", QStringLiteral("abcdef"), "abc" },
        { "%-4s|", QStringLiteral("ab"), "ab  |" },
        { "%c", QChar('-'), "-" },
        { "100%% %d", std::int64_t{ 1 }, "100% 1" },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Format(QString::fromLatin1(c.Pattern), { c.Arg }), QString::fromLatin1(c.Text)) << c.Pattern;
}

TEST(Format, PatternsBuiltFromPatterns)
{
    // Each %% yields one percent sign, so the arguments "0", 4 and 1 build %04.1f, and %%s
    // survives as %s for the second call.
    const QString pattern
        = Format(QStringLiteral("%%%s%u.%uf %%s"), { QStringLiteral("0"), std::uint64_t{ 4 }, std::uint64_t{ 1 } });
    EXPECT_EQ(pattern, QStringLiteral("%04.1f %s"));
    EXPECT_EQ(Format(pattern, { 9.25, QStringLiteral("s") }), QStringLiteral("09.3 s"));
}

TEST(Format, ArgumentsThatDoNotFitRaise)
{
    EXPECT_THROW(Format(QStringLiteral("%d"), {}), EConvertError);
    EXPECT_THROW(Format(QStringLiteral("%d"), { QStringLiteral("x") }), EConvertError);
    EXPECT_THROW(Format(QStringLiteral("%s"), { 1.0 }), EConvertError);
    EXPECT_THROW(Format(QStringLiteral("%q"), { 1.0 }), EConvertError);
    EXPECT_THROW(Format(QStringLiteral("%"), { 1.0 }), EConvertError);
}

} // namespace
