/*
 * A graphic tagged "JPEG"; Clone fills a new object through CopyFrom, so copies keep this class.
 */
#pragma once
#include "platform/vcl/TGraphic.h"

// A JPEG picture.
class TJPEGImage : public TGraphic {
public:
    TJPEGImage() : TGraphic("JPEG") {}
    std::unique_ptr<TGraphic> Clone() const override
    {
        auto copy = std::make_unique<TJPEGImage>();
        copy->CopyFrom(*this);
        return copy;
    }
};
