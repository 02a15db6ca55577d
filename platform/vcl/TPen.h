#pragma once
#include "platform/vcl/TColor.h"
#include "platform/vcl/TObject.h"

#include <QPen>

enum TPenStyle { psSolid, psClear };

// The pen a canvas draws lines and outlines with. A pen wider than one pixel
// has round ends and joins.
class TPen : public TObject {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor Value) { color_ = Value; }
    int Width() const { return width_; }
    void SetWidth(int Value) { width_ = Value < 1 ? 1 : Value; }
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle Value) { style_ = Value; }

    QPen ToQPen() const;

private:
    TColor color_ = 0x000000;
    int width_ = 1;
    TPenStyle style_ = psSolid;
};
