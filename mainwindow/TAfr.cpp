/*
 * Derives a line from two points and brings the points into range.
 */
#include "mainwindow/TAfr.h"

#include <algorithm>
#include <cmath>

namespace {

double Within(double Value, double Max, double Default)
{
    // Finiteness comes first because clamp would let a NaN through; 7 V becomes 5 V.
    return std::isfinite(Value) ? std::clamp(Value, 0.0, Max) : Default;
}

} // namespace

std::optional<TAfr::TLine> TAfr::Line() const
{
    if (U1 == U2)
        return std::nullopt;
    // The default points give a slope of 15.04 / 5 = 3.008 and an offset of 7.35.
    const double slope = (AFR2 - AFR1) / (U2 - U1);
    const double offset = (U2 * AFR1 - U1 * AFR2) / (U2 - U1);
    if (!std::isfinite(slope) || !std::isfinite(offset) || slope == 0)
        return std::nullopt;
    return TLine{ slope, offset };
}

TAfr TAfr::Sanitised() const
{
    const TAfr defaults;
    return { Within(U1, 5.0, defaults.U1), Within(U2, 5.0, defaults.U2), Within(AFR1, 25.0, defaults.AFR1),
        Within(AFR2, 25.0, defaults.AFR2) };
}
