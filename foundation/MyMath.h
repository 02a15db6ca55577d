#pragma once
#include "platform/vcl/EDivByZero.h"

#include <concepts>
#include <cstdint>
#include <type_traits>

// Integer division with a chosen rounding direction, and rounding of
// floating-point values by a mode byte.
namespace MyMath {

template <class T>
struct TDivResult {
    T Quotient;
    T Remainder; // dividend - Quotient * divisor
    bool operator==(const TDivResult&) const = default;
};

template <class T>
concept Unsigned3264 = std::same_as<T, std::uint32_t> || std::same_as<T, std::uint64_t>;
template <class T>
concept Signed3264 = std::same_as<T, std::int32_t> || std::same_as<T, std::int64_t>;

namespace Detail {

// Truncating division. A divisor of 0 raises EDivByZero. The one quotient
// that does not fit, the most negative value divided by -1, wraps to the
// most negative value with remainder 0, which keeps the remainder identity.
template <class T>
constexpr TDivResult<T> divtrunc(T Dividend, T Divisor)
{
    if (Divisor == 0)
        throw EDivByZero(QStringLiteral("Division by zero"));
    if constexpr (std::is_signed_v<T>) {
        if (Divisor == -1)
            return { static_cast<T>(std::make_unsigned_t<T>(0) - static_cast<std::make_unsigned_t<T>>(Dividend)), 0 };
    }
    return { static_cast<T>(Dividend / Divisor), static_cast<T>(Dividend % Divisor) };
}

} // namespace Detail

// Quotient rounded toward zero. The type is taken from the dividend.
template <Unsigned3264 T>
constexpr TDivResult<T> divmod(T Dividend, std::type_identity_t<T> Divisor)
{
    return Detail::divtrunc(Dividend, Divisor);
}

// Quotient rounded toward minus infinity; the remainder takes the divisor's sign.
template <Signed3264 T>
constexpr TDivResult<T> divfloor(T Dividend, std::type_identity_t<T> Divisor)
{
    TDivResult<T> r = Detail::divtrunc(Dividend, Divisor);
    if (r.Remainder != 0 && (Dividend < 0) != (Divisor < 0)) {
        r.Quotient -= 1;
        r.Remainder += Divisor;
    }
    return r;
}

// Quotient rounded up (toward plus infinity). For unsigned operands the
// remainder is then "negative", that is it wraps (7, 2 gives 4 and 2^32 - 1).
template <class T>
requires Unsigned3264<T> || Signed3264<T>
constexpr TDivResult<T> divceil(T Dividend, std::type_identity_t<T> Divisor)
{
    TDivResult<T> r = Detail::divtrunc(Dividend, Divisor);
    bool up = r.Remainder != 0;
    if constexpr (std::is_signed_v<T>)
        up = up && (Dividend < 0) == (Divisor < 0);
    if (up) {
        r.Quotient += 1;
        r.Remainder -= Divisor;
    }
    return r;
}

// Mode 0 floor, 1 ceil, 2 toward zero, 4 nearest with halves down,
// 5 nearest with halves away from zero, 3 and any other value nearest with
// halves up.
double round(double X, std::uint8_t Mode);
long double round(long double X, std::uint8_t Mode);

// Nearest, halves away from zero.
double roundhalfaway(double X);
long double roundhalfaway(long double X);

// The magnitude bits of A with the sign bit of B.
double copysign(double A, double B);

} // namespace MyMath
