#pragma once
#include "platform/vcl/TGraphic.h"

// A BMP picture.
class TBitmap : public TGraphic {
public:
    TBitmap() : TGraphic("BMP") {}
    std::unique_ptr<TGraphic> Clone() const override
    {
        auto copy = std::make_unique<TBitmap>();
        copy->CopyFrom(*this);
        return copy;
    }
};
