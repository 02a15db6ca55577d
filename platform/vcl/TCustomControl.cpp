#include "platform/vcl/TCustomControl.h"

#include "platform/vcl/TCanvasPaintScope.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

TShiftState KeysToShiftState(uintptr_t Keys)
{
    TShiftState shift;
    if (Keys & MK_SHIFT)
        shift << ssShift;
    if (Keys & MK_CONTROL)
        shift << ssCtrl;
    if (Keys & MK_LBUTTON)
        shift << ssLeft;
    if (Keys & MK_RBUTTON)
        shift << ssRight;
    return shift;
}

} // namespace

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner)
    , FCanvas(std::make_unique<TControlCanvas>(this))
{
}

TCustomControl::~TCustomControl() = default;

void TCustomControl::Dispatch(TMessage& Message)
{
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

void TCustomControl::MouseMove(TShiftState Shift, int X, int Y)
{
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

bool TCustomControl::DispatchMouse(const TMessage& Message)
{
    const int x = LParamX(Message.LParam), y = LParamY(Message.LParam);
    TShiftState shift = KeysToShiftState(Message.WParam);
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
        MouseDown(mbLeft, shift << ssLeft, x, y);
        return true;
    case WM_LBUTTONDBLCLK:
        MouseDown(mbLeft, shift << ssLeft << ssDouble, x, y);
        return true;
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
