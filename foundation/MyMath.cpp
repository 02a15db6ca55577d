#include "foundation/MyMath.h"

#include <cmath>

namespace MyMath {

namespace {

// The nearest-integer modes with halves up or down decide on the exact
// distance to the integer below (or above) instead of adding 0.5 first:
// x + 0.5 can round up on its own (0.49999999999999994 + 0.5 is 1.0,
// 2^52 + 1 + 0.5 is 2^52 + 2), which would move a value that is not a half to
// the wrong integer. x - floor(x) and ceil(x) - x are exact in binary floating
// point. Halves away from zero is std::round, which is exact as well.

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
F roundByMode(F x, std::uint8_t mode)
{
    switch (mode) {
    case 0:
        return std::floor(x);
    case 1:
        return std::ceil(x);
    case 2:
        return std::trunc(x);
    case 4:
        return halfDown(x);
    case 5:
        return std::round(x);
    default:
        return halfUp(x);
    }
}

} // namespace

double round(double X, std::uint8_t Mode)
{
    return roundByMode(X, Mode);
}
long double round(long double X, std::uint8_t Mode)
{
    return roundByMode(X, Mode);
}

double roundhalfaway(double X)
{
    return std::round(X);
}
long double roundhalfaway(long double X)
{
    return std::round(X);
}

double copysign(double A, double B)
{
    return std::copysign(A, B);
}

} // namespace MyMath
