/*
 * Chooses the icon from a button's inner size first, then limits the caption font by half or a
 * fifth of the height and by the width the icon leaves.
 */
#include "mainwindow/TButtonFit.h"

#include <algorithm>

namespace {

// A button's frame takes this much of its height and width.
constexpr int ButtonFrame = 6;
constexpr int SmallestFont = 12;
constexpr int SmallestTileMargin = 10;

} // namespace

TButtonFit TButtonFit::Of(int Width, int Height, bool IsPicture, bool ImageTopOrBottom, bool OnTileGrid,
    const std::vector<int>& ListWidths)
{
    const int frame = IsPicture ? 0 : ButtonFrame;
    int b = Height - frame;
    int a = Width - frame;
    int c = IsPicture ? b : std::min(b, a / 2);
    if (!IsPicture && ImageTopOrBottom)
        c = std::min(c, 3 * b / 4);
    TButtonFit fit;
    // The widths ascend, so the first match from the end is the largest.
    for (int list = static_cast<int>(ListWidths.size()) - 1; list >= 0; --list)
        if (ListWidths[static_cast<std::size_t>(list)] <= c) {
            fit.List = list;
            break;
        }
    if (IsPicture)
        return fit;
    if (fit.List >= 0)
        a -= ListWidths[static_cast<std::size_t>(fit.List)];
    if (OnTileGrid) {
        fit.TopMargin = std::max(SmallestTileMargin, (4 * b / 5 - c) * 2 / 3);
        b /= 5;
    } else {
        b /= 2;
    }
    // For 200 by 66 off the tile grid with an icon 48 wide, b is 60 / 2 = 30 and a is 194 - 48 =
    // 146, so min(30, 32) gives 30.
    fit.FontHeight = std::max(SmallestFont, std::min(b, 2 * a / 9));
    return fit;
}
