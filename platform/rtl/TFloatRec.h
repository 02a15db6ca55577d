#pragma once

#include <string>

// A number as decimal digits: value = 0.Digits × 10^Exponent. Digits holds no
// leading or trailing zero and is empty for zero; NaN and infinity carry no
// digits.
struct TFloatRec {
    enum class TKind { Finite, NaN, Infinite };

    TKind Kind = TKind::Finite;
    bool Negative = false;
    int Exponent = 0;
    std::string Digits;
};
