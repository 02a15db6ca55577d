#pragma once
#include "platform/vcl/TBitmap.h"

#include <memory>

// Bitmaps embedded in the program, by numeric id.
class TObslugaZasobow {
public:
    // A new bitmap with transparency on, loaded from the embedded item; empty
    // when there is no such item or it is not a bitmap.
    std::unique_ptr<TBitmap> LoadBitmapResource(int ResourceId) const;
};
