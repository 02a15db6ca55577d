/*
 * Paints an engraved line or frame onto itself from a shape and a style. The setters store the new
 * value and ask Qt for a repaint, and paintEvent reads both fields then. It draws through a
 * temporary canvas attached to the widget's painter.
 */
#include "platform/vcl/TBevel.h"

#include "platform/vcl/TCanvas.h"

#include <QPainter>

TBevel::TBevel(TComponent* AOwner) : TControl(AOwner)
{
    resize(50, 50);
    // Only drawn: the controls it is drawn over take the mouse.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBevel::SetShape(TBevelShape Value)
{
    FShape = Value;
    update();
}

void TBevel::SetStyle(TBevelStyle Value)
{
    FStyle = Value;
    update();
}

void TBevel::paintEvent(QPaintEvent*)
{
    if (FShape == bsSpacer)
        return;
    QPainter painter(this);
    TCanvas canvas;
    canvas.SetHandle(&painter);
    // Raised only swaps the two colours; the geometry below is the same for both styles.
    const TColor dark = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
    const TColor light = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
    const int w = width(), h = height();
    // Each line is a dark line with a light one beside it, as engraved.
    const auto line = [&canvas](TColor Colour, int X1, int Y1, int X2, int Y2) {
        canvas.Pen()->SetColor(Colour);
        canvas.MoveTo(X1, Y1);
        canvas.LineTo(X2, Y2);
    };
    switch (FShape) {
    case bsTopLine:
        line(dark, 0, 0, w, 0);
        line(light, 0, 1, w, 1);
        break;
    case bsBottomLine:
        // The pair sits on the last two rows, h - 2 and h - 1, so both stay inside the widget.
        line(dark, 0, h - 2, w, h - 2);
        line(light, 0, h - 1, w, h - 1);
        break;
    case bsLeftLine:
        line(dark, 0, 0, 0, h);
        line(light, 1, 0, 1, h);
        break;
    case bsRightLine:
        line(dark, w - 2, 0, w - 2, h);
        line(light, w - 1, 0, w - 1, h);
        break;
    // The box and the frame both land here. The dark lines stop one pixel early, so the light
    // right and bottom edges own the corners they share.
    default:
        line(dark, 0, 0, w - 1, 0);
        line(dark, 0, 0, 0, h - 1);
        line(light, w - 1, 0, w - 1, h);
        line(light, 0, h - 1, w, h - 1);
        break;
    }
    canvas.SetHandle(nullptr);
}
