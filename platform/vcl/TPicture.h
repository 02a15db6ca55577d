#pragma once
#include "platform/vcl/TGraphic.h"

#include <memory>

// Holds a copy of a graphic of any format, or nothing.
class TPicture : public TObject {
public:
    const TGraphic* Graphic() const { return graphic_.get(); }
    void Assign(const TGraphic& Source) { graphic_ = Source.Clone(); }

private:
    std::unique_ptr<TGraphic> graphic_;
};
