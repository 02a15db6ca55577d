/*
 * Sorts messages: DispatchMouse gets the first chance, WM_PAINT is painted here and the rest go to
 * the base class.
 */
#include "platform/vcl/TCustomControl.h"

#include "platform/vcl/TCanvasPaintScope.h"

#include <QPaintEvent>
#include <QPainter>

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner)
    , FCanvas(std::make_unique<TControlCanvas>(this))
{
}

TCustomControl::~TCustomControl() = default;

void TCustomControl::Dispatch(TMessage& Message)
{
    if (DispatchMouse(Message))
        return;
    if (Message.Msg != WM_PAINT) {
        TWinControl::Dispatch(Message);
        return;
    }
    // A painter passed in is used as it stands, without frame, clip or shift.
    if (auto* dc = reinterpret_cast<QPainter*>(Message.WParam)) {
        PaintWindow(dc);
        return;
    }
    // Qt lets a painter open on a widget only during its paint event.
    if (QtEvent() == nullptr || QtEvent()->type() != QEvent::Paint)
        return;
    QPainter painter(this);
    const QRect client = contentsRect();
    if (client != rect()) {
        painter.save();
        Perform(WM_NCPAINT, reinterpret_cast<uintptr_t>(&painter), 0);
        painter.restore();
    }
    painter.setClipRect(client);
    // With a 2-pixel frame, client point (0, 0) lands on widget point (2, 2).
    painter.translate(client.topLeft());
    PaintWindow(&painter);
}

void TCustomControl::PaintWindow(QPainter* DC)
{
    TCanvasPaintScope scope(*FCanvas, DC);
    Paint();
}
