/*
 * Turns a correction curve of eight nodes, stored in the settings as x, y byte pairs from the
 * address Base() gives, into a 256-entry table joined by straight lines and held flat outside the
 * end nodes.
 */
#include "controls/CorrectionCurve.h"

#include <algorithm>

namespace CorrectionCurve {

int Base(int Curve)
{
    constexpr int bases[] = { 128, 144, 160 };
    return Curve >= 0 && Curve <= 2 ? bases[Curve] : 0;
}

void Expand(const std::uint8_t* Settings, int Base, std::uint8_t* Table)
{
    const auto x = [&](int Node) { return static_cast<int>(Settings[Base + 2 * Node]); };
    const auto y = [&](int Node) { return static_cast<int>(Settings[Base + 2 * Node + 1]); };
    int previous = 0;
    for (int node = 1; node < 8; ++node) {
        // A middle or last node with y of 0 is unused: the line runs on from the previous used
        // node to the next.
        if (y(node) == 0)
            continue;
        if (x(node) > x(previous))
            for (int k = x(previous); k <= x(node); ++k) {
                // Multiplying before dividing keeps the integer slope: from (10, 100) to (20, 50),
                // entry 13 is 100 - 3 * 50 / 10 = 85.
                const int value = y(previous) - (k - x(previous)) * (y(previous) - y(node)) / (x(node) - x(previous));
                Table[k] = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
            }
        previous = node;
    }
    if (x(0) != 0)
        std::fill(Table, Table + x(0), static_cast<std::uint8_t>(y(0)));
    if (x(7) != 255)
        std::fill(Table + x(7), Table + 256, static_cast<std::uint8_t>(y(7)));
}

} // namespace CorrectionCurve
