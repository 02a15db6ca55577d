/*
 * Paints a tab in two steps: DrawPageTab draws the lines that join an active tab to its page and
 * adjusts the rectangle, then DrawTabFace fills, edges and labels the tab within a clip.
 */
#include "mainwindow/TTabPainter.h"

#include "platform/vcl/DrawTextFlags.h"
#include "platform/vcl/TBrush.h"
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TPen.h"

TColor TTabPainter::Mix(TColor First, TColor Second)
{
    // System colours hold an index rather than channels, so both are resolved first. Each sum is
    // halved before it is shifted back, so nothing carries into the next channel: 0xFF and 0 give
    // 0x7F.
    const TColor a = ColorToRGB(First);
    const TColor b = ColorToRGB(Second);
    TColor mixed = 0;
    for (int shift = 0; shift < 24; shift += 8)
        mixed |= ((((a >> shift) & 0xFF) + ((b >> shift) & 0xFF)) / 2) << shift;
    return mixed;
}

void TTabPainter::DrawPageTab(TCanvas* Canvas, int RowWidth, int RowBottom, TColor Colour, TColor RowColour,
    const QString& Caption, bool Active, bool Focused, TRect Rect)
{
    if (Active) {
        Rect.Bottom -= 2;
        // The tab opens into its page: two lines under it across the row,
        // the second fading into the row's colour.
        Canvas->Pen()->SetColor(Colour);
        Canvas->MoveTo(0, RowBottom - 2);
        Canvas->LineTo(RowWidth, RowBottom - 2);
        Canvas->Pen()->SetColor(Mix(Colour, RowColour));
        Canvas->MoveTo(0, RowBottom - 1);
        Canvas->LineTo(RowWidth, RowBottom - 1);
        // The page's frame: up the row's left edge to the tab's top, and from
        // the tab's right edge across to the row's right end.
        Canvas->Pen()->SetColor(FrameColour);
        Canvas->MoveTo(0, RowBottom);
        Canvas->LineTo(0, Rect.Top);
        Canvas->MoveTo(Rect.Right, RowBottom - 3);
        Canvas->LineTo(RowWidth, RowBottom - 3);
    } else {
        // A tab from 100 to 200 is painted from 98 to 203, so where neighbours overlap the one
        // painted later covers the other.
        Rect.Left -= 2;
        Rect.Right += 3;
        Rect.Top += 1;
    }
    // The clip comes only now because the lines above run outside the tab; restoring the state
    // lifts it again for the next tab.
    const int saved = Canvas->SaveState();
    Canvas->IntersectClipRect(Rect);
    DrawTabFace(Canvas, Colour, Caption, Active, Focused, Rect);
    Canvas->RestoreState(saved);
}

void TTabPainter::DrawTabFace(TCanvas* Canvas, TColor Colour, const QString& Caption, bool Active, bool Focused,
    const TRect& Rect)
{
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Colour);
    Canvas->FillRect(Rect);
    // A clear brush keeps the caption from painting a background of its own over the face.
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Pen()->SetColor(Active ? TColor(0) : InactiveEdge);
    // Left, top and right only: the bottom stays open, so an active tab runs into its page.
    Canvas->MoveTo(Rect.Left, Rect.Bottom);
    Canvas->LineTo(Rect.Left, Rect.Top);
    Canvas->LineTo(Rect.Right - 1, Rect.Top);
    Canvas->LineTo(Rect.Right - 1, Rect.Bottom);
    Canvas->Font()->SetColor(Active ? TColor(0) : FrameColour);
    TRect text = Rect;
    if (Active) {
        text.Top -= 1;
        text.Bottom -= 1;
    }
    QString caption = Caption;
    Canvas->DrawText(caption, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (Active && Focused) {
        // DT_CALCRECT draws nothing but writes the measured size into its rectangle, hence the
        // copy. A caption 40 wide gets a frame 46 wide, which in a tab from 0 to 100 starts at 27.
        TRect measured = text;
        QString measuredCaption = Caption;
        Canvas->DrawText(measuredCaption, measured, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        const int width = measured.Right - measured.Left + 6;
        const int height = measured.Bottom - measured.Top + 1;
        const int left = (Rect.Left + Rect.Right - width) / 2;
        const int top = (text.Top + text.Bottom - height) / 2;
        Canvas->DrawFocusRect({ left, top, left + width, top + height });
    }
}
