/*
 * Keeps one integer position and shows it in the edit through the multiplier, offset and format.
 * Typed text, steps and the end of a wheel burst go to DoScroll, where OnScroll may alter the
 * target before it is stored and OnChange is raised; the property setters use SetPosition instead
 * and raise OnChange alone. A gesture stays open after a step until scEndScroll closes it. The
 * edit's modified flag marks typed text that has not been applied yet, and each rewrite of the
 * text clears it.
 */
#include "controls/TSpinner.h"

#include "controls/TSpinnerWheelRoute.h"
#include "foundation/MyString.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/MessageBeep.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TScreen.h"
#include "platform/vcl/TTimer.h"
#include "platform/vcl/TUpDown.h"
#include "platform/vcl/VirtualKeys.h"

#include <QLineEdit>
#include <cmath>
#include <limits>

namespace Vcl::Morvctrls {

TSpinner::TSpinner(TComponent* AOwner) : TWinControl(AOwner)
{
    FWheelTimer = new TTimer(this);
    FWheelTimer->SetEnabled(false);
    FWheelTimer->SetInterval(WheelDelayMs);
    FWheelTimer->SetOnTimer(TNotifyEvent(this, &TSpinner::WheelOnTimer));

    FEdit = new TEdit(this);
    FEdit->SetName(QStringLiteral("edit"));
    FEdit->SetParent(this);
    FEdit->SetAlignment(FAlignment);
    FEdit->SetText(QStringLiteral("0"));
    FEdit->LineEdit()->installEventFilter(this);

    FButtons = new TUpDown(this);
    FButtons->SetName(QStringLiteral("buttons"));
    FButtons->SetParent(this);
    // Position 1 in a range of 0 to 2 leaves the buttons one step free either way; this range is
    // unrelated to FMin and FMax.
    FButtons->SetMin(0);
    FButtons->SetMax(2);
    FButtons->SetPosition(1);
    FButtons->SetIncrement(1);
    FButtons->installEventFilter(this);
    FButtons->OnChangingEx = TUDChangingEventEx(this, &TSpinner::SpinChangingEx);
    FButtons->OnMouseDown = TMouseEvent(this, &TSpinner::SpinMouseDown);
    FButtons->OnMouseUp = TMouseEvent(this, &TSpinner::SpinMouseUp);
    FButtons->OnMouseMove = TMouseMoveEvent(this, &TSpinner::SpinMouseMove);

    setFocusProxy(FEdit);
    resize(3 * FEdit->AutoHeight(), FEdit->AutoHeight());
}

TSpinner::~TSpinner()
{
    FEdit->LineEdit()->removeEventFilter(this);
    FButtons->removeEventFilter(this);
    // Gives the screen its default cursor back when the spinner is destroyed in mid-drag.
    StopDrag();
}

// --- properties ------------------------------------------------------------

void TSpinner::SetMouseWheelAnyArea(bool Value)
{
    if (Value == FMouseWheelAnyArea)
        return;
    FMouseWheelAnyArea = Value;
    FWheelRoute.reset(Value ? new TSpinnerWheelRoute(this) : nullptr);
}

// The range binds here only with LimitPosition: with 0 to 100, setting 150 stores 150 without it
// and 100 with it. An unchanged position raises no OnChange, but typed text not yet applied is
// replaced by the formatted value.
void TSpinner::SetPosition(int Value)
{
    if (FLimitPosition && FMin <= FMax)
        CheckPosition(Value);
    FScrollStartPosition = Value;
    if (Value != FPosition)
        ChangePosition(Value);
    else
        UpdateEditCheck();
}

void TSpinner::ChangePosition(int Value)
{
    // The position and the text are both updated before OnChange, so a handler reads the new state
    // from either.
    FPosition = Value;
    UpdateEdit();
    Change();
}

void TSpinner::SetMin(int Value)
{
    // A minimum above the maximum pulls the maximum along: 120 against a maximum of 100 makes both
    // 120. This must come before std::clamp, which requires ordered bounds.
    FMin = Value;
    if (FMax < FMin)
        FMax = FMin;
    FDefaultPosition = std::clamp(FDefaultPosition, FMin, FMax);
    SetPosition(FPosition);
}

void TSpinner::SetMax(int Value)
{
    FMax = Value;
    if (FMin > FMax)
        FMin = FMax;
    FDefaultPosition = std::clamp(FDefaultPosition, FMin, FMax);
    SetPosition(FPosition);
}

void TSpinner::SetIncrement(int Value)
{
    // A negative increment is accepted and turns the arrow keys round, as GetIncrement takes its
    // sign over.
    if (Value != 0)
        FIncrement = Value;
}

void TSpinner::SetLimitPosition(bool Value)
{
    FLimitPosition = Value;
    if (Value)
        SetPosition(FPosition);
}

void TSpinner::SetMbCanReset(bool Value)
{
    FRMBResetDefault = Value;
    if (!Value)
        FResetArmed = false;
}

void TSpinner::SetValueMultiplier(long double Value)
{
    // Zero is refused because GetPosition divides by the multiplier. The position stays, so
    // position 5 shows as 0.5 after a change to 0.1, and no OnChange is raised.
    if (Value == FValueMultiplier || Value == 0 || !std::isfinite(Value))
        return;
    FValueMultiplier = Value;
    UpdateEdit();
}

void TSpinner::SetValueOffset(long double Value)
{
    if (Value == FValueOffset || !std::isfinite(Value))
        return;
    FValueOffset = Value;
    UpdateEdit();
}

void TSpinner::SetValue(long double Value)
{
    // An infinite value passes and ends at one of the bounds, since GetPosition clamps whether or
    // not LimitPosition is set.
    if (!std::isnan(Value))
        SetPosition(GetPosition(Value));
}

void TSpinner::SetFormat(const QString& Value)
{
    if (Value == FFormat) {
        UpdateEditCheck();
        return;
    }
    FFormat = Value;
    UpdateEdit();
}

void TSpinner::SetStyle(TSpinnerStyle Value)
{
    // Every refresh of a setting's editor sets the style again.
    if (Value == FStyle && FButtons->isHidden() == (Value == ssEdit))
        return;
    FStyle = Value;
    FButtons->setVisible(Value != ssEdit);
    Realign();
}

void TSpinner::SetAlignButton(TUDAlignButton Value)
{
    FAlignButton = Value;
    Realign();
}

void TSpinner::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    FEdit->SetAlignment(Value);
}

void TSpinner::SetAutoSize(bool Value)
{
    FEdit->SetAutoSize(Value);
    TWinControl::SetAutoSize(Value);
    Realign();
}

void TSpinner::SetText(const QString& Value)
{
    int pos = FPosition;
    GetPosition(Value, pos);
    SetPosition(pos);
}

QString TSpinner::Text() const
{
    return FEdit->Text();
}

// --- conversions -----------------------------------------------------------

int TSpinner::GetPosition(long double Value) const
{
    // Rounds to the nearest position, halves upward: with multiplier 0.5 and offset 0, 1.25 gives
    // 3 and -1.25 gives -2. The bounds are compared before the cast, because converting a value
    // outside the int range is undefined.
    const long double t = std::floor((Value - FValueOffset) / FValueMultiplier + 0.5L);
    if (std::isnan(t))
        return FPosition;
    if (t < FMin)
        return FMin;
    if (t > FMax)
        return FMax;
    return static_cast<int>(t);
}

bool TSpinner::GetPosition(const QString& Text, int& Pos) const
{
    const TFormatSettings settings = FormatSettings;
    QString number = MyString::TextRetrieveFloatW(Text, settings);
    // The number part starts at its first digit; a sign right before it
    // belongs to it, or a typed -7 would be read as 7.
    const qsizetype start = Text.indexOf(number);
    if (!number.isEmpty() && start > 0 && (Text[start - 1] == u'-' || Text[start - 1] == u'+'))
        number.prepend(Text[start - 1]);
    // Grouped digits are joined before conversion, so 1,200 with a comma as separator is read as
    // 1200.
    number.remove(settings.ThousandSeparator);
    long double value = 0;
    if (!SysUtils::TryStrToFloat(number, value, settings))
        return false;
    Pos = GetPosition(value);
    return true;
}

void TSpinner::CheckPosition(int& Pos) const
{
    if (FMin <= FMax)
        Pos = std::clamp(Pos, FMin, FMax);
}

int TSpinner::CheckPosition(int Base, int Delta) const
{
    // Summed in 64 bits, so that a large step near the ends of int cannot overflow.
    const std::int64_t sum = static_cast<std::int64_t>(Base) + Delta;
    if (FWrap && FMin <= FMax) {
        // Both ends count, hence the 1. With 0 to 100 the span is 101: 95 plus 10 wraps to 4, and
        // 2 minus 5 leaves a remainder of -3, which the added span turns into 98.
        const std::int64_t span = static_cast<std::int64_t>(FMax) - FMin + 1;
        std::int64_t offset = (sum - FMin) % span;
        if (offset < 0)
            offset += span;
        return static_cast<int>(FMin + offset);
    }
    int pos = static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    CheckPosition(pos);
    return pos;
}

bool TSpinner::GetIncrement(std::uint16_t Key, TShiftState Shift, TScrollCode& Code, int& Step) const
{
    if (Shift.Contains(ssAlt))
        return false;
    switch (Key) {
    case VK_PRIOR:
        Step = FLargeIncrement;
        Code = scPageUp;
        return true;
    case VK_NEXT:
        Step = -FLargeIncrement;
        Code = scPageDown;
        return true;
    case VK_UP:
    case VK_DOWN:
        break;
    default:
        return false;
    }
    // With increment 5 and large increment 10, Up steps 5, Shift+Up 10, Ctrl+Up 1 and
    // Ctrl+Shift+Up 100.
    const bool shift = Shift.Contains(ssShift);
    if (Shift.Contains(ssCtrl))
        Step = shift ? FLargeIncrement * FLargeIncrement : (FIncrement < 0 ? -1 : 1);
    else
        Step = shift ? FLargeIncrement : FIncrement;
    Code = shift ? scPageUp : scLineUp;
    if (Key == VK_DOWN) {
        Step = -Step;
        // Relies on each down code directly following its up code in TScrollCode.
        Code = static_cast<TScrollCode>(Code + 1);
    }
    return true;
}

// --- the edit --------------------------------------------------------------

void TSpinner::UpdateEdit()
{
    FEdit->SetText(SysUtils::FormatFloat(FFormat, Value()));
    FEdit->SetModified(false);
}

// Drops typed text that was not applied and tells whether there was any.
bool TSpinner::UpdateEditCheck()
{
    const bool modified = FEdit->Modified();
    if (modified)
        UpdateEdit();
    return modified;
}

void TSpinner::EditApply()
{
    // Text that holds no number leaves pos at the current position, so DoScroll still closes the
    // gesture and, unless a handler moves the target, puts the old value back before the beep.
    int pos = FPosition;
    const bool parsed = GetPosition(FEdit->Text(), pos);
    DoScroll(scEndScroll, pos, false);
    if (!parsed)
        MessageBeep(0);
}

// True means that typed text was pending, even if it could not be read as a number.
bool TSpinner::EditValidatePos()
{
    if (!FEdit->Modified())
        return false;
    EditApply();
    return true;
}

// --- scrolling -------------------------------------------------------------

void TSpinner::Scroll(TScrollCode Code, int& Pos)
{
    if (OnScroll)
        OnScroll(this, Code, Pos);
}

void TSpinner::Change()
{
    if (OnChange)
        OnChange(this);
}

void TSpinner::SpinClick(TScrollCode Code, int Delta, bool FromWheel)
{
    if (isEnabled())
        DoScroll(Code, CheckPosition(FPosition, Delta), FromWheel);
}

void TSpinner::DoScroll(TScrollCode Code, int Pos, bool FromWheel)
{
    if (Code != scEndScroll) {
        // Another source first closes a wheel burst that still waits for its timer, so handlers
        // get that burst's scEndScroll before the new code. The nested call carries scEndScroll
        // and therefore skips this block.
        if (!FromWheel && FWheelTimer->Enabled())
            WheelOnTimer(FWheelTimer);
        FScrollCancelled = false;
    }
    const int requested = Pos;
    // Set before OnScroll is raised, so a handler can already ask ScrollEnded.
    if (Code == scEndScroll)
        FScrollEnded = true;
    else if (Code != scPosition)
        FScrollEnded = false;
    if ((Code == scPosition || Code == scEndScroll) && FDragging)
        Screen().SetCursor(crArrow);
    Scroll(Code, Pos);
    // A scPosition is a gesture of its own: handlers get it and then scEndScroll, and either call
    // may still move the target.
    if (Code == scPosition) {
        FScrollEnded = true;
        Scroll(scEndScroll, Pos);
    }
    // An unmoved target only restores the text. A target the handler left alone is stored as it
    // is, while one it altered goes through SetPosition to be limited again.
    if (Pos == FPosition)
        UpdateEditCheck();
    else if (Pos == requested)
        ChangePosition(Pos);
    else
        SetPosition(Pos);
    FScrolling = !FScrollEnded;
    if (FScrollEnded)
        FScrollStartPosition = Pos;
}

void TSpinner::SetHolding(std::uint8_t Value)
{
    if ((FHolding != 0) != (Value != 0)) {
        // Typed text is applied before the start position is taken, so the hold counts from what
        // the user entered. FHolding changes last, and handlers called by this step still see no
        // hold.
        if (Value != 0)
            EditValidatePos();
        FScrollStartPosition = FPosition;
        FHolding = Value;
    } else if (FHolding != 0 && Value != 0 && FHolding != Value) {
        // A second source cannot join a running hold, only end it.
        FHolding &= Value;
    }
}

void TSpinner::StopDrag()
{
    if (!FDragging)
        return;
    FDragging = false;
    Screen().SetCursor(crDefault);
}

void TSpinner::WheelOnTimer(TObject*)
{
    // Stopped first, so the timer fires once a burst and a step made inside the handler does not
    // close the same burst again.
    FWheelTimer->SetEnabled(false);
    DoScroll(scEndScroll, FPosition, false);
}

// --- layout and focus ------------------------------------------------------

void TSpinner::AlignControls(TControl* AControl, TRect& Rect)
{
    const int h = AutoSize() ? FEdit->AutoHeight() : Rect.Height();
    const int buttons = FStyle == ssEdit ? 0 : GetSpinWidth(h);
    // At width 90 and height 20 the buttons take 15 and the edit 75; a spinner narrower than its
    // buttons leaves the edit 0 instead of a negative width.
    const int editWidth = buttons < Rect.Width() ? Rect.Width() - buttons : 0;
    if (FAlignButton == udRight) {
        FEdit->SetAlignedBounds(Rect.Left, Rect.Top, editWidth, h);
        FButtons->SetAlignedBounds(Rect.Left + editWidth, Rect.Top, buttons, h);
    } else {
        FButtons->SetAlignedBounds(Rect.Left, Rect.Top, buttons, h);
        FEdit->SetAlignedBounds(Rect.Left + buttons, Rect.Top, editWidth, h);
    }
    TWinControl::AlignControls(AControl, Rect);
}

void TSpinner::resizeEvent(QResizeEvent* Event)
{
    // The inner resize raises this event again; the height then matches, which ends the recursion.
    if (AutoSize() && height() != FEdit->AutoHeight())
        resize(width(), FEdit->AutoHeight());
    TWinControl::resizeEvent(Event);
}

void TSpinner::SetFocus()
{
    if (FEdit->CanFocus())
        FEdit->SetFocus();
    else
        setFocus(Qt::OtherFocusReason);
}

// Focus is that of the edit alone, in line with the focus proxy set in the constructor.
bool TSpinner::Focused() const
{
    return FEdit->Focused();
}

bool TSpinner::CanFocus() const
{
    return FEdit->CanFocus();
}

} // namespace Vcl::Morvctrls
