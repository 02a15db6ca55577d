/*
 * Turns the sparse nodes of a settings curve into a full lookup table. Expand finds the outermost
 * present nodes, draws each segment between neighbours through LineEntry, then fills both ends.
 */
#include "controller/CorrectionCurve.h"

#include <algorithm>

namespace CorrectionCurve {

std::uint8_t LineEntry(int XG, int YG, int XL, int YL, int M)
{
    // From (10, 100) to (20, 135), entry 13 is 100 + 3 * 35 / 10 = 110.5, stored as 110.
    const double value = YG - static_cast<double>(M - XG) * (YG - YL) / (XL - XG);
    return static_cast<std::uint8_t>(std::clamp(static_cast<int>(value), 0, 255));
}

int Base(int Curve)
{
    constexpr int bases[] = { 128, 144, 160 };
    return Curve >= 0 && Curve <= 2 ? bases[Curve] : 0;
}

void Expand(const std::uint8_t* Settings, int Base, std::uint8_t* Table)
{
    const auto x = [&](int Node) { return static_cast<int>(Settings[Base + 2 * Node]); };
    const auto y = [&](int Node) { return static_cast<int>(Settings[Base + 2 * Node + 1]); };
    int first = -1, last = -1;
    for (int node = 0; node < 8; ++node)
        if (y(node) != 0) {
            first = first < 0 ? node : first;
            last = node;
        }
    if (first < 0 || first == last) {
        // A curve needs two nodes; without them nothing is corrected.
        std::fill(Table, Table + 256, static_cast<std::uint8_t>(NoCorrection));
        return;
    }
    int previous = first;
    for (int node = first + 1; node <= last; ++node) {
        if (y(node) == 0)
            continue;
        // Nodes whose x does not rise draw no segment, which also keeps LineEntry from dividing by
        // zero. Such a node still becomes the start of the next segment.
        if (x(node) > x(previous))
            for (int k = x(previous); k <= x(node); ++k)
                Table[k] = LineEntry(x(previous), y(previous), x(node), y(node), k);
        previous = node;
    }
    // The table's ends carry the values of the outermost present nodes.
    std::fill(Table, Table + x(first), static_cast<std::uint8_t>(y(first)));
    if (x(last) != 255)
        std::fill(Table + x(last), Table + 256, static_cast<std::uint8_t>(y(last)));
}

} // namespace CorrectionCurve
