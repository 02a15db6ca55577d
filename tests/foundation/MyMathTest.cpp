/*
 * Pins the integer division and floating-point rounding helpers where plain arithmetic goes wrong:
 * negative operands, type limits, exact halves and the values next to them. A division returns
 * quotient and remainder together, tied by dividend = quotient * divisor + remainder, wrapped
 * where the type cannot hold it. Tables give fixed results, and a template compares signed
 * divisions with long double and 128-bit arithmetic.
 */
#include "foundation/MyMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using MyMath::TDivResult;

// Wide enough for every product and sum of 64-bit values checked here.
__extension__ typedef __int128 Int128;

template <class T>
using lim = std::numeric_limits<T>;

TEST(MyMathDivision, RoundsInTheChosenDirection)
{
    using R32 = TDivResult<std::int32_t>;
    using U32 = TDivResult<std::uint32_t>;
    // The floor remainder takes the divisor's sign: -7 = 2 * -4 + 1 and 7 = -2 * -4 - 1. For
    // divceil it takes the opposite sign, as in 7 = 2 * 4 - 1.
    EXPECT_EQ(MyMath::divfloor(-7, 2), (R32{ -4, 1 }));
    EXPECT_EQ(MyMath::divfloor(7, -2), (R32{ -4, -1 }));
    EXPECT_EQ(MyMath::divfloor(7, 2), (R32{ 3, 1 }));
    EXPECT_EQ(MyMath::divfloor(-7, -2), (R32{ 3, -1 }));
    EXPECT_EQ(MyMath::divfloor(-8, 2), (R32{ -4, 0 }));
    EXPECT_EQ(MyMath::divceil(7, 2), (R32{ 4, -1 }));
    EXPECT_EQ(MyMath::divceil(-7, 2), (R32{ -3, -1 }));
    EXPECT_EQ(MyMath::divceil(-7, -2), (R32{ 4, 1 }));
    // The remainder 7 - 8 = -1 cannot be held unsigned and wraps to the largest value; adding it
    // to 8 in 32 bits still gives 7.
    EXPECT_EQ(MyMath::divceil(7u, 2u), (U32{ 4, 0xFFFFFFFFu }));
    EXPECT_EQ(MyMath::divceil(8u, 2u), (U32{ 4, 0 }));
    EXPECT_EQ(MyMath::divmod(7u, 2u), (U32{ 3, 1 }));
    // The dividend is 1099511627776, beyond 32 bits, so a division narrowed to 32 bits would show.
    EXPECT_EQ(MyMath::divmod(std::uint64_t(1) << 40, 3), (TDivResult<std::uint64_t>{ 366503875925, 1 }));
    EXPECT_EQ(MyMath::divfloor(std::int64_t(-7), 2), (TDivResult<std::int64_t>{ -4, 1 }));
    EXPECT_EQ(MyMath::divceil(std::uint64_t(7), 2), (TDivResult<std::uint64_t>{ 4, lim<std::uint64_t>::max() }));
}

// The most negative value divided by -1 has no representable quotient (the
// hardware traps); it wraps to itself with remainder 0, which keeps
// remainder = dividend - quotient * divisor in two's complement.
template <class T>
void expectMostNegativeByMinusOne()
{
    const TDivResult<T> expected{ lim<T>::min(), 0 };
    EXPECT_EQ(MyMath::divfloor(lim<T>::min(), T(-1)), expected);
    EXPECT_EQ(MyMath::divceil(lim<T>::min(), T(-1)), expected);
}

TEST(MyMathDivision, MostNegativeByMinusOneWraps)
{
    expectMostNegativeByMinusOne<std::int32_t>();
    expectMostNegativeByMinusOne<std::int64_t>();
}

TEST(MyMathDivision, ZeroDivisorRaises)
{
    EXPECT_THROW(MyMath::divmod(1u, 0u), EDivByZero);
    EXPECT_THROW(MyMath::divfloor(std::int64_t(-1), 0), EDivByZero);
    EXPECT_THROW(MyMath::divceil(1, 0), EDivByZero);
    EXPECT_THROW(MyMath::divceil(std::uint64_t(1), 0), EDivByZero);
}

// Over operands at the edges of the type: the quotient is the floor (ceil) of
// the exact quotient and the remainder closes the identity.
template <class T>
void checkSignedAgainstExactQuotient()
{
    const T values[] = { lim<T>::min(), lim<T>::min() + 1, -7, -2, -1, 0, 1, 2, 7, lim<T>::max() - 1, lim<T>::max() };
    for (T a : values)
        for (T b : values) {
            // These two cases have no exact quotient to compare with; the tests above cover them.
            if (b == 0 || (a == lim<T>::min() && b == -1))
                continue;
            SCOPED_TRACE(testing::Message() << a << " / " << b);
            // The reference is exact for 64-bit operands only where long double has at least 63
            // bits of precision; with a plain 53-bit format the operands themselves would be
            // rounded.
            const long double exact = static_cast<long double>(a) / static_cast<long double>(b);
            const auto f = MyMath::divfloor(a, b);
            const auto c = MyMath::divceil(a, b);
            EXPECT_EQ(static_cast<long double>(f.Quotient), std::floor(exact));
            EXPECT_EQ(static_cast<long double>(c.Quotient), std::ceil(exact));
            // The product may leave the type although the sum fits: divceil of the 64-bit maximum
            // by 2 gives 2^62, and 2^62 * 2 = 2^63 is one too large until the remainder -1 is
            // added. Hence the 128-bit arithmetic.
            EXPECT_EQ(static_cast<Int128>(f.Quotient) * b + f.Remainder, a);
            EXPECT_EQ(static_cast<Int128>(c.Quotient) * b + c.Remainder, a);
        }
}

TEST(MyMathDivision, ExtremeOperandsGiveExactFloorAndCeil)
{
    checkSignedAgainstExactQuotient<std::int32_t>();
    checkSignedAgainstExactQuotient<std::int64_t>();
    const auto u = MyMath::divceil(lim<std::uint64_t>::max(), std::uint64_t(2));
    EXPECT_EQ(u.Quotient, std::uint64_t(1) << 63);
    EXPECT_EQ(u.Remainder, lim<std::uint64_t>::max()); // 1 - 2, wrapped
}

TEST(MyMathRound, ModesOnHalves)
{
    // Modes 0..5 and 9 (any other value acts as 3).
    struct Case {
        double x;
        // One column for each entry of modes below, in that order. The rows fix mode 0 as down, 1
        // as up and 2 as towards zero; 3, 4 and 5 go to the nearest integer, with halves going up,
        // down and away from zero.
        double expected[7];
    };
    // clang-format off
    const Case cases[] = {
        {2.5, {2, 3, 2, 3, 2, 3, 3}},
        {-2.5, {-3, -2, -2, -2, -3, -3, -2}},
        {2.4, {2, 3, 2, 2, 2, 2, 2}},
        {-2.6, {-3, -2, -2, -3, -3, -3, -3}},
        {7, {7, 7, 7, 7, 7, 7, 7}},
    };
    // clang-format on
    const std::uint8_t modes[] = { 0, 1, 2, 3, 4, 5, 9 };
    for (const Case& c : cases)
        for (int m = 0; m < 7; ++m) {
            SCOPED_TRACE(testing::Message() << c.x << " mode " << int(modes[m]));
            EXPECT_EQ(MyMath::round(c.x, modes[m]), c.expected[m]);
            EXPECT_EQ(MyMath::round(static_cast<long double>(c.x), modes[m]), c.expected[m]);
        }
    EXPECT_EQ(MyMath::roundhalfaway(2.5), 3);
    EXPECT_EQ(MyMath::roundhalfaway(-2.5L), -3);
}

// Adding 0.5 first rounds on its own for these values and lands on the
// wrong integer; the modes must not.
TEST(MyMathRound, NoDoubleRoundingNearHalvesAndLargeValues)
{
    // Adding 0.5 to this value gives exactly 1.0 after rounding, so a floor would return 1 instead
    // of 0. At 2^52 + 1 doubles lie 1 apart, and the sum with 0.5 is a tie that goes to the even
    // 2^52 + 2.
    const double belowHalf = std::nextafter(0.5, 0.0); // 0.49999999999999994
    const double odd = 4503599627370497.0;             // 2^52 + 1
    EXPECT_EQ(MyMath::round(belowHalf, 3), 0);
    EXPECT_EQ(MyMath::round(-belowHalf, 4), 0);
    EXPECT_EQ(MyMath::roundhalfaway(belowHalf), 0);
    EXPECT_EQ(MyMath::roundhalfaway(-belowHalf), 0);
    EXPECT_EQ(MyMath::round(odd, 3), odd);
    EXPECT_EQ(MyMath::round(-odd, 4), -odd);
    EXPECT_EQ(MyMath::roundhalfaway(odd), odd);
    EXPECT_EQ(MyMath::round(-0.3, 2), 0);
    // The comparison above cannot see this, because -0.0 == 0 holds; the sign of the zero needs
    // its own check.
    EXPECT_TRUE(std::signbit(MyMath::round(-0.3, 2)));
    EXPECT_TRUE(std::isnan(MyMath::round(std::nan(""), 3)));
    EXPECT_EQ(MyMath::round(-HUGE_VAL, 5), -HUGE_VAL);
}

TEST(MyMathCopysign, TakesOnlyTheSignBit)
{
    // -0.0 is not less than zero, so a copysign built on a comparison would return 3 here.
    EXPECT_EQ(MyMath::copysign(3.0, -0.0), -3.0);
    EXPECT_EQ(MyMath::copysign(-3.0, 1.0), 3.0);
    EXPECT_TRUE(std::signbit(MyMath::copysign(0.0, -1.0)));
    // A NaN is unequal even to itself, so its kind and its sign bit are tested separately.
    const double negativeNan = MyMath::copysign(std::nan(""), -1.0);
    EXPECT_TRUE(std::isnan(negativeNan));
    EXPECT_TRUE(std::signbit(negativeNan));
}
