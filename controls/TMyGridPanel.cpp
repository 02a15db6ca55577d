#include "controls/TMyGridPanel.h"

#include "controls/TMyCustomControl.h"
#include "platform/vcl/TCanvasPaintScope.h"
#include "platform/vcl/TScreen.h"

#include <QEvent>
#include <QPainter>
#include <utility>

namespace Vcl::Morvctrls {

TMyGridPanel::TMyGridPanel(TComponent* AOwner) : TCustomGridPanel(AOwner)
{
    RecreateWnd();
    UpdateComposition();
}

TMyGridPanel::~TMyGridPanel() = default;

void TMyGridPanel::SetTransparent(bool Value)
{
    if (std::exchange(FTransparent, Value) == Value)
        return;
    UpdateComposition();
    Invalidate();
}

void TMyGridPanel::SetOwnerDraw(bool Value)
{
    if (std::exchange(FOwnerDraw, Value) != Value)
        Invalidate();
}

void TMyGridPanel::SetFontInheritance(TFontAttributes Value)
{
    if (std::exchange(FFontInheritance, Value) == Value)
        return;
    if (parentWidget() && !ComponentState().Contains(csReading))
        Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TMyGridPanel::SetParentBackground(bool Value)
{
    if (ParentBackground() == Value)
        return;
    TControlStyle style = ControlStyle();
    SetControlStyle(Value ? style << csParentBackground : style >> csParentBackground);
    UpdateComposition();
    Invalidate();
}

bool TMyGridPanel::GetIsChild() const
{
    return TControlRegions::IsControlChild(this);
}

int TMyGridPanel::GetTransparencyLevel() const
{
    if (!GetIsChild())
        return 0;
    return 2 * (ControlStyle().Contains(csParentBackground) ? 1 : 0) + (FTransparent ? 1 : 0);
}

void TMyGridPanel::UpdateComposition()
{
    TMyCustomControl::UpdateComposition(this, GetTransparencyLevel());
}

bool TMyGridPanel::event(QEvent* Event)
{
    if (Event->type() == QEvent::ParentChange)
        UpdateComposition();
    return TCustomGridPanel::event(Event);
}

void TMyGridPanel::CreateParams(TCreateParams& Params)
{
    TCustomGridPanel::CreateParams(Params);
    Params.Style |= WS_CLIPCHILDREN;
    Params.WindowClassStyle &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TMyGridPanel::DoOnNCPaint()
{
    if (OnNCPaint)
        OnNCPaint(this);
}

void TMyGridPanel::DoOnPaint()
{
    if (OnPaint)
        OnPaint(this);
}

void TMyGridPanel::DoNCPaint()
{
    NCPaint();
    DoOnNCPaint();
}

void TMyGridPanel::DoPaint()
{
    if (!FOwnerDraw)
        Paint();
    DoOnPaint();
}

void TMyGridPanel::FontChanged()
{
    if (OnFontChanged)
        OnFontChanged(this);
}

void TMyGridPanel::ParentFontChanged()
{
    if (OnParentFontChanged)
        OnParentFontChanged(this);
}

void TMyGridPanel::PaintBackground(QPainter* DC, const TRect* Rect)
{
    TMyCustomControl::PaintLevelBackground(this, GetTransparencyLevel(), DC, Rect);
}

void TMyGridPanel::PaintWindow(QPainter* DC)
{
    TCanvasPaintScope scope(*Canvas(), DC);
    DoPaint();
}

void TMyGridPanel::NCPaintWindow(QPainter* DC)
{
    TCanvasPaintScope scope(*Canvas(), DC);
    DoNCPaint();
}

void TMyGridPanel::PaintClient(QPainter* DC, bool Erase, const TRect* Rect)
{
    if (Erase)
        PaintBackground(DC, Rect);
    PaintWindow(DC);
}

void TMyGridPanel::Dispatch(TMessage& Message)
{
    auto* dc = reinterpret_cast<QPainter*>(Message.WParam);
    switch (Message.Msg) {
    case WM_PAINT:
        Message.Result
            = TMyCustomControl::PaintControl(this, dc, TPaintClientEvent(this, &TMyGridPanel::PaintClient)) ? 0 : 1;
        return;
    case WM_ERASEBKGND:
        Message.Result = TMyCustomControl::EraseControlBkgnd(this, Message,
            TPaintBackgroundEvent(this, &TMyGridPanel::PaintBackground));
        return;
    case WM_NCPAINT:
        if (dc) {
            dc->save();
            dc->setClipRegion(QRegion(rect()) - contentsRect(), Qt::IntersectClip);
            if (!dc->clipRegion().isEmpty())
                NCPaintWindow(dc);
            dc->restore();
        }
        TCustomGridPanel::Dispatch(Message);
        return;
    case WM_PRINT:
        Message.Result = TControlPrinting::PrintControlTo(this, dc, 0, 0, static_cast<unsigned>(Message.LParam),
            nullptr, true, nullptr);
        return;
    case WM_PRINTCLIENT:
        TControlPrinting::PrintClientTo(this, dc, static_cast<unsigned>(Message.LParam),
            TPaintClientEvent(this, &TMyGridPanel::PaintClient));
        Message.Result = 1;
        return;
    case CM_PARENTFONTCHANGED:
        switch (TMyCustomControl::InheritParentFont(this, Message, FFontInheritance)) {
        case TMyCustomControl::fiWhole:
            FontChanged();
            ParentFontChanged();
            break;
        case TMyCustomControl::fiSelected:
            ParentFontChanged();
            break;
        case TMyCustomControl::fiNone:
            break;
        }
        return;
    case CM_FONTCHANGED:
        TCustomGridPanel::Dispatch(Message);
        FontChanged();
        return;
    case CM_SYSFONTCHANGED:
        if (DesktopFont()) {
            SetDesktopFont(true);
            FontChanged();
        }
        Broadcast(Message);
        return;
    case CM_INVALIDATE:
        TMyCustomControl::CMInvalidate(this, Message, FullRepaint());
        return;
    default:
        TCustomGridPanel::Dispatch(Message);
    }
}

} // namespace Vcl::Morvctrls
