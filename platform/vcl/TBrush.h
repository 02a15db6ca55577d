#pragma once
#include "platform/vcl/TColor.h"
#include "platform/vcl/TObject.h"

#include <QBrush>

enum TBrushStyle { bsSolid, bsClear, bsBDiagonal, bsFDiagonal, bsDiagCross };

// The brush a canvas fills areas with. Only a solid brush paints the
// background of text; hatches draw their lines over what is there.
class TBrush : public TObject {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor Value) { color_ = Value; }
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle Value) { style_ = Value; }

    QBrush ToQBrush() const;

private:
    TColor color_ = 0xFFFFFF;
    TBrushStyle style_ = bsSolid;
};
