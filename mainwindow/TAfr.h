#pragma once
#include <optional>

// The two points (voltage, AFR) of the straight line a wide-band AFR meter
// puts on a lambda input.
struct TAfr {
    double U1 = 0.0;
    double U2 = 5.0;
    double AFR1 = 7.35;
    double AFR2 = 22.39;

    struct TLine {
        double Slope;
        double Offset;
    };
    // AFR = U × Slope + Offset; nothing where the points make no line that
    // turns volts into AFR: equal voltages, equal AFRs (every voltage would
    // read the same), or values that are not finite.
    std::optional<TLine> Line() const;
    // The points within the window's ranges (0..5 V, 0..25), a value that is
    // no number taking its default: what a damaged options file may hold.
    TAfr Sanitised() const;

    bool operator==(const TAfr&) const = default;
};
