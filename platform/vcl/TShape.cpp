/*
 * Paints through a canvas that borrows the painter for one paint event.
 */
#include "platform/vcl/TShape.h"

#include "platform/vcl/TBrush.h"
#include "platform/vcl/TPen.h"

#include <QPainter>

#include <algorithm>

TShape::TShape(TComponent* AOwner) : TControl(AOwner)
{
    resize(65, 65);
}

TShape::~TShape() = default;

void TShape::SetBrushColor(TColor Value)
{
    FBrushColor = Value;
    update();
}

void TShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    FCanvas.SetHandle(&painter);
    FCanvas.Pen()->SetColor(0);
    FCanvas.Brush()->SetStyle(bsSolid);
    FCanvas.Brush()->SetColor(FBrushColor);
    // A quarter of the shorter side: 65 by 65 gives 16.
    const int corner = std::min(width(), height()) / 4;
    FCanvas.RoundRect(0, 0, width(), height(), corner, corner);
    // The painter ends with this method, so the canvas must let go.
    FCanvas.SetHandle(nullptr);
}
