/*
 * Shows a picture on a plain background. The picture is changed from outside through Picture(), so
 * PictureChanged has to be called afterwards to fit the control to it and repaint. Paint fills the
 * background and then scales the whole picture into DestRect, which works out the place anew from
 * the stretch, proportional and center flags.
 */
#include "platform/vcl/TImage.h"

TImage::TImage(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetParentColor(true);
    resize(105, 105);
}

void TImage::PictureChanged()
{
    const TGraphic* graphic = FPicture.Graphic();
    // An empty picture leaves the control at the size it has.
    if (AutoSize() && graphic && !graphic->Empty())
        SetBounds(Left(), Top(), graphic->Width(), graphic->Height());
    Invalidate();
}

void TImage::Paint()
{
    TCanvas& canvas = *Canvas();
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(Color());
    canvas.FillRect(ClientRect());
    const TGraphic* graphic = FPicture.Graphic();
    if (!graphic || graphic->Empty())
        return;
    canvas.StretchDraw(DestRect(), graphic->Image(), graphic->Image().rect());
}

TRect TImage::DestRect() const
{
    const TGraphic* graphic = FPicture.Graphic();
    int w = graphic ? graphic->Width() : 0;
    int h = graphic ? graphic->Height() : 0;
    const int cw = ClientRect().Width(), ch = ClientRect().Height();
    // Without FStretch, a picture that fits in both directions keeps its own size.
    if (FStretch || (FProportional && (w > cw || h > ch))) {
        if (FProportional && w > 0 && h > 0) {
            // The longer side fills the control unless the other one then
            // overflows it; the other side follows, cut to whole pixels.
            const double aspect = static_cast<double>(w) / h;
            // A 200 by 100 picture in a 100 by 40 control has aspect 2 and is wide, so it first
            // becomes 100 by 50; 50 overflows 40, so it ends as 80 by 40. A square picture takes
            // the other branch and starts from the height.
            const bool wide = w > h;
            w = wide ? cw : static_cast<int>(ch * aspect);
            h = wide ? static_cast<int>(cw / aspect) : ch;
            if (wide && h > ch) {
                h = ch;
                w = static_cast<int>(ch * aspect);
            } else if (!wide && w > cw) {
                w = cw;
                h = static_cast<int>(cw / aspect);
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    // Halves the space left over: 80 wide in 100 starts at 10.
    const int left = FCenter ? (cw - w) / 2 : 0;
    const int top = FCenter ? (ch - h) / 2 : 0;
    return { left, top, left + w, top + h };
}

void TImage::SetCenter(bool Value)
{
    FCenter = Value;
    Invalidate();
}

void TImage::SetStretch(bool Value)
{
    FStretch = Value;
    Invalidate();
}

void TImage::SetProportional(bool Value)
{
    FProportional = Value;
    Invalidate();
}

void TImage::leaveEvent(QEvent* Event)
{
    TCustomControl::leaveEvent(Event);
    if (OnMouseLeave)
        OnMouseLeave(this);
}
