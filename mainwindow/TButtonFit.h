#pragma once
#include <vector>

// How a tile or page button (or the page picture beside the title) fills its
// size: the largest icon that fits, the image margin on the tile grid and a
// caption font that grows with the button.
struct TButtonFit {
    // Index into the widths given, -1 when no icon fits.
    int List = -1;
    // The image's top margin; only set for a button on the tile grid.
    int TopMargin = -1;
    // Font height in pixels; 0 for a picture.
    int FontHeight = 0;

    // ListWidths: the icon widths of the image lists that hold the picture,
    // in ascending order.
    static TButtonFit Of(int Width, int Height, bool IsPicture, bool ImageTopOrBottom, bool OnTileGrid,
        const std::vector<int>& ListWidths);
};
