#include "platform/vcl/TPaintBox.h"

#include "platform/vcl/MouseKeys.h"
#include "platform/vcl/TMessage.h"

#include <QPainter>

TPaintBox::TPaintBox(TComponent* AOwner) : TControl(AOwner)
{
    resize(105, 105);
}

TPaintBox::~TPaintBox() = default;

void TPaintBox::Dispatch(TMessage& Message)
{
    const int x = LParamX(Message.LParam), y = LParamY(Message.LParam);
    const TShiftState shift = KeysToShiftState(Message.WParam);
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
        MouseDown(mbLeft, shift, x, y);
        return;
    case WM_RBUTTONDOWN:
        MouseDown(mbRight, shift, x, y);
        return;
    case WM_LBUTTONUP:
        MouseUp(mbLeft, shift, x, y);
        if (rect().contains(x, y))
            Click();
        return;
    case WM_RBUTTONUP:
        MouseUp(mbRight, shift, x, y);
        return;
    default:
        TControl::Dispatch(Message);
    }
}

void TPaintBox::paintEvent(QPaintEvent*)
{
    if (!OnPaint)
        return;
    QPainter painter(this);
    FCanvas.SetHandle(&painter);
    OnPaint(this);
    FCanvas.SetHandle(nullptr);
}
