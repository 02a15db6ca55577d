#pragma once
#include "platform/vcl/TColor.h"
#include "platform/vcl/TObject.h"

#include <QPen>
#include <optional>
#include <span>

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psClear };
// How a pen combines with what is drawn over: copy, or XOR so that drawing
// twice restores the picture. Text ignores the mode.
enum TPenMode { pmCopy, pmXor };

// The pen a canvas draws lines and outlines with. A pen wider than one pixel
// has round ends and joins. A one-pixel pen of a broken style sets its pixels
// along the line in runs: dash 18 on 6 off, dot 3 on 3 off, dash-dot
// 9 on 6 off 3 on 6 off.
class TPen : public TObject {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor Value) { Change(color_, Value); }
    int Width() const { return width_; }
    void SetWidth(int Value) { Change(width_, Value < 1 ? 1 : Value); }
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle Value) { Change(style_, Value); }
    TPenMode Mode() const { return mode_; }
    void SetMode(TPenMode Value) { mode_ = Value; }

    // Made once a change: a canvas asks for it at every line.
    const QPen& ToQPen() const;
    // The on and off runs of the style, in pixels; empty for a solid pen.
    std::span<const int> DashRuns() const;

private:
    template <class T>
    void Change(T& Field, T Value)
    {
        if (Field != Value)
            qpen_.reset();
        Field = Value;
    }

    mutable std::optional<QPen> qpen_;
    TColor color_ = 0x000000;
    int width_ = 1;
    TPenStyle style_ = psSolid;
    TPenMode mode_ = pmCopy;
};
