#pragma once
#include "platform/vcl/TColor.h"

#include <vector>

class TCustomImageList;
class TImage;

// A page's picture shown by an image of its own: the largest icon that fits
// a square of the side given, from the image lists that hold the picture,
// centred on the colour behind it.
class TPagePicture {
public:
    // Lists in ascending sizes. The image is hidden, and false returned, when
    // no icon fits.
    static bool Draw(TImage& Image, const std::vector<TCustomImageList*>& Lists, int Index, int Side,
        TColor Background);
};
