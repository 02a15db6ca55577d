/*
 * Draws a group box: a solid background, a frame and the caption set into the frame's top edge.
 * The font's height fixes both where Paint puts that edge and how far down AdjustClientRect starts
 * the children, so the two must change together.
 */
#include "platform/vcl/TGroupBox.h"

#include <QFontMetrics>

TGroupBox::TGroupBox(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetParentColor(true);
    resize(185, 105);
}

void TGroupBox::SetCaption(const QString& Value)
{
    TCustomControl::SetCaption(Value);
    Invalidate();
}

void TGroupBox::AdjustClientRect(TRect& Rect) const
{
    // With a font 16 pixels high, a rectangle of 0, 0, 185, 105 becomes 6, 18, 179, 99.
    Rect = { Rect.Left + 6, Rect.Top + QFontMetrics(Font()->ToQFont()).height() + 2, Rect.Right - 6, Rect.Bottom - 6 };
}

void TGroupBox::Paint()
{
    TCanvas& canvas = *Canvas();
    const QRect all = rect();
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(Color());
    canvas.FillRect({ 0, 0, all.width(), all.height() });
    canvas.Font()->Assign(*Font());
    const QFontMetrics metrics(Font()->ToQFont());
    // The top edge runs through the middle of the caption's line.
    const int middle = metrics.height() / 2;
    canvas.Pen()->SetColor(clBtnShadow);
    canvas.Brush()->SetStyle(bsClear);
    canvas.Rectangle(0, middle, all.width() - 1, all.height() - 1);
    if (Caption().isEmpty())
        return;
    const int textWidth = metrics.horizontalAdvance(Caption()) + 6;
    canvas.Brush()->SetStyle(bsSolid);
    // Drawn after the frame, to wipe out its line behind the caption: a text 40 wide clears 8 to
    // 54 and stands at 11 to 51.
    canvas.FillRect({ 8, 0, 8 + textWidth, metrics.height() });
    canvas.Brush()->SetStyle(bsClear);
    canvas.TextOut(11, 0, Caption());
}
