#include "platform/vcl/TCustomControl.h"

#include "platform/vcl/DoubleClick.h"
#include "platform/vcl/MouseKeys.h"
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
    if (auto* dc = reinterpret_cast<QPainter*>(Message.WParam)) {
        PaintWindow(dc);
        return;
    }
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
    painter.translate(client.topLeft());
    PaintWindow(&painter);
}

void TCustomControl::PaintWindow(QPainter* DC)
{
    TCanvasPaintScope scope(*FCanvas, DC);
    Paint();
}

bool TCustomControl::DispatchMouse(const TMessage& Message)
{
    const int x = LParamX(Message.LParam), y = LParamY(Message.LParam);
    TShiftState shift = KeysToShiftState(Message.WParam);
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // A control that takes double clicks sees the second press of one
        // as a double click, as the system delivers it.
        const std::uint32_t time = MessageTime();
        const bool second = ControlStyle().Contains(csDoubleClicks)
            && (Message.Msg == WM_LBUTTONDBLCLK
                || (FLastLeftPress
                    && DoubleClick::Continues(x - FLastLeftPressAt.X, y - FLastLeftPressAt.Y,
                        time - FLastLeftPressTime)));
        FLastLeftPress = !second;
        FLastLeftPressAt = { x, y };
        FLastLeftPressTime = time;
        if (second && ControlStyle().Contains(csClickEvents))
            DblClick();
        MouseDown(mbLeft, second ? shift << ssLeft << ssDouble : shift << ssLeft, x, y);
        return true;
    }
    case WM_RBUTTONDOWN:
        MouseDown(mbRight, shift << ssRight, x, y);
        return true;
    case WM_RBUTTONDBLCLK:
        MouseDown(mbRight, shift << ssRight << ssDouble, x, y);
        return true;
    case WM_LBUTTONUP:
        MouseUp(mbLeft, shift, x, y);
        if (ControlStyle().Contains(csClickEvents) && rect().contains(x, y))
            Click();
        return true;
    case WM_RBUTTONUP:
        MouseUp(mbRight, shift, x, y);
        return true;
    case WM_MOUSEMOVE:
        MouseMove(shift, x, y);
        return true;
    default:
        return false;
    }
}
