#include "platform/vcl/TImage.h"

TImage::TImage(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetParentColor(true);
    resize(105, 105);
}

void TImage::PictureChanged()
{
    const TGraphic* graphic = FPicture.Graphic();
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
    const int left = FCenter ? (Width() - graphic->Width()) / 2 : 0;
    const int top = FCenter ? (Height() - graphic->Height()) / 2 : 0;
    canvas.StretchDraw({ left, top, left + graphic->Width(), top + graphic->Height() }, graphic->Image(),
        graphic->Image().rect());
}

void TImage::SetCenter(bool Value)
{
    FCenter = Value;
    Invalidate();
}

void TImage::leaveEvent(QEvent* Event)
{
    TCustomControl::leaveEvent(Event);
    if (OnMouseLeave)
        OnMouseLeave(this);
}
