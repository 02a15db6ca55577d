/*
 * Turns mouse, key, focus and enabling messages into one button state and draws it with the
 * widget's style. WndProc and CMDialogKey track the press through FPressKey and the base's click
 * key, GetCurrentState derives the look from them, and UpdateState stores a changed state, then
 * calls Change. Space clicks on release, while Return clicks at once. The check state is separate:
 * SetCheckState sends BM_SETCHECK to the control itself, and Dispatch stores it.
 */
#include "controls/TMyButtonControl.h"

#include "platform/vcl/TCanvas.h"
#include "platform/vcl/VirtualKeys.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace Vcl::Morvctrls {

TMyButtonControl::TMyButtonControl(TComponent* AOwner) : TMyCustomControl(AOwner)
{
    TControlStyle style = ControlStyle();
    style << csClickEvents << csCaptureMouse;
    SetControlStyle(style);
    setFocusPolicy(Qt::StrongFocus);
}

TMyButtonControl::~TMyButtonControl() = default;

// The first test that holds wins: disabled, pressed, hot, selected, up. An active button under the
// pointer thus shows bsiHot, not bsiSelected.
TButtonStateID TMyButtonControl::GetCurrentState() const
{
    if (!Enabled() || !isEnabled())
        return bsiDisabled;
    // A press by the pointer shows as down only while the pointer is inside, so dragging out lifts
    // the button; a key held in FPressKey counts wherever the pointer is.
    if (ControlState().Contains(csClicked) && ((IsClickKey(ClickKey()) && PointerInside()) || IsClickKey(FPressKey)))
        return bsiDown;
    if (FDown)
        return bsiDown;
    if (PointerInside() && !ComponentState().Contains(csLoading) && !ComponentState().Contains(csDesigning))
        return bsiHot;
    if (Active())
        return bsiSelected;
    return bsiUp;
}

void TMyButtonControl::UpdateState(TButtonStateID State, bool Invalidate)
{
    if (State == FState)
        return;
    FState = State;
    if (Invalidate)
        this->Invalidate();
    Change();
}

TStyleFont TMyButtonControl::GetStateStyleFont(TButtonStateID State)
{
    switch (State) {
    case bsiUp:
        return sfButtonTextNormal;
    case bsiHot:
    case bsiStylusHot:
        return sfButtonTextHot;
    case bsiDown:
        return sfButtonTextPressed;
    case bsiDisabled:
        return sfButtonTextDisabled;
    case bsiSelected:
        return sfButtonTextFocused;
    }
    return sfWindowTextNormal;
}

TStyleFont TMyButtonControl::GetCurrentStyleFont() const
{
    return GetStateStyleFont(GetCurrentState());
}

void TMyButtonControl::SetShowFocusRect(bool Value)
{
    if (Value == FShowFocusRect)
        return;
    FShowFocusRect = Value;
    Invalidate();
}

void TMyButtonControl::SetDown(bool Value)
{
    FDown = Value;
    UpdateState(true);
}

void TMyButtonControl::UpdateActive(bool Value)
{
    TMyCustomControl::UpdateActive(Value);
    UpdateState(true);
}

bool TMyButtonControl::IsClickKey(unsigned long Key) const
{
    return Key == VK_RETURN || Key == VK_SPACE || TMyCustomControl::IsClickKey(Key);
}

void TMyButtonControl::SetKeyClicked(unsigned long Key)
{
    // A release, Key 0, goes to the base only when neither a click key nor a press key is left:
    // while Space is held, letting go of the mouse does not end the press.
    if (Key != 0 || (ClickKey() == 0 && FPressKey == 0))
        TMyCustomControl::SetKeyClicked(Key);
}

void TMyButtonControl::UpdateClickKey(unsigned long Key)
{
    TMyCustomControl::UpdateClickKey(Key);
    UpdateState(true);
}

void TMyButtonControl::UpdatePressKey(unsigned long Key)
{
    // FPressKey is stored first because SetKeyClicked tests it: with the old key still there, a 0
    // would be turned away.
    FPressKey = Key;
    SetKeyClicked(Key);
    UpdateState(true);
}

void TMyButtonControl::KeyboardClick(unsigned long Key)
{
    const bool wasClicked = ControlState().Contains(csClicked);
    UpdatePressKey(0);
    // The click comes only when this release ended the press: a click key still held keeps
    // csClicked and holds it back. Key 0 drops the press without a click.
    if (wasClicked && !ControlState().Contains(csClicked) && Key != 0)
        ButtonClick(Key);
}

bool TMyButtonControl::IsButtonKey(const TMessage& Message) const
{
    if (Message.Result != 0 || (Message.LParam & KF_REPEAT_BIT))
        return false;
    const TShiftState shift = KeyShiftState();
    if (shift.Contains(ssShift) || shift.Contains(ssCtrl) || shift.Contains(ssAlt))
        return false;
    return isEnabled() && isVisible() && focusPolicy() != Qt::NoFocus;
}

void TMyButtonControl::SetCheckState(TCheckBoxState Value)
{
    if (Value == FCheckState)
        return;
    // The message sets FCheckState by way of Dispatch, so the test below reads the state as
    // stored; group 0 has no siblings to uncheck.
    Perform(BM_SETCHECK, Value, 0);
    // Checking one member of a group unchecks its siblings.
    if (GroupID() != 0 && FCheckState == cbChecked)
        UpdateGroup(BM_SETCHECK, cbUnchecked, 0, 1, 1);
}

void TMyButtonControl::DoMouseButtonChange(unsigned long Key, const TPoint& Pos, const TMouseShiftState& S, bool Down,
    bool ClientAreaClick)
{
    if (Down && ClientAreaClick && IsClickKey(Key) && ClientRect().Contains(Pos))
        setFocus(Qt::MouseFocusReason);
    TMyCustomControl::DoMouseButtonChange(Key, Pos, S, Down, ClientAreaClick);
}

void TMyButtonControl::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_KILLFOCUS:
        // A key held when the focus leaves is forgotten, so its release no longer clicks.
        UpdatePressKey(0);
        break;
    case WM_KEYDOWN:
        if (Message.WParam == VK_SPACE && !(Message.LParam & KF_REPEAT_BIT))
            UpdatePressKey(VK_SPACE);
        break;
    case WM_KEYUP:
        if (Message.WParam != 0 && Message.WParam == FPressKey)
            KeyboardClick(Message.WParam);
        break;
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
        // The base takes the pointer message first and the state is worked out after it; the
        // return keeps the base from getting it twice.
        TMyCustomControl::WndProc(Message);
        if (!ComponentState().Contains(csLoading) && !ComponentState().Contains(csDesigning))
            UpdateState(true);
        return;
    case CM_ENABLEDCHANGED:
        UpdateState(true);
        break;
    default:
        break;
    }
    TMyCustomControl::WndProc(Message);
}

void TMyButtonControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case BM_SETCHECK: {
        const auto state = static_cast<TCheckBoxState>(Message.WParam & 0xFF);
        if (state != FCheckState) {
            FCheckState = state;
            Invalidate();
            Change();
        }
        break;
    }
    case CM_DIALOGKEY:
        CMDialogKey(Message);
        if (Message.Result != 0)
            return;
        break;
    default:
        break;
    }
    TMyCustomControl::Dispatch(Message);
}

void TMyButtonControl::CMDialogKey(TMessage& Message)
{
    if (!IsButtonKey(Message))
        return;
    const bool clicked = ControlState().Contains(csClicked);
    if (Message.WParam == VK_RETURN && Active() && !clicked && CanClick()) {
        Message.Result = 1;
        ButtonClick(VK_RETURN);
    } else if (Message.WParam == VK_ESCAPE && clicked && (ClickKey() != 0 || FPressKey != 0)) {
        // Escape calls off a held press: the 0 clears FPressKey, so the later release of Space
        // finds no match and does not click. Result 1 ends Dispatch before the base gets the key.
        Message.Result = 1;
        KeyboardClick(0);
        KeyClick(0);
    }
}

void TMyButtonControl::DrawClient(TCanvas* Canvas, const TRect& Rect)
{
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = QRect(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
    // Hover, press and focus are cleared so that GetCurrentState alone decides the picture;
    // bsiSelected is drawn as a default button, not with the focus flag.
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_HasFocus);
    option.state |= QStyle::State_Raised;
    switch (GetCurrentState()) {
    case bsiHot:
    case bsiStylusHot:
        option.state |= QStyle::State_MouseOver;
        break;
    case bsiDown:
        option.state |= QStyle::State_Sunken;
        option.state &= ~QStyle::State_Raised;
        break;
    case bsiDisabled:
        option.state &= ~QStyle::State_Enabled;
        break;
    case bsiSelected:
        option.features |= QStyleOptionButton::DefaultButton;
        break;
    default:
        break;
    }
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, Canvas->Handle(), this);
}

} // namespace Vcl::Morvctrls
