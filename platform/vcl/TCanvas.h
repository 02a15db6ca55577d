#pragma once
#include "platform/vcl/TBrush.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TObject.h"
#include "platform/vcl/TPen.h"
#include "platform/vcl/TPixelRuns.h"
#include "platform/vcl/TPoint.h"
#include "platform/vcl/TRect.h"
#include "platform/vcl/TSize.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class QImage;
class QPainter;
class QPainterPath;
class QRect;

// Text flag: the text reads from right to left.
constexpr int ETO_RTLREADING = 0x80;

// Drawing with a pen, a brush and a font on a painter that the owner attaches
// (Handle) for as long as it may be drawn on. The pixels follow the classic
// rules: a filled rectangle leaves out its right column and bottom row, an
// outline runs along the inside of them, LineTo leaves out its end point.
// Drawing without a painter raises EInvalidOperation.
class TCanvas : public TObject {
public:
    TCanvas();
    ~TCanvas() override;

    TPen* Pen() const { return pen_.get(); }
    TBrush* Brush() const { return brush_.get(); }
    TFont* Font() const { return font_.get(); }

    QPainter* Handle() const { return painter_; }
    void SetHandle(QPainter* Value)
    {
        painter_ = Value;
        savedStates_ = 0;
    }
    bool HandleAllocated() const { return painter_ != nullptr; }

    // Serialises drawing from several threads; nests within one thread.
    void Lock();
    void Unlock();
    bool TryLock();
    int LockCount() const { return lockCount_; }

    int TextFlags() const { return textFlags_; }
    void SetTextFlags(int Value) { textFlags_ = Value; }

    TPoint PenPos() const { return penPos_; }
    void MoveTo(int X, int Y) { penPos_ = { X, Y }; }
    void LineTo(int X, int Y);

    void FillRect(const TRect& Rect);
    void Rectangle(int X1, int Y1, int X2, int Y2);
    void Rectangle(const TRect& Rect) { Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
    // A polygon closed back to its first point, outlined with the pen and
    // filled with the brush by the alternate (odd-even) rule; a polyline
    // moves to the first point and draws LineTo to each further one.
    void Polygon(const TPoint* Points, int Count);
    void Polyline(const TPoint* Points, int Count);
    // An ellipse, or a rectangle whose corners are quarters of an ellipse
    // X3 wide and Y3 high, filled with the brush and outlined with the pen
    // like Rectangle: the right and bottom edges lie outside the figure, and
    // without a pen the filled area is one pixel smaller both ways. Drawn
    // without smoothing, pixel for pixel.
    void Ellipse(int X1, int Y1, int X2, int Y2);
    void Ellipse(const TRect& Rect) { Ellipse(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
    void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3);
    // Inverts every other pixel along the inside of the rectangle; drawing
    // it twice restores what was there.
    void DrawFocusRect(const TRect& Rect);

    // Text with its cell's top-left corner at (X, Y); the pen moves to the
    // end of the text.
    void TextOut(int X, int Y, const QString& Text);
    // Text at (X, Y) clipped to the rectangle, which a non-clear brush fills.
    void TextRect(const TRect& Rect, int X, int Y, const QString& Text);
    TSize TextExtent(const QString& Text) const;
    int TextWidth(const QString& Text) const { return TextExtent(Text).cx; }
    int TextHeight(const QString& Text) const { return TextExtent(Text).cy; }

    // The part of the canvas that drawing can reach, in canvas coordinates.
    TRect ClipRect() const;

    // Text laid out in Rect by the DT_ flags of DrawTextFlags.h: prefix
    // characters, line and word breaks, alignment (vertical only for a single
    // line), ellipses, clipping to Rect unless DT_NOCLIP. DT_CALCRECT only
    // measures: Rect's right and bottom become the text's, and no painter is
    // needed for it. DT_MODIFYSTRING hands a text shortened by an ellipsis
    // back in Text. Returns the text's height.
    int DrawText(QString& Text, TRect& Rect, unsigned Format);

    // The Source part of the picture drawn scaled into Dest with smooth
    // filtering, its alpha blended.
    void StretchDraw(const TRect& Dest, const QImage& Picture, const QRect& Source);
    // The path filled anti-aliased in the colour (alpha in the top byte:
    // 0xAARRGGBB), by the alternate (odd-even) rule.
    void FillPath(const QPainterPath& Path, unsigned ARGB);
    // Saves the painter's state (clip, origin, pens); returns how many states
    // are saved now. RestoreState goes back to the state saved as number
    // Saved, dropping the later ones.
    int SaveState();
    void RestoreState(int Saved);
    // Narrows the clip to the rectangle; returns the kind of clip left
    // (Regions.h).
    int IntersectClipRect(const TRect& Rect);

private:
    QPainter& Painter() const;
    // Fills and outlines the figure Shape draws in the rectangle it is
    // given, the way Ellipse and RoundRect do.
    void DrawFigure(int X1, int Y1, int X2, int Y2, const std::function<void(QPainter&, const QRect&)>& Shape);
    void DrawText(QPainter& Painter, int X, int Y, const QString& Text) const;
    // Runs draw with the painter in the pen's mode, then puts the painter's
    // own pen, brush and mode back.
    template <class Draw>
    void DrawInPenMode(QPainter& Painter, Draw draw);
    // Draws the pixels gathered in linePixels_ with the pen.
    void DrawLinePixels(QPainter& Painter);

    std::unique_ptr<TPen> pen_;
    std::unique_ptr<TBrush> brush_;
    std::unique_ptr<TFont> font_;
    QPainter* painter_ = nullptr;
    TPoint penPos_;
    // The pixels of the line being drawn, kept to spare an allocation a line.
    TPixelRuns linePixels_;
    int textFlags_ = 0;
    int savedStates_ = 0;
    std::recursive_mutex lock_;
    std::atomic<int> lockCount_ = 0;
};
