#pragma once
#include "platform/vcl/TGraphic.h"

// A PNG picture.
class TPngImage : public TGraphic {
public:
    TPngImage() : TGraphic("PNG") {}
    // A picture drawn by the program.
    explicit TPngImage(const QImage& Picture) : TGraphic("PNG") { MutableImage() = Picture; }
    std::unique_ptr<TGraphic> Clone() const override
    {
        auto copy = std::make_unique<TPngImage>();
        copy->CopyFrom(*this);
        return copy;
    }
};
