// The input half of TMyCustomControl: mouse buttons, click series and click
// keys, the pointer-inside and active flags, hit tests and group messages.
#include "controls/TMyCustomControl.h"

#include "platform/vcl/DoubleClick.h"
#include "platform/vcl/TForm.h"

#include <QRegion>
#include <limits>

namespace Vcl::Morvctrls {

namespace {

// Turns the key bits of a mouse message into the shift set that the MouseDown and MouseUp handlers
// expect.
TShiftState KeysToShiftState(const TMouseShiftState& S)
{
    TShiftState shift;
    if (S.Contains(msShift))
        shift << ssShift;
    if (S.Contains(msCtrl))
        shift << ssCtrl;
    if (S.Contains(msLeft))
        shift << ssLeft;
    if (S.Contains(msRight))
        shift << ssRight;
    if (S.Contains(msMiddle))
        shift << ssMiddle;
    // The mouse keys carry no Alt: it is the key state at the message's time.
    if (TControl::KeyShiftState().Contains(ssAlt))
        shift << ssAlt;
    return shift;
}

} // namespace

// The click and pointer state is brought up to date before the inherited handling, so code called
// from there already sees the new flags.
void TMyCustomControl::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_KILLFOCUS:
        if (!IsActiveControl(this, reinterpret_cast<const QWidget*>(Message.WParam)))
            CancelClick();
        break;
    case WM_CANCELMODE:
        CancelClick();
        break;
    case CM_CANCELMODE:
        // LParam names the control that started the cancel. A cancel naming this control is
        // ignored, so that its own press does not end its own click series.
        if (reinterpret_cast<const TControl*>(Message.LParam) != this)
            CancelClick();
        break;
    case WM_CAPTURECHANGED:
        // Once another window holds the capture, no button counts as captured here any more.
        if (reinterpret_cast<const QWidget*>(Message.LParam) != this)
            FCapturedButtons = {};
        break;
    case WM_MOUSEMOVE:
        FPointerInside = PtInClient({ LParamX(Message.LParam), LParamY(Message.LParam) });
        break;
    case WM_MOUSELEAVE:
        FPointerInside = false;
        break;
    default:
        break;
    }
    TCustomControl::WndProc(Message);
}

void TMyCustomControl::CancelClick()
{
    // With the count at zero and no click key pending, the release that follows finds nothing to
    // report: DoMouseButtonUp calls neither MouseButtonClick nor KeyClick.
    FClickCount = 0;
    KeyClick(0);
}

bool TMyCustomControl::PtInWindow(const TPoint& P, bool WholeWindow) const
{
    const TRect bounds = WholeWindow ? TRect{ 0, 0, width(), height() } : ClientRect();
    if (!bounds.Contains(P))
        return false;
    QRegion region;
    // A result of 0 means there is no region to test, so the rectangle alone decides.
    if (GetControlWindowRgn(this, region, WholeWindow, !WholeWindow, false, true) == 0)
        return true;
    return region.contains(QPoint(P.X, P.Y));
}

bool TMyCustomControl::DoHitTest(int X, int Y, intptr_t& HitTest) const
{
    // Without a handler HitTest stays as the caller set it.
    if (!OnHitTest)
        return false;
    bool handled = false;
    OnHitTest(const_cast<TMyCustomControl*>(this), X, Y, HitTest, handled);
    return handled;
}

void TMyCustomControl::SetKeyClicked(unsigned long Key)
{
    TControlState state = ControlState();
    SetControlState(Key != 0 ? state << csClicked : state >> csClicked);
}

// FClickKey and csClicked change together here; setting one without the other would make KeyClick
// miss a click or fire a stray one.
void TMyCustomControl::UpdateClickKey(unsigned long Key)
{
    FClickKey = Key;
    SetKeyClicked(Key);
}

void TMyCustomControl::ButtonClick(unsigned long Key)
{
    if (IsClickKey(Key) && CanClick())
        Click();
}

void TMyCustomControl::KeyClick(unsigned long Key)
{
    // The old state is read before UpdateClickKey clears it. It is tested again afterwards because
    // SetKeyClicked is virtual, and an override that keeps csClicked set holds the click back. Key
    // 0 drops the pending press without a click.
    const bool wasClicked = ControlState().Contains(csClicked);
    UpdateClickKey(0);
    if (wasClicked && !ControlState().Contains(csClicked) && Key != 0)
        ButtonClick(Key);
}

void TMyCustomControl::DoMouseDown(unsigned long Key, const TMouseShiftState& S, const TPoint& Pos)
{
    if (ControlStyle().Contains(csNoStdEvents))
        return;
    TShiftState shift = KeysToShiftState(S);
    // The count does not include this press yet: the second press sees 1 and is double, the third
    // sees 2 and is not, the fourth sees 3 and is double again.
    if (FClickCount % 2 == 1)
        shift << ssDouble;
    MouseDown(static_cast<TMouseButton>(MouseKeyToButton(Key)), shift, Pos.X, Pos.Y);
}

void TMyCustomControl::DoMouseUp(unsigned long Key, const TMouseShiftState& S, const TPoint& Pos)
{
    if (ControlStyle().Contains(csNoStdEvents))
        return;
    TShiftState shift = KeysToShiftState(S);
    // By the release the press has been counted, so the parity is the reverse of DoMouseDown's:
    // the second release sees 2 and is double.
    if (FClickCount >= 2 && FClickCount % 2 == 0)
        shift << ssDouble;
    MouseUp(static_cast<TMouseButton>(MouseKeyToButton(Key)), shift, Pos.X, Pos.Y);
}

void TMyCustomControl::MouseButtonChange(unsigned long Key, const TPoint& Pos, const TMouseShiftState& S, bool Down,
    bool ClientAreaClick)
{
    if (OnMouseButtonChange)
        OnMouseButtonChange(this, Key, Pos, S, Down, ClientAreaClick);
}

void TMyCustomControl::MouseButtonClick(unsigned long Key, const TPoint& Pos, const TMouseShiftState& S,
    unsigned long Count, bool ClientAreaClick)
{
    if (OnMouseButtonClick)
        OnMouseButtonClick(this, Key, Pos, S, Count, ClientAreaClick);
}

void TMyCustomControl::DoMouseButtonDown(unsigned long Key, const TPoint& Pos, const TMouseShiftState& S, bool)
{
    DoMouseDown(Key, S, Pos);
    // The first button pressed keeps the pending click; another one pressed while it is held does
    // not replace it.
    if (FClickKey == 0)
        UpdateClickKey(Key);
    if (IsClickKey(Key) && ControlState().Contains(csLButtonDown) && ControlStyle().Contains(csDoubleClicks)
        && FClickCount % 2 == 1)
        DblClick();
}

void TMyCustomControl::DoMouseButtonUp(unsigned long Key, const TPoint& Pos, const TMouseShiftState& S, bool)
{
    DoMouseUp(Key, S, Pos);
    if (ClientRect().Contains(Pos)) {
        // The count is zero after CancelClick, so a cancelled press reports no click. This report
        // comes before KeyClick, and so before Click.
        if (Key == FLastPressKey && FClickCount > 0)
            MouseButtonClick(Key, Pos, S, FClickCount, FLastPressInClient);
        if (Key == FClickKey)
            KeyClick(Key);
    } else if (Key == FClickKey) {
        // A release outside the client area gives up the press without a click.
        KeyClick(0);
    }
}

void TMyCustomControl::DoMouseButtonChange(unsigned long Key, const TPoint& Pos, const TMouseShiftState& S, bool Down,
    bool ClientAreaClick)
{
    if (!Down) {
        // S holds the buttons still down. With left and right captured, releasing left leaves
        // right in the intersection, so only the left bit is dropped; releasing right then leaves
        // nothing and the capture ends.
        if ((S * FCapturedButtons).Empty()) {
            SetMouseCapture(false);
        } else if (const int bit = MouseKeyToShiftKey(Key); bit >= 0) {
            FCapturedButtons >> static_cast<TMouseShiftKey>(bit);
        }
        MouseButtonChange(Key, Pos, S, false, ClientAreaClick);
        DoMouseButtonUp(Key, Pos, S, ClientAreaClick);
        return;
    }
    const std::uint32_t t = MessageTime();
    // Runs before this press is captured and counted, so it cancels earlier state only.
    SendCancelMode();
    if (ControlStyle().Contains(csCaptureMouse)) {
        if (const int bit = MouseKeyToShiftKey(Key); bit >= 0)
            FCapturedButtons << static_cast<TMouseShiftKey>(bit);
        SetMouseCapture(true);
    }
    // Unsigned: the wrap of the 32-bit message clock does no harm.
    const bool series = ClientAreaClick == FLastPressInClient && Key == FLastPressKey
        && DoubleClick::Continues(Pos.X - FLastPressPos.X, Pos.Y - FLastPressPos.Y, t - FLastPressTime);
    // A press that does not continue the series starts from 0 and is counted as 1 below.
    if (!series)
        FClickCount = 0;
    MouseButtonChange(Key, Pos, S, true, ClientAreaClick);
    DoMouseButtonDown(Key, Pos, S, ClientAreaClick);
    // Counted after the handlers, which DoMouseDown's parity test relies on. The count stops at
    // its maximum, because wrapping to 0 would look like a cancelled click.
    if (FClickCount != std::numeric_limits<std::uint32_t>::max())
        ++FClickCount;
    // Stored last, since the series test above compares this press with the one before it.
    FLastPressKey = Key;
    FLastPressPos = Pos;
    FLastPressInClient = ClientAreaClick;
    FLastPressTime = t;
}

void TMyCustomControl::SendCancelMode()
{
    // The walk does not stop at the first form, so a form nested in another one has both told.
    for (QWidget* w = this; w; w = w->parentWidget())
        if (auto* form = qobject_cast<TForm*>(w))
            form->SendCancelMode(this);
}

void TMyCustomControl::MouseButtonMessage(TMessage& Message, unsigned long Key, bool Down)
{
    // Non-client mouse messages are numbered below WM_MOUSEMOVE and carry screen coordinates.
    // These are mapped to the widget and then to the client area: with contents starting at (2,
    // 2), widget point (10, 10) becomes (8, 8).
    const bool client = Message.Msg >= WM_MOUSEMOVE;
    TPoint pos{ LParamX(Message.LParam), LParamY(Message.LParam) };
    if (!client) {
        const QPoint local = mapFromGlobal(QPoint(pos.X, pos.Y)) - contentsRect().topLeft();
        pos = { local.x(), local.y() };
    }
    DoMouseButtonChange(Key, pos, TMouseShiftState::FromBits(static_cast<std::uint16_t>(Message.WParam & 0xFFFF)), Down,
        client);
    // Of the system's handling only the caption's move applies here; the
    // press goes no further.
    if (Message.Msg == WM_NCLBUTTONDOWN)
        DefaultHandler(Message);
}

// --- group messages ---------------------------------------------------------

void TMyCustomControl::GroupBoradcast(QWidget* Root, TMessage& Msg, unsigned Depth)
{
    if (!Root)
        return;
    // Children are served before Root itself, and at depth 0 Root alone is left. Controls of other
    // classes or groups do not get the message but are still searched.
    if (Depth > 0)
        for (TWinControl* child : Root->findChildren<TWinControl*>(QString(), Qt::FindDirectChildrenOnly))
            GroupBoradcast(child, Msg, Depth - 1);
    auto* member = qobject_cast<TMyCustomControl*>(Root);
    // All members get the same message object, so a later one sees, and can overwrite, the Result
    // of an earlier one.
    if (member && member != this && member->FGroupID == FGroupID)
        member->WindowProc(Msg);
}

void TMyCustomControl::UpdateGroup(TMessage& Msg, unsigned Up, unsigned Depth)
{
    QWidget* root = this;
    unsigned left = Up;
    // Climbs at most Up parents and stops early at a window, leaving the unused steps in left.
    while (left > 0 && root->parentWidget() && !root->isWindow()) {
        root = root->parentWidget();
        --left;
    }
    // Unused steps come off the depth: Up 3 and Depth 4 with a window one step up leave 2, so the
    // broadcast goes 2 levels deep. Depth is unsigned, so a smaller one must return here before
    // the subtraction wraps.
    if (Depth < left)
        return;
    GroupBoradcast(root, Msg, Depth - left);
}

intptr_t TMyCustomControl::UpdateGroup(unsigned Msg, uintptr_t WParam, intptr_t LParam, unsigned Up, unsigned Depth)
{
    TMessage message{ Msg, WParam, LParam, 0 };
    UpdateGroup(message, Up, Depth);
    // Stays 0 when no member of the group sets a result.
    return message.Result;
}

} // namespace Vcl::Morvctrls
