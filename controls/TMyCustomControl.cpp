/*
 * Turns window messages into the painting, mouse, focus and font hooks of the library's controls.
 * A paint request passes from WMPaint through PaintControl, which paints the frame by WM_NCPAINT
 * and then the client area by PaintClient, background first. The transparency level, from 0 to 3,
 * decides who supplies that background, so a change to what it is computed from has to be followed
 * by UpdateComposition. The static functions take the control as an argument and hold no state of
 * their own. The canvas has a painter just for the length of a TCanvasPaintScope.
 */
#include "controls/TMyCustomControl.h"

#include "foundation/TOnChangeNotifyHack.h"
#include "platform/vcl/Regions.h"
#include "platform/vcl/TCanvasPaintScope.h"
#include "platform/vcl/TScreen.h"

#include <QEvent>
#include <QPainter>

namespace Vcl::Morvctrls {

TMyCustomControl::TMyCustomControl(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetControlStyle(ControlStyle() << csReplicatable);
    // Moves without a button come only with tracking on; the pointer-inside
    // flag follows every move.
    setMouseTracking(true);
    // The window is made again once the style set above is in place; the composition attribute is
    // then set for the starting transparency level.
    RecreateWnd();
    UpdateComposition();
}

TMyCustomControl::~TMyCustomControl() = default;

// --- properties -------------------------------------------------------------

void TMyCustomControl::SetTransparent(bool Value)
{
    if (FTransparent == Value)
        return;
    FTransparent = Value;
    UpdateComposition();
    Invalidate();
}

void TMyCustomControl::SetParentBackground(bool Value)
{
    if (ParentBackground() == Value)
        return;
    TControlStyle style = ControlStyle();
    SetControlStyle(Value ? style << csParentBackground : style >> csParentBackground);
    UpdateComposition();
    Invalidate();
}

void TMyCustomControl::SetShowCaption(bool Value)
{
    // std::exchange stores the new value and returns the old one, so setting the same value again
    // costs no repaint. The setters below use the same form.
    if (std::exchange(FShowCaption, Value) != Value)
        Invalidate();
}

void TMyCustomControl::SetBorderStyle(TFormBorderStyle Value)
{
    if (std::exchange(FBorderStyle, Value) != Value)
        RecreateWnd();
}

void TMyCustomControl::SetAlignment(TAlignment Value)
{
    if (std::exchange(FAlignment, Value) != Value)
        Invalidate();
}

void TMyCustomControl::SetVerticalAlignment(TVerticalAlignment Value)
{
    if (std::exchange(FVerticalAlignment, Value) != Value)
        Invalidate();
}

void TMyCustomControl::SetCharCase(TEditCharCase Value)
{
    if (std::exchange(FCharCase, Value) != Value)
        Invalidate();
}

void TMyCustomControl::SetEllipsisPosition(TEllipsisPosition Value)
{
    if (std::exchange(FEllipsisPosition, Value) != Value)
        Invalidate();
}

void TMyCustomControl::SetOwnerDraw(bool Value)
{
    if (std::exchange(FOwnerDraw, Value) != Value)
        Invalidate();
}

void TMyCustomControl::SetWordWrap(bool Value)
{
    if (std::exchange(FWordWrap, Value) != Value)
        Invalidate();
}

void TMyCustomControl::SetFontInheritance(TFontAttributes Value)
{
    FFontInheritance = Value;
    // The zero parameters make InheritParentFont take the parent's current font. While the control
    // is being read, or has no parent, the new set is only stored.
    if (parentWidget() && !ComponentState().Contains(csReading))
        Perform(CM_PARENTFONTCHANGED, 0, 0);
}

int TMyCustomControl::GetTransparencyLevel() const
{
    if (!IsControlChild(this))
        return 0;
    // Transparent adds 1 and the parent background adds 2, so both together give 3. A control that
    // IsControlChild turns down has level 0 whatever its properties say.
    return (FTransparent ? 1 : 0) + (ControlStyle().Contains(csParentBackground) ? 2 : 0);
}

// Level 3 shows the parent's picture with the siblings below: exactly what Qt
// composes under a widget that does not paint its whole area, so Qt does it.
// At level 2 Qt composes it too, and the control keeps it unless a sibling
// below shows there. Levels 0 and 1 paint their whole background.
void TMyCustomControl::UpdateComposition()
{
    UpdateComposition(this, GetTransparencyLevel());
}

void TMyCustomControl::UpdateComposition(QWidget* Control, int Level)
{
    // With this attribute Qt does not prepare what lies beneath the widget, so a control at level
    // 0 or 1 must cover its whole area or old pixels remain.
    Control->setAttribute(Qt::WA_OpaquePaintEvent, Level < 2);
}

bool TMyCustomControl::event(QEvent* Event)
{
    // The level depends on IsControlChild, whose answer can differ under a new parent.
    if (Event->type() == QEvent::ParentChange)
        UpdateComposition();
    return TCustomControl::event(Event);
}

void TMyCustomControl::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    // A single border in 3D becomes a sunken client edge in place of the thin line; another
    // visible border style, or a single one without 3D, gets the line.
    if (Ctl3D() && FBorderStyle == bsSingle) {
        Params.Style &= ~WS_BORDER;
        Params.ExStyle |= WS_EX_CLIENTEDGE;
    } else if (FBorderStyle != bsNone) {
        Params.Style |= WS_BORDER;
    }
    Params.Style |= WS_CLIPCHILDREN;
    // Without these class styles a change of size does not by itself invalidate the whole window.
    Params.WindowClassStyle &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TMyCustomControl::UpdateStyleElements()
{
    if (StyleServices().IsSystemStyle())
        TControl::UpdateStyleElements();
    else
        TCustomControl::UpdateStyleElements();
}

TStyleFont TMyCustomControl::GetCurrentStyleFont() const
{
    return Enabled() ? sfPanelTextNormal : sfPanelTextDisabled;
}

int TMyCustomControl::GetClientBevelSize() const
{
    // Each comparison counts as 0 or 1: with both bevels shown and a bevel width of 2 the result
    // is 4.
    return ((BevelInner() != bvNone) + (BevelOuter() != bvNone)) * BevelWidth();
}

int TMyCustomControl::GetClientBorderSize() const
{
    return GetClientBevelSize() + BorderWidth();
}

void TMyCustomControl::Change()
{
    if (OnChange)
        OnChange(this);
}

void TMyCustomControl::FontChanged()
{
    if (OnFontChanged)
        OnFontChanged(this);
}

void TMyCustomControl::ParentFontChanged()
{
    if (OnParentFontChanged)
        OnParentFontChanged(this);
}

void TMyCustomControl::DoOnPaint()
{
    if (OnPaint)
        OnPaint(this);
}

void TMyCustomControl::DoOnNCPaint()
{
    if (OnNCPaint)
        OnNCPaint(this);
}

void TMyCustomControl::DoPaint()
{
    // Owner drawing leaves the content to OnPaint alone; otherwise OnPaint runs after Paint and
    // draws over it.
    if (!FOwnerDraw)
        Paint();
    DoOnPaint();
}

void TMyCustomControl::DoNCPaint()
{
    NCPaint();
    DoOnNCPaint();
}

// --- messages ---------------------------------------------------------------

void TMyCustomControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_PAINT:
        WMPaint(Message);
        return;
    case WM_ERASEBKGND:
        Message.Result
            = EraseControlBkgnd(this, Message, TPaintBackgroundEvent(this, &TMyCustomControl::PaintBackground));
        return;
    case WM_NCPAINT:
        WMNCPaint(Message);
        return;
    case WM_NCHITTEST:
        if (DoHitTest(LParamX(Message.LParam), LParamY(Message.LParam), Message.Result))
            return;
        TCustomControl::Dispatch(Message);
        // A point that the inherited test places nowhere is reported as border.
        if (Message.Result == HTNOWHERE)
            Message.Result = HTBORDER;
        return;
    case WM_PRINT:
        Message.Result = PrintControlTo(this, reinterpret_cast<QPainter*>(Message.WParam), 0, 0,
            static_cast<unsigned>(Message.LParam), nullptr, true, nullptr);
        return;
    case WM_PRINTCLIENT:
        PrintClientTo(this, reinterpret_cast<QPainter*>(Message.WParam), static_cast<unsigned>(Message.LParam),
            TPaintClientEvent(this, &TMyCustomControl::PaintClient));
        Message.Result = 1;
        return;
    case CM_FOCUSCHANGED:
        // The active state is brought up to date before the inherited handling passes the focus
        // change on.
        UpdateActiveControl(reinterpret_cast<const TWinControl*>(Message.LParam));
        TCustomControl::Dispatch(Message);
        return;
    case CM_PARENTFONTCHANGED:
        CMParentFontChanged(Message);
        return;
    case CM_FONTCHANGED:
        // The inherited handling comes first, so FontChanged and its event run after it has dealt
        // with the new font.
        TCustomControl::Dispatch(Message);
        FontChanged();
        return;
    case CM_CTL3DCHANGED:
        // CreateParams consults Ctl3D for the single border only, so other border styles need no
        // new window.
        if (FBorderStyle == bsSingle)
            RecreateWnd();
        TCustomControl::Dispatch(Message);
        return;
    case CM_TEXTCHANGED:
        TCustomControl::Dispatch(Message);
        Invalidate();
        return;
    case CM_ISTOOLCONTROL:
        Message.Result = FLocked ? 0 : 1;
        return;
    case CM_INVALIDATE:
        CMInvalidate(this, Message, FFullRepaint);
        return;
    case CM_SYSFONTCHANGED:
        if (DesktopFont()) {
            SetDesktopFont(true);
            FontChanged();
        }
        Broadcast(Message);
        return;
    default:
        break;
    }
    // Button messages come in threes, down, up and double click, for left, right and middle, from
    // 0x0201 in the client area and 0x00A1 outside it. For 0x0205, right button up, n is 4: the
    // key is 1 << 1 = 2, and 4 % 3 = 1 means released. A double click counts as a press. A plain
    // move gives n = -1 and falls through to the inherited handling.
    const unsigned code = Message.Msg & 0xFFF0;
    const int n = static_cast<int>(Message.Msg & 0xF) - 1;
    if ((code == 0x00A0 || code == 0x0200) && n >= 0 && n <= 8) {
        MouseButtonMessage(Message, 1ul << (n / 3), n % 3 != 1);
        return;
    }
    // The extra buttons share one set of messages and are told apart by the high word of WParam, 1
    // or 2, which gives key 5 or 6. Here n is 10 for down, 11 for up and 12 for a double click, so
    // even means pressed. The wheel message, with n = 9, matches neither test.
    if ((code == 0x00A0 || code == 0x0200) && n >= 10 && n <= 12) {
        MouseButtonMessage(Message, ((Message.WParam >> 16) & 0xFFFF) + 4, n % 2 == 0);
        return;
    }
    TCustomControl::Dispatch(Message);
}

void TMyCustomControl::CMInvalidate(TWinControl* Control, const TMessage& Message, bool FullRepaint)
{
    if (!Control->HandleAllocated())
        return;
    // The parent is told with WParam 1, so a parent that runs this same handler passes the request
    // upwards without invalidating itself below. A parent window that is no TControl is updated
    // directly.
    if (auto* parent = qobject_cast<TControl*>(GetControlParentWindow(Control)))
        parent->Perform(CM_INVALIDATE, 1, 0);
    else if (QWidget* window = GetControlParentWindow(Control))
        window->update();
    if (Message.WParam == 0)
        InvalidateControl(Control, nullptr, FullRepaint);
}

void TMyCustomControl::CMParentFontChanged(TMessage& Message)
{
    // Only a font taken whole calls FontChanged from here; with selected attributes the control's
    // font gives its own change report.
    switch (InheritParentFont(this, Message, FFontInheritance)) {
    case fiWhole:
        FontChanged();
        ParentFontChanged();
        break;
    case fiSelected:
        ParentFontChanged();
        break;
    case fiNone:
        break;
    }
}

TMyCustomControl::TFontInheritanceResult TMyCustomControl::InheritParentFont(TControl* Control, const TMessage& Message,
    TFontAttributes Inheritance)
{
    // A nonzero WParam means that LParam carries the font to take; otherwise it comes from the
    // parent. Without either there is nothing to inherit.
    const TFont* source = Message.WParam ? reinterpret_cast<const TFont*>(Message.LParam)
        : Control->Parent()              ? Control->Parent()->Font()
                                         : nullptr;
    if (!source)
        return fiNone;
    // ParentFont outranks the attribute set, which matters only to a control that keeps a font of
    // its own.
    if (Control->ParentFont()) {
        Control->AssignParentFont(*source);
        return fiWhole;
    }
    if (Inheritance.Empty())
        return fiNone;
    // The font reports one change for all the attributes it takes.
    MySystem::TOnChangeNotifyHack<TFont> once(Control->Font(), true);
    TFont* font = Control->Font();
    if (Inheritance.Contains(atFontName))
        font->SetName(source->Name());
    if (Inheritance.Contains(atFontStyle))
        font->SetStyle(source->Style());
    // Height and size both set how large the font is, so only one is copied, and height wins when
    // both are in the set.
    if (Inheritance.Contains(atFontHeight))
        font->SetHeight(source->Height());
    else if (Inheritance.Contains(atFontSize))
        font->SetSize(source->Size());
    if (Inheritance.Contains(atFontColor))
        font->SetColor(source->Color());
    if (Inheritance.Contains(atFontOrientation))
        font->SetOrientation(source->Orientation());
    if (Inheritance.Contains(atFontQuality))
        font->SetQuality(source->Quality());
    if (Inheritance.Contains(atFontCharset))
        font->SetCharset(source->Charset());
    if (Inheritance.Contains(atFontPitch))
        font->SetPitch(source->Pitch());
    return fiSelected;
}

// --- painting ---------------------------------------------------------------

void TMyCustomControl::WMPaint(TMessage& Message)
{
    // The result is 0 when the client area was painted and 1 when it was not.
    Message.Result = PaintControl(this, reinterpret_cast<QPainter*>(Message.WParam),
                         TPaintClientEvent(this, &TMyCustomControl::PaintClient))
        ? 0
        : 1;
}

// The paint buffer is Qt's backing store: a paint event paints into it,
// clipped to the area it asks for, and Qt shows the result at once.
bool TMyCustomControl::PaintControl(TWinControl* Control, QPainter* DC, const TPaintClientEvent& Paint)
{
    // A caller's own painter gets the whole control through WM_PRINT, whatever the update region
    // holds.
    if (DC)
        return Control->Perform(WM_PRINT, reinterpret_cast<uintptr_t>(DC),
                   PRF_CHECKVISIBLE | PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND)
            != 0;
    const QRegion update = Control->UpdateRegion();
    if (update.isEmpty())
        return false;
    QPainter painter(Control);
    const QRect client = Control->contentsRect();
    // The part outside the client area is painted first under its own clip, and restore removes
    // that clip again. If nothing else needs painting, the function returns false although the
    // frame was drawn.
    if (!(update - client).isEmpty()) {
        painter.save();
        painter.setClipRegion(update - client);
        Control->Perform(WM_NCPAINT, reinterpret_cast<uintptr_t>(&painter), 0);
        painter.restore();
    }
    // The painter's origin moves to the client corner, so the region moves with it: with the
    // client at (2, 2), an update of 10 by 10 pixels from (0, 0) becomes 8 by 8 from (0, 0).
    const QRegion clientUpdate = (update & client).translated(-client.topLeft());
    if (clientUpdate.isEmpty())
        return false;
    // The translation has to come before the clip, because QPainter reads a clip region in its
    // current coordinates.
    painter.translate(client.topLeft());
    painter.setClipRegion(clientUpdate);
    const TRect rcPaint = Regions::ToRect(clientUpdate.boundingRect());
    // At level 3 Qt has already put the parent's picture under the widget, and erasing would paint
    // over it.
    const bool composedByQt = TControlRegions::GetTransparencyLevel(Control) == 3;
    Paint(&painter, !composedByQt, &rcPaint);
    return true;
}

void TMyCustomControl::WMNCPaint(TMessage& Message)
{
    auto* dc = reinterpret_cast<QPainter*>(Message.WParam);
    if (!dc)
        return;
    dc->save();
    // Intersecting keeps the caller's clip in force while shutting out the client area.
    dc->setClipRegion(QRegion(rect()) - contentsRect(), Qt::IntersectClip);
    if (!dc->clipRegion().isEmpty()) {
        TCanvasPaintScope scope(*Canvas(), dc);
        DoNCPaint();
    }
    // The painter gets its earlier clip back before the inherited frame is drawn.
    dc->restore();
    // The frame the window styles ask for.
    TCustomControl::Dispatch(Message);
}

void TMyCustomControl::PaintClient(QPainter* DC, bool Erase, const TRect* Rect)
{
    if (Erase)
        PaintBackground(DC, Rect);
    PaintWindow(DC);
}

void TMyCustomControl::PaintWindow(QPainter* DC)
{
    // The canvas holds this paint's painter for the paint only, also when
    // OnPaint throws.
    TCanvasPaintScope scope(*Canvas(), DC);
    DoPaint();
}

void TMyCustomControl::PaintBackground(QPainter* DC, const TRect* Rect)
{
    PaintLevelBackground(this, GetTransparencyLevel(), DC, Rect);
}

// Each step is a fallback for the one before: levels 2 and 3 try the parent's background, level 1
// starts at EraseParentBackground, and level 0 goes straight to the fill. A step that returns
// false hands over to the next, so a level 3 control whose parent draws nothing can still end up
// filled.
bool TMyCustomControl::PaintLevelBackground(TWinControl* Control, int Level, QPainter* DC, const TRect* Rect)
{
    if (Level > 1 && DrawControlParentBackground(Control, DC, Level > 2))
        return true;
    if (Level > 0 && EraseParentBackground(Control, DC))
        return true;
    return FillBackground(Control, DC, Rect);
}

// Dispatch stores the returned value as the message's result, so true reports the background as
// done and replaces the 0 set here.
bool TMyCustomControl::EraseControlBkgnd(TWinControl*, TMessage& Message, const TPaintBackgroundEvent& Erase)
{
    auto* dc = reinterpret_cast<QPainter*>(Message.WParam);
    if (!dc)
        return false;
    // A child's request is recognised by the same painter standing in both parameters.
    if (Message.WParam != static_cast<uintptr_t>(Message.LParam)) {
        // Only a child's request reaches here with a painter; a plain erase
        // is left to the paint, which draws the background with the content.
        return false;
    }
    Message.Result = 0;
    const QRegion clip = Regions::ClipRegion(*dc);
    const int type = Regions::RegionType(clip);
    // With everything clipped away there is nothing to draw, and the request still counts as done.
    if (type == Regions::NULLREGION)
        return true;
    const TRect r = Regions::ToRect(clip.boundingRect());
    Erase(dc, &r);
    return true;
}

} // namespace Vcl::Morvctrls
