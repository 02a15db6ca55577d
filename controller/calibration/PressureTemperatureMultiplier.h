#pragma once
// The correction multiplier of the gas injection time for the absolute gas
// pressure (gas plus manifold pressure, bar) and the gas temperature (°C), in
// hundredths (100 is 1.00), limited to 70..200.
#include <cstdint>

namespace PressureTemperatureMultiplier {

constexpr int Lowest = 70;
constexpr int Highest = 200;

// PressureBase: setting 0 (1 or 2 pick the pressure offset rule); Offset:
// setting 7, the offset of rule 1.
int Compute(double ManifoldPressure, double GasPressure, double GasTemperature, std::uint8_t PressureBase,
    std::uint8_t Offset);

} // namespace PressureTemperatureMultiplier
