// The spinner's input: keys, the arrow buttons and their drag, the wheel,
// and the hook on its edit.
#include "controls/TSpinner.h"
#include "controls/TSpinnerKeyFilter.h"

#include "platform/vcl/TEdit.h"
#include "platform/vcl/TMouse.h"
#include "platform/vcl/TScreen.h"
#include "platform/vcl/TTimer.h"
#include "platform/vcl/TUpDown.h"
#include "platform/vcl/VirtualKeys.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QWheelEvent>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Vcl::Morvctrls {

namespace {
// FHolding is a set of these bits, so a key hold and a mouse hold can overlap: ending one clears
// its own bit and leaves the other.
constexpr std::uint8_t KeyHold = 1;
constexpr std::uint8_t MouseHold = 2;

// A key that GetIncrement answers with a step in KeyDown has to be listed here, or its release
// would leave KeyHold set.
bool IsStepKey(std::uint16_t Key)
{
    return Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN;
}
}

// --- keys ------------------------------------------------------------------

void TSpinner::KeyDown(std::uint16_t& Key, TShiftState Shift)
{
    // Kept for the arrow buttons: SpinChangingEx is told no shift state and uses this one.
    FLastShift = Shift;
    TScrollCode code;
    int step = 0;
    if (GetIncrement(Key, Shift, code, step)) {
        SetHolding(FHolding | KeyHold);
        SpinClick(code, step, false);
    } else if (Key == VK_ESCAPE) {
        // Esc puts the value back to where the scroll began and drops the mouse hold. The button
        // may still be down, but SpinMouseMove and SpinMouseUp test the bit and then leave the
        // value alone.
        if (FHolding & MouseHold)
            DoScroll(scEndScroll, FScrollStartPosition, false);
        SetHolding(FHolding & ~MouseHold);
    }
    TWinControl::KeyDown(Key, Shift);
}

void TSpinner::KeyUp(std::uint16_t& Key, TShiftState Shift)
{
    FLastShift = Shift;
    if (IsStepKey(Key)) {
        // The end of a scroll is reported only if a key hold was under way, so not for a key that
        // was pressed elsewhere and released here.
        if (FHolding & KeyHold)
            DoScroll(scEndScroll, FPosition, false);
        SetHolding(FHolding & ~KeyHold);
    }
    if (OnKeyUp)
        OnKeyUp(this, Key, Shift);
}

// --- arrow buttons ---------------------------------------------------------

void TSpinner::SpinChangingEx(TObject*, bool& AllowChange, int, TUpDownDirection Direction)
{
    // The up-down is refused its own change each time; the click becomes the matching arrow key
    // and takes its step from GetIncrement, as the keyboard does. During a drag the clicks are
    // dropped, since they would add steps to the dragged value.
    AllowChange = false;
    if (FDragging)
        return;
    SetHolding(FHolding | MouseHold);
    TScrollCode code;
    int step = 0;
    if (GetIncrement(Direction == updUp ? VK_UP : VK_DOWN, FLastShift, code, step))
        SpinClick(code, step, false);
}

// A left press starts the hold and sets the anchor the drag is measured from. It also disarms the
// right-button reset, and a right press with the left button down does not arm it again, so
// cancelling a left hold with the right button does not end in the default value.
void TSpinner::SpinMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft) {
        FLastShift = Shift;
        SetHolding(FHolding | MouseHold);
        FDragAnchor = { X, Y };
        FSpinPoint = { X, Y };
        FResetArmed = false;
    } else if (Button == mbRight && !Shift.Contains(ssLeft)) {
        FResetArmed = FRMBResetDefault;
    }
}

int TSpinner::DragDelta(int Y) const
{
    const long double delta = std::floor((FDragWrap + FDragAnchor.y() - Y) * FDragScale + 0.5L);
    // With a zero FIncrement the scale can be infinite, and infinity times a distance of 0 is NaN,
    // which must not reach the cast. Infinite results are caught by the clamp.
    if (std::isnan(delta))
        return 0;
    return static_cast<int>(
        std::clamp<long double>(delta, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void TSpinner::SpinMouseMove(TObject*, TShiftState, int X, int Y)
{
    if (!(FHolding & MouseHold))
        return;
    // Measured from the last point, which each jump of the pointer below rewrites, so that a jump
    // is not taken for a movement of the hand.
    const int dy = Y - FSpinPoint.y();
    FSpinPoint = { X, Y };
    const QPoint screenPoint = FButtons->mapToGlobal(QPoint(X, Y));
    const int screenHeight = FButtons->screen()->geometry().height();
    if (!FDragging) {
        if (std::abs(Y - FDragAnchor.y()) < Mouse::DragThreshold)
            return;
        // The anchor moves to the buttons' middle and the pointer with it,
        // so that the whole screen height is room for the drag.
        const int half = FButtons->Height() / 2;
        // The distance already covered survives the move: with the anchor at 3, Y at 8 and a half
        // height of 10, the anchor becomes 10 and Y 15, still 5 apart.
        const int offset = Y - FDragAnchor.y();
        Mouse::SetCursorPos({ screenPoint.x(), FButtons->mapToGlobal(QPoint(0, half)).y() + offset });
        FDragAnchor.setY(half);
        FSpinPoint.setY(half + offset);
        Y = half + offset;
        Screen().SetCursor(crVSplit);
        FDragWrap = 0;
        TScrollCode code;
        int step = 1;
        if (!GetIncrement(VK_UP, FLastShift, code, step))
            step = 1;
        // The scale is set once, from the shift state at the start of the drag; pressing or
        // releasing a shift key later does not change it.
        FDragScale = static_cast<long double>(step) * FSensitivity / FIncrement;
        FDragging = true;
    } else if (screenPoint.y() <= 0 && dy < 0) {
        // Past an edge of the screen the pointer goes on from the other one.
        Mouse::SetCursorPos({ screenPoint.x(), screenHeight - 2 });
        FSpinPoint = FButtons->mapFromGlobal(QPoint(screenPoint.x(), screenHeight - 2));
        // The wrap makes up for the jump. On a screen 1080 high the pointer goes from 0 to 1078
        // and FDragWrap grows by 1078, so DragDelta sees no difference. The landing point lies one
        // pixel inside the edge, which keeps it from setting off the opposite jump.
        FDragWrap += screenHeight - 2;
        return;
    } else if (screenPoint.y() >= screenHeight - 1 && dy > 0) {
        Mouse::SetCursorPos({ screenPoint.x(), 1 });
        FSpinPoint = FButtons->mapFromGlobal(QPoint(screenPoint.x(), 1));
        FDragWrap -= screenHeight - 2;
        return;
    }
    // Reckoned from the position at the start of the scroll, not from the last move, so rounding
    // errors do not add up.
    DoScroll(scTrack, CheckPosition(FScrollStartPosition, DragDelta(Y)), false);
}

void TSpinner::SpinMouseUp(TObject*, TMouseButton Button, TShiftState Shift, int, int Y)
{
    if (Button == mbLeft) {
        if (FHolding & MouseHold) {
            // Letting go of the left button while the right one is down cancels: the start
            // position comes back. Otherwise a drag ends at its last point and a plain click at
            // the position already reached.
            FScrollCancelled = Shift.Contains(ssRight);
            if (FScrollCancelled)
                DoScroll(scEndScroll, FScrollStartPosition, false);
            else if (FDragging)
                DoScroll(scPosition, CheckPosition(FScrollStartPosition, DragDelta(Y)), false);
            else
                DoScroll(scEndScroll, FPosition, false);
            SetHolding(FHolding & ~MouseHold);
        }
        // Comes after the final scroll, which still needs FDragging and the drag's anchor, wrap
        // and scale.
        StopDrag();
    } else if (Button == mbRight && FResetArmed) {
        DoScroll(scEndScroll, FDefaultPosition, false);
    }
}

// --- the wheel -------------------------------------------------------------

bool TSpinner::DoMouseWheel(TShiftState Shift, int Delta, const QPoint& Position, std::uint32_t Time)
{
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(this, Shift, Delta, Position, handled);
    if (handled || Delta == 0)
        return true;
    if (Delta >= 0 && OnMouseWheelUp)
        OnMouseWheelUp(this, Shift, Position, handled);
    else if (Delta < 0 && OnMouseWheelDown)
        OnMouseWheelDown(this, Shift, Position, handled);
    if (!FMouseWheelUse || (!FMouseWheelAnyArea && !rect().contains(Position)))
        return false;
    TScrollCode code;
    int step = 0;
    if (GetIncrement(VK_UP, Shift, code, step)) {
        // The step is always asked for as if going up, so this relies on TScrollCode listing each
        // downward code right after its upward one.
        if (Delta < 0)
            code = static_cast<TScrollCode>(code + 1);
        // Unsigned, so the gap stays right when the timestamp wraps: 5 after 4294967290 gives 11.
        const std::uint32_t gap = Time - FWheelTime;
        if (FMouseWheelDelay) {
            // The first turn waits the full delay. The second shortens it once to twice the gap
            // between them, at most WheelDelayMs: a gap of 20 gives 40. Switching the timer off
            // and on restarts the wait, so it runs out only when the wheel rests.
            if (!FWheelTimer->Enabled()) {
                FWheelTimer->SetInterval(WheelDelayMs);
                FWheelIntervalAdapted = false;
            } else if (gap != 0 && !FWheelIntervalAdapted) {
                FWheelTimer->SetInterval(std::min<std::uint32_t>(WheelDelayMs, 2 * gap));
                FWheelIntervalAdapted = true;
            }
            FWheelTimer->SetEnabled(false);
            FWheelTimer->SetEnabled(true);
        }
        // After a pause a first delta smaller than WheelNotch becomes the notch, so a fine-grained
        // wheel steps at once. Delta is not 0 here, so the divisor below cannot become 0.
        if (gap > WheelDelayMs)
            FWheelNotch = std::min(WheelNotch, std::abs(Delta));
        FWheelAccumulator += Delta;
        EditValidatePos();
        // Widened to 64 bits because the product may exceed an int. With a notch of 120, 150
        // gathered and a step of 1, this gives 1, and the remainder of 30 is kept below for the
        // next turn.
        const std::int64_t steps = static_cast<std::int64_t>(FWheelAccumulator) * step / FWheelNotch;
        SpinClick(code,
            static_cast<int>(
                std::clamp<std::int64_t>(steps, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())),
            true);
        if (!FMouseWheelDelay)
            WheelOnTimer(FWheelTimer);
    }
    FWheelTime = Time;
    FWheelAccumulator %= FWheelNotch;
    return true;
}

bool TSpinner::WheelEvent(QWheelEvent* Event)
{
    // A spinner the pointer merely passes over is not being edited: the
    // wheel scrolls the page and never changes its value.
    if (!Focused()) {
        Event->ignore();
        return false;
    }
    // Mapped from the global point, because TSpinnerWheelRoute also hands over events whose local
    // point belongs to another widget.
    const QPoint at = mapFromGlobal(Event->globalPosition().toPoint());
    const bool handled = DoMouseWheel(TShiftState::FromQt(Event->modifiers(), Event->buttons()),
        Event->angleDelta().y(), at, static_cast<std::uint32_t>(Event->timestamp()));
    Event->setAccepted(handled);
    return handled;
}

bool TSpinner::event(QEvent* Event)
{
    if (Event->type() == QEvent::Wheel)
        return WheelEvent(static_cast<QWheelEvent*>(Event));
    if (Event->type() == QEvent::ToolTip && FHolding != 0) {
        // No hint covers the value while it is being changed.
        Event->accept();
        return true;
    }
    return TWinControl::event(Event);
}

// --- the edit's hook -------------------------------------------------------

bool TSpinner::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == FEdit->LineEdit())
        return EditEvent(Event);
    if (Watched == FButtons && Event->type() == QEvent::MouseButtonPress)
        SetFocus();
    return false;
}

bool TSpinner::EditEvent(QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::KeyPress:
        return EditKeyPress(static_cast<QKeyEvent*>(Event));
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(Event);
        std::uint16_t code = VirtualKeys::FromKeyEvent(*key);
        // Auto-repeat sends releases while the key is still down; passing them on would end the
        // key hold at every repeat.
        if (code != 0 && !key->isAutoRepeat())
            KeyUp(code, TShiftState::FromQt(key->modifiers()));
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return EditMouse(static_cast<QMouseEvent*>(Event));
    case QEvent::FocusIn:
        // Focus arrives before the press that caused it, so the wish to select all is noted here
        // and carried out in EditMouse.
        FSelectAllOnPress = static_cast<QFocusEvent*>(Event)->reason() == Qt::MouseFocusReason;
        return false;
    case QEvent::FocusOut:
        // A part of a notch left from this edit must not count towards the next one.
        FWheelAccumulator = 0;
        FWheelNotch = WheelNotch;
        EditValidatePos();
        return false;
    default:
        return false;
    }
}

// Returning true keeps the key from the line edit. The step keys go to KeyDown and stop there;
// other keys reach KeyDown first, and then their text has to pass the filter.
bool TSpinner::EditKeyPress(QKeyEvent* Event)
{
    std::uint16_t key = VirtualKeys::FromKeyEvent(*Event);
    const TShiftState shift = TShiftState::FromQt(Event->modifiers());
    switch (key) {
    case VK_TAB:
        // The focus moves on, and the owner hears of the key as well.
        KeyDown(key, shift);
        return false;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
        KeyDown(key, shift);
        return true;
    case VK_RETURN:
        EditApply();
        FEdit->SelectAll();
        KeyDown(key, shift);
        return true;
    case VK_ESCAPE:
        // Unless it restores edited text or cancels a mouse hold, Esc is
        // the edit's (and its form's).
        if (!UpdateEditCheck() && !(FHolding & MouseHold))
            return false;
        KeyDown(key, shift);
        return true;
    default:
        break;
    }
    if (key != 0)
        KeyDown(key, shift);
    const QString text = Event->text();
    if (text.isEmpty() || (Event->modifiers() & Qt::ControlModifier))
        return false;
    // Cut at the start of the selection, since the typed text will replace what is selected. One
    // refused character drops the whole key press.
    const QString before = FEdit->Text().left(FEdit->SelStart());
    for (QChar c : text)
        if (!TSpinnerKeyFilter::Accepts(before, c, FormatSettings))
            return true;
    return false;
}

bool TSpinner::EditMouse(QMouseEvent* Event)
{
    QLineEdit* line = FEdit->LineEdit();
    const QPoint at = Event->position().toPoint();
    switch (Event->type()) {
    case QEvent::MouseButtonPress:
        if (Event->button() != Qt::LeftButton)
            return false;
        StopDrag();
        FSelectAnchor = at;
        FSelecting = false;
        // The line edit handles the press right here, because its own caret placement would undo a
        // selection made earlier. True is returned so that it does not get the press twice.
        static_cast<QObject*>(line)->event(Event);
        if (FSelectAllOnPress)
            FEdit->SelectAll();
        FSelectAllOnPress = false;
        return true;
    case QEvent::MouseMove:
        if (FSelecting)
            return false;
        // Small movements are swallowed, or a shaky click would replace the full selection with a
        // dragged one.
        if (!(Event->buttons() & Qt::LeftButton) || (at - FSelectAnchor).manhattanLength() < Mouse::DragThreshold)
            return true;
        FSelecting = true;
        // Puts the caret back where the button went down, so the selection starts there and not
        // where the threshold was passed.
        line->setCursorPosition(line->cursorPositionAt(FSelectAnchor));
        return false;
    case QEvent::MouseButtonRelease:
        if (Event->button() == Qt::LeftButton) {
            StopDrag();
            FSelecting = false;
        }
        return false;
    case QEvent::MouseButtonDblClick:
        if (Event->button() != Qt::LeftButton)
            return false;
        DblClick();
        // Selects the whole text in place of the line edit's own double-click selection, which the
        // returned true prevents.
        FEdit->SelectAll();
        return true;
    default:
        return false;
    }
}

} // namespace Vcl::Morvctrls
