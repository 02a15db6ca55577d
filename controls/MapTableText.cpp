/*
 * Computes cell colours and picks the text variant for a table cell. FitText() measures the
 * variants at one large font height, compares their proportions with the box, then sets the final
 * font and measures the winner again. The canvas keeps that font afterwards.
 */
#include "controls/MapTableText.h"

#include "platform/vcl/TCanvas.h"

#include <algorithm>
#include <cstdint>

namespace MapTableText {

TColor CorrectionCellColor(int Percent)
{
    // 50 percent shifts the colour by 128 and 100 percent or more by the full 255. At 25 the shift
    // is 64: red stays 255, green and blue drop to 191.
    const int a = std::clamp(Percent * 128 / 50, -255, 255);
    if (a > 0)
        return static_cast<TColor>(0xFF | (255 - a) << 8 | (255 - a) << 16);
    return static_cast<TColor>((255 + a) | (255 + a) << 8 | 0xFF << 16);
}

int FitText(TCanvas* Canvas, TSize Box, const QString* Variants, int Count, int MinHeight, TSize& Extent)
{
    const int w = Box.cx, h = Box.cy;
    int chosen = -1;
    std::int64_t chosenD = 0;
    TSize chosenFit;
    Canvas->Font()->SetHeight(4 * h);
    for (int i = 0; i < Count; ++i) {
        const TSize extent = Canvas->TextExtent(Variants[i]);
        // The sign compares proportions without dividing: a 100 x 40 text in a 40 x 10 box gives
        // 1000 - 1600 = -600, narrower than the box, and fits as 25 x 10.
        const std::int64_t d = static_cast<std::int64_t>(h) * extent.cx - static_cast<std::int64_t>(w) * extent.cy;
        if (d == 0)
            continue;
        TSize fit = Box;
        if (extent.cx != 0 && extent.cy != 0) {
            const int c = static_cast<int>((static_cast<std::int64_t>(extent.cx) * h + extent.cy - 1) / extent.cy);
            fit = c > w ? TSize{ w, (extent.cy * w + extent.cx / 2) / extent.cx } : TSize{ c, h };
        }
        // Narrower than the box ranks above wider; within each, nearer fits
        // rank higher.
        const auto ranksAbove = [](std::int64_t A, std::int64_t B) {
            if ((A < 0) != (B < 0))
                return A < 0;
            return A < 0 ? A > B : A < B;
        };
        // The first candidate is taken whatever its height; a later one must rank higher and also
        // reach MinHeight.
        if (chosen < 0 || (ranksAbove(d, chosenD) && fit.cy >= MinHeight)) {
            chosen = i;
            chosenD = d;
            chosenFit = fit;
        }
    }
    if (chosen < 0) {
        Extent = Box;
        Canvas->Font()->SetHeight(std::max(h, MinHeight));
        return 0;
    }
    Canvas->Font()->SetHeight(std::max(chosenFit.cy, MinHeight));
    Extent = Canvas->TextExtent(Variants[chosen]);
    return chosen;
}

} // namespace MapTableText
