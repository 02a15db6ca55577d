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
    if (graphic && !graphic->Empty())
        canvas.StretchDraw({ 0, 0, graphic->Width(), graphic->Height() }, graphic->Image(), graphic->Image().rect());
}
