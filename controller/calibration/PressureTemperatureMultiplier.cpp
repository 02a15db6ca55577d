#include "controller/calibration/PressureTemperatureMultiplier.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace PressureTemperatureMultiplier {

namespace {

// Temperature factor by gas temperature + 128 (°C), in 1/128: 64 up to
// -40 °C, then rising.
constexpr std::uint8_t ColdFactor = 64;
constexpr int ColdEntries = 89; // -128 .. -40 °C
// clang-format off
constexpr std::uint8_t WarmFactors[] = {
    // -39 .. -1 °C
    65, 66, 67, 68, 70, 71, 72, 73, 74, 76, 77, 78, 79, 80, 82, 83, 84, 85, 86, 88, 89, 90, 91, 92, 93, 94, 95,
    96, 97, 98, 99, 100, 101, 101, 102, 103, 104, 105, 105,
    // 0 .. 31 °C
    106, 107, 108, 109, 110, 110, 111, 112, 113, 113, 114, 115, 116, 117, 118, 118, 119, 119, 120, 121, 122, 122,
    123, 123, 124, 124, 125, 125, 126, 126, 127, 128,
    // 32 .. 63 °C
    128, 129, 129, 129, 130, 130, 131, 131, 131, 132, 132, 133, 133, 133, 134, 134, 135, 135, 135, 136, 136, 137,
    137, 137, 138, 138, 139, 139, 139, 140, 140, 141,
    // 64 .. 95 °C
    141, 141, 142, 142, 143, 143, 143, 144, 144, 145, 145, 145, 146, 146, 147, 147, 147, 148, 148, 149, 149, 149,
    150, 150, 151, 151, 151, 152, 152, 153, 153, 153,
    // 96 .. 127 °C
    154, 154, 155, 155, 155, 156, 156, 157, 157, 157, 158, 158, 159, 159, 159, 160, 160, 161, 161, 161, 162, 162,
    163, 163, 163, 164, 164, 165, 165, 165, 166, 166,
};
// clang-format on
static_assert(ColdEntries + sizeof WarmFactors == 256);

std::uint8_t TemperatureFactor(double GasTemperature)
{
    // Temperatures outside the table take its end values.
    const int index = std::clamp(static_cast<int>(std::trunc(std::clamp(GasTemperature, -200.0, 200.0))) + 128, 0, 255);
    return index < ColdEntries ? ColdFactor : WarmFactors[index - ColdEntries];
}

// min(255, Numerator / i) rounded down, 255 for 0: the reciprocal tables,
// computed for any index, so an index past a table's end still has a value.
int Reciprocal(int Numerator, int Index)
{
    return Index <= 0 ? 255 : std::min(255, Numerator / Index);
}

constexpr int PressureNumerator = 19200;
constexpr int ResultNumerator = 10000;
constexpr double LowPressure = 200; // hundredths of a bar

} // namespace

int Compute(double ManifoldPressure, double GasPressure, double GasTemperature, std::uint8_t PressureBase,
    std::uint8_t Offset)
{
    const double absolute = std::clamp((GasPressure + ManifoldPressure) * 100, -1e6, 1e6);
    const int x = static_cast<int>(std::trunc(absolute));
    int offset = 0;
    if (PressureBase == 1)
        offset = Offset + 30;
    else if (x < LowPressure && PressureBase != 2)
        offset = 50;
    const int a = Reciprocal(PressureNumerator, x + offset);
    const int b = TemperatureFactor(GasTemperature);
    const int c = static_cast<int>(std::trunc(a / 128.0 * b));
    const int d = static_cast<int>(std::trunc(c / 128.0 * 100));
    return std::clamp(Reciprocal(ResultNumerator, d), Lowest, Highest);
}

} // namespace PressureTemperatureMultiplier
