#include "foundation/MyMath.h"

#include <bit>
#include <cmath>

namespace MyMath {

namespace {

// The nearest-integer modes decide on the exact distance to the integer
// below (or above) instead of adding 0.5 first: x + 0.5 can round up on its
// own (0.49999999999999994 + 0.5 is 1.0, 2^52 + 1 + 0.5 is 2^52 + 2), which
// would move a value that is not a half to the wrong integer. x - floor(x)
// and ceil(x) - x are exact in binary floating point.

template <class F>
F halfUp(F x)
{
    const F f = std::floor(x);
    return x - f >= F(0.5) ? f + 1 : f;
}

template <class F>
F halfDown(F x)
{
    const F c = std::ceil(x);
    return c - x >= F(0.5) ? c - 1 : c;
}

template <class F>
F halfAway(F x)
{
    return std::copysign(halfUp(std::fabs(x)), x);
}

template <class F>
F roundByMode(F x, std::uint8_t mode)
{
    switch (mode) {
    case 0: return std::floor(x);
    case 1: return std::ceil(x);
    case 2: return std::copysign(std::floor(std::fabs(x)), x);
    case 4: return halfDown(x);
    case 5: return halfAway(x);
    default: return halfUp(x);
    }
}

} // namespace

double round(double X, std::uint8_t Mode) { return roundByMode(X, Mode); }
long double round(long double X, std::uint8_t Mode) { return roundByMode(X, Mode); }

double roundhalfaway(double X) { return halfAway(X); }
long double roundhalfaway(long double X) { return halfAway(X); }

double copysign(double A, double B)
{
    constexpr std::uint64_t sign = std::uint64_t(1) << 63;
    return std::bit_cast<double>((std::bit_cast<std::uint64_t>(A) & ~sign) | (std::bit_cast<std::uint64_t>(B) & sign));
}

} // namespace MyMath
