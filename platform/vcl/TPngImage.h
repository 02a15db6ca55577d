#pragma once
#include "platform/vcl/TGraphic.h"

// A PNG picture.
class TPngImage : public TGraphic {
public:
    TPngImage() : TGraphic("PNG") {}
    std::unique_ptr<TGraphic> Clone() const override
    {
        auto copy = std::make_unique<TPngImage>();
        copy->CopyFrom(*this);
        return copy;
    }
};
