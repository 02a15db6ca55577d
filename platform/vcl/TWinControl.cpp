#include "platform/vcl/TWinControl.h"

#include "platform/vcl/Frame3D.h"
#include "platform/vcl/TCanvas.h"

#include <QPainter>

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner)
{
}

TWinControl::~TWinControl() = default;

TBrush* TWinControl::Brush() const
{
    if (!FBrush)
        FBrush = std::make_unique<TBrush>();
    FBrush->SetColor(Color());
    return FBrush.get();
}

void TWinControl::SetParentBackground(bool Value)
{
    if (ParentBackground() == Value)
        return;
    TControlStyle style = ControlStyle();
    SetControlStyle(Value ? style << csParentBackground : style >> csParentBackground);
    Invalidate();
}

void TWinControl::SetCtl3D(bool Value)
{
    if (FCtl3D == Value)
        return;
    FCtl3D = Value;
    Perform(CM_CTL3DCHANGED, 0, 0);
}

void TWinControl::SetBevelInner(TBevelCut Value)
{
    FBevelInner = Value;
    Invalidate();
}

void TWinControl::SetBevelOuter(TBevelCut Value)
{
    FBevelOuter = Value;
    Invalidate();
}

void TWinControl::SetBevelWidth(int Value)
{
    FBevelWidth = Value;
    Invalidate();
}

void TWinControl::SetBorderWidth(int Value)
{
    FBorderWidth = Value;
    Invalidate();
}

QList<TControl*> TWinControl::ChildControls() const
{
    return findChildren<TControl*>(QString(), Qt::FindDirectChildrenOnly);
}

int TWinControl::ControlCount() const
{
    return static_cast<int>(ChildControls().size());
}

TControl* TWinControl::Controls(int Index) const
{
    return ChildControls().at(Index);
}

void TWinControl::Broadcast(TMessage& Message)
{
    for (TControl* child : ChildControls()) {
        child->WindowProc(Message);
        if (Message.Result != 0)
            return;
    }
}

void TWinControl::NotifyControls(unsigned Msg)
{
    TMessage message{ Msg, 0, 0, 0 };
    Broadcast(message);
}

void TWinControl::CreateParams(TCreateParams& Params)
{
    Params = TCreateParams{};
}

void TWinControl::RecreateWnd()
{
    CreateParams(FParams);
    const int frame = ((FParams.Style & WS_BORDER) ? 1 : 0) + ((FParams.ExStyle & WS_EX_CLIENTEDGE) ? 2 : 0);
    setContentsMargins(frame, frame, frame, frame);
    update();
}

void TWinControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_FONTCHANGED:
        Invalidate();
        NotifyControls(CM_PARENTFONTCHANGED);
        return;
    case CM_COLORCHANGED:
        TControl::Dispatch(Message);
        NotifyControls(CM_PARENTCOLORCHANGED);
        return;
    case CM_FOCUSCHANGED:
    case CM_DIALOGKEY:
        Broadcast(Message);
        return;
    default:
        TControl::Dispatch(Message);
    }
}

void TWinControl::DefaultHandler(TMessage& Message)
{
    auto* painter = reinterpret_cast<QPainter*>(Message.WParam);
    if (Message.Msg == WM_ERASEBKGND && painter) {
        // The window class's brush: the control's colour.
        TCanvas canvas;
        canvas.SetHandle(painter);
        canvas.Brush()->SetColor(Color());
        canvas.FillRect(canvas.ClipRect());
        Message.Result = 1;
        return;
    }
    if (Message.Msg == WM_NCPAINT && painter) {
        PaintFrame(*painter);
        return;
    }
    TControl::DefaultHandler(Message);
}

void TWinControl::PaintFrame(QPainter& Painter) const
{
    TCanvas canvas;
    canvas.SetHandle(&Painter);
    TRect frame{ 0, 0, width(), height() };
    if (FParams.ExStyle & WS_EX_CLIENTEDGE) {
        Frame3D(canvas, frame, clBtnShadow, clBtnHighlight, 1);
        Frame3D(canvas, frame, cl3DDkShadow, cl3DLight, 1);
    } else if (FParams.Style & WS_BORDER) {
        Frame3D(canvas, frame, clWindowFrame, clWindowFrame, 1);
    }
}
