/*
 * Lends the control's canvas a painter for the length of one OnPaint call and takes it away again
 * when the handler returns.
 */
#include "platform/vcl/TPaintBox.h"

#include <QPainter>

TPaintBox::TPaintBox(TComponent* AOwner) : TControl(AOwner)
{
    resize(105, 105);
}

TPaintBox::~TPaintBox() = default;

void TPaintBox::Dispatch(TMessage& Message)
{
    if (!DispatchMouse(Message))
        TControl::Dispatch(Message);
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
