/*
 * Draws nested rings with the canvas pen, shrinking the caller's Rect by one pixel on each side
 * per ring.
 */
#include "platform/vcl/Frame3D.h"

#include "platform/vcl/TCanvas.h"

void Frame3D(TCanvas& Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width)
{
    for (; Width > 0 && !Rect.IsEmpty(); --Width) {
        Canvas.Pen()->SetColor(TopColor);
        Canvas.MoveTo(Rect.Left, Rect.Bottom - 1);
        Canvas.LineTo(Rect.Left, Rect.Top);
        Canvas.LineTo(Rect.Right - 1, Rect.Top);
        Canvas.Pen()->SetColor(BottomColor);
        Canvas.LineTo(Rect.Right - 1, Rect.Bottom - 1);
        // Runs one pixel beyond the left side, so the bottom corner is covered even where a line
        // leaves out its end point.
        Canvas.LineTo(Rect.Left - 1, Rect.Bottom - 1);
        Rect = { Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1 };
    }
}
