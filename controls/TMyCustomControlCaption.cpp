// The caption renderer of TMyCustomControl and its focus rectangles.
#include "controls/TMyCustomControl.h"

#include "platform/vcl/DrawTextFlags.h"
#include "platform/vcl/TCanvas.h"

#include <utility>

namespace Vcl::Morvctrls {

namespace {

// Halves towards minus infinity, as an arithmetic shift does (-5 gives -3).
constexpr int Half(int Value)
{
    // C++20 defines the right shift of a negative value as arithmetic, whereas Value / 2 would
    // round towards zero and shift an odd negative remainder by a pixel.
    return Value >> 1;
}

// Moves an extent [Start, Start + Size) inside [Low, High): centred when it
// is larger, else pushed in from the side it sticks out of.
int KeepInside(int Start, int Size, int Low, int High)
{
    // A size of 30 in [0, 20) starts at Half(20 - 30) = -5, so it sticks out by 5 on both sides.
    if (Size > High - Low)
        return Low + Half((High - Low) - Size);
    if (Start < Low)
        return Low;
    if (Start + Size > High)
        return High - Size;
    return Start;
}

unsigned EllipsisFlag(TEllipsisPosition Position)
{
    switch (Position) {
    case epPathEllipsis:
        return DT_PATH_ELLIPSIS;
    case epEndEllipsis:
        return DT_END_ELLIPSIS;
    case epWordEllipsis:
        return DT_WORD_ELLIPSIS;
    case epNone:
        break;
    }
    return 0;
}

} // namespace

// Measures the text first, then shrinks Rect to the measured size at the aligned position, and
// draws there unless Format holds DT_CALCRECT. Rect is both input and output: the area to align in
// goes in, the text's own rectangle comes out.
void TMyCustomControl::DrawCaption(TCanvas* Canvas, TRect& Rect, QString& Text, TAlignment Alignment,
    TVerticalAlignment VerticalAlignment, unsigned Format, TEditCharCase CharCase)
{
    if (Rect.Bottom < Rect.Top)
        std::swap(Rect.Top, Rect.Bottom);
    if (Rect.Right < Rect.Left)
        std::swap(Rect.Left, Rect.Right);
    TRect measured = Rect;
    QString shown = CharCase == ecUpperCase ? Text.toUpper() : CharCase == ecLowerCase ? Text.toLower() : Text;
    const bool modify = Format & DT_MODIFYSTRING;
    // The measuring pass may shorten the string only when the caller asked just for a measurement.
    // When drawing follows, DT_MODIFYSTRING is left out, so the drawing call still gets the full
    // text.
    unsigned measure = Format | DT_CALCRECT;
    if (!(Format & DT_CALCRECT))
        measure &= ~DT_MODIFYSTRING;
    Canvas->DrawText(shown, measured, measure);
    // The caller gets the text in its converted case, and shortened too if the measuring pass was
    // allowed to modify it.
    if (modify)
        Text = shown;
    // Measuring wrapped text can widen the rectangle for a word that does not fit, so the width is
    // cut back to the area given.
    if (Format & DT_WORDBREAK) {
        measured.Left = std::max(measured.Left, Rect.Left);
        measured.Right = std::min(measured.Right, Rect.Right);
    }
    const int w = measured.Width(), h = measured.Height();
    // Right and Bottom still hold the old area here and are set last, because Width() and Height()
    // need them. An area of 0 to 100 with a text 40 wide, centred, gives Left 30 and then Right
    // 70.
    if (Alignment == taRightJustify)
        Rect.Left = Rect.Right - w;
    else if (Alignment == taCenter)
        Rect.Left += Half(Rect.Width() - w);
    if (VerticalAlignment == taAlignBottom)
        Rect.Top = Rect.Bottom - h;
    else if (VerticalAlignment == taVerticalCenter)
        Rect.Top += Half(Rect.Height() - h);
    Rect.Right = Rect.Left + w;
    Rect.Bottom = Rect.Top + h;
    if (!(Format & DT_CALCRECT))
        Canvas->DrawText(shown, Rect, Format);
}

void TMyCustomControl::GetTextRect(TCanvas* Canvas, QString& Text, unsigned Format, const TRect& Bounds,
    TRect& TextRect) const
{
    DrawCaption(Canvas, TextRect, Text, FAlignment, FVerticalAlignment, Format | DT_CALCRECT, FCharCase);
    // Both sizes are taken before Left and Top move, since moving an edge would change them.
    const int width = TextRect.Width(), height = TextRect.Height();
    TextRect.Left = KeepInside(TextRect.Left, width, Bounds.Left, Bounds.Right);
    TextRect.Right = TextRect.Left + width;
    TextRect.Top = KeepInside(TextRect.Top, height, Bounds.Top, Bounds.Bottom);
    TextRect.Bottom = TextRect.Top + height;
}

void TMyCustomControl::DrawTextClipped(TCanvas* Canvas, QString& Text, unsigned Format, const TRect& Clip, TRect& R)
{
    // A paint clipped inside Clip already (a control painting its client
    // area) draws the same pixels without another clip and the saved state
    // it would need.
    const TRect reach = Canvas->ClipRect();
    if (reach.Left >= Clip.Left && reach.Top >= Clip.Top && reach.Right <= Clip.Right && reach.Bottom <= Clip.Bottom) {
        Canvas->DrawText(Text, R, Format);
        return;
    }
    // The clip is narrowed only for this one text, so the state is restored on both the normal and
    // the throwing path.
    const int saved = Canvas->SaveState();
    try {
        Canvas->IntersectClipRect(Clip);
        Canvas->DrawText(Text, R, Format);
    } catch (...) {
        Canvas->RestoreState(saved);
        throw;
    }
    Canvas->RestoreState(saved);
}

TColor TMyCustomControl::GetCurrentFontColor() const
{
    if (!StyleElements().Contains(seFont))
        return ColorToRGB(Font()->Color());
    return ColorToRGB(StyleServices().GetStyleFontColor(GetCurrentStyleFont()));
}

unsigned TMyCustomControl::DrawTextBiDiModeFlags(unsigned Flags) const
{
    if (!isRightToLeft())
        return Flags;
    // Right-to-left reading swaps left and right, and centred text stays centred. DT_LEFT is zero,
    // so left alignment shows only as the absence of DT_RIGHT and DT_CENTER.
    if (Flags & DT_RIGHT)
        Flags &= ~DT_RIGHT;
    else if (!(Flags & DT_CENTER))
        Flags |= DT_RIGHT;
    return Flags | DT_RTLREADING;
}

void TMyCustomControl::DrawText(TCanvas* Canvas, const TRect& Bounds, TRect& TextRect)
{
    QString text = Caption();
    if (text.isEmpty())
        return;
    unsigned flags = (FAlignment == taRightJustify    ? DT_RIGHT
                             : FAlignment == taCenter ? DT_CENTER
                                                      : DT_LEFT)
        | (FVerticalAlignment == taAlignBottom           ? DT_BOTTOM
                : FVerticalAlignment == taVerticalCenter ? DT_VCENTER
                                                         : DT_TOP)
        | (FWordWrap ? DT_WORDBREAK : 0) | DT_EDITCONTROL | DT_NOCLIP;
    flags = DrawTextBiDiModeFlags(flags);
    // The colour is set after Assign, which would otherwise overwrite it with the control's own
    // font colour.
    Canvas->Font()->Assign(*Font());
    Canvas->Font()->SetColor(GetCurrentFontColor());
    Canvas->Brush()->SetStyle(bsClear);
    // The ellipsis is worked out only here. The local copy of the caption comes back already
    // shortened and in its final case, so the drawing call below needs neither the ellipsis flag
    // nor DT_MODIFYSTRING, and Caption() is unchanged.
    GetTextRect(Canvas, text, flags | EllipsisFlag(FEllipsisPosition) | DT_MODIFYSTRING, Bounds, TextRect);
    DrawTextClipped(Canvas, text, flags, Bounds, TextRect);
}

void TMyCustomControl::DrawText(const TRect& Bounds, TRect& TextRect)
{
    // Only this overload looks at FShowCaption; a caller that passes its own canvas draws the
    // caption regardless.
    if (FShowCaption)
        DrawText(Canvas(), Bounds, TextRect);
}

void TMyCustomControl::DrawFocusRect(TCanvas* Canvas, const TRect& R)
{
    // DrawText leaves the brush at bsClear, so the style is set again before the focus rectangle
    // is drawn.
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->DrawFocusRect(R);
}

void TMyCustomControl::DrawFocusRect(const TRect& R)
{
    DrawFocusRect(Canvas(), R);
}

} // namespace Vcl::Morvctrls
