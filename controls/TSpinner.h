#pragma once
#include "platform/vcl/TKeyEvent.h"
#include "platform/vcl/TScrollCode.h"
#include "platform/vcl/TTextLayoutTypes.h"
#include "platform/vcl/TWinControl.h"

#include <QPoint>
#include <cstdint>
#include <memory>

class QWheelEvent;
class TEdit;
class TTimer;
class TUpDown;
enum TUpDownDirection : std::uint8_t;

namespace Vcl::Morvctrls {

class TSpinnerWheelRoute;

enum TSpinnerStyle { ssAll, ssEdit };
enum TUDAlignButton { udLeft, udRight };

// The wheel turned by Delta (120 a notch) at Position in client coordinates;
// a handler that sets Handled keeps the spinner from acting.
using TMouseWheelEvent = TClosure<void(TObject* Sender, TShiftState Shift, int Delta, QPoint Position, bool& Handled)>;
using TMouseWheelUpDownEvent = TClosure<void(TObject* Sender, TShiftState Shift, QPoint Position, bool& Handled)>;

// The numeric spin editor: an edit that shows Value = Position ×
// ValueMultiplier + ValueOffset in the Format pattern, two arrow buttons that
// step and drag, and a timer that closes bursts of wheel notches. Every
// change, whatever its source, runs through DoScroll: OnScroll with the
// scroll code (the handler may change the target), then OnChange.
class TSpinner : public TWinControl {
    Q_OBJECT
public:
    explicit TSpinner(TComponent* AOwner);
    ~TSpinner() override;

    int Position() const { return FPosition; }
    void SetPosition(int Value);
    int Min() const { return FMin; }
    void SetMin(int Value);
    int Max() const { return FMax; }
    void SetMax(int Value);
    int DefaultPosition() const { return FDefaultPosition; }
    void SetDefaultPosition(int Value) { FDefaultPosition = Value; }
    int Increment() const { return FIncrement; }
    void SetIncrement(int Value);
    int LargeIncrement() const { return FLargeIncrement; }
    void SetLargeIncrement(int Value) { FLargeIncrement = Value; }
    bool Wrap() const { return FWrap; }
    void SetWrap(bool Value) { FWrap = Value; }
    bool LimitPosition() const { return FLimitPosition; }
    virtual void SetLimitPosition(bool Value);
    bool RMBResetDefault() const { return FRMBResetDefault; }
    void SetMbCanReset(bool Value);
    bool MouseWheelUse() const { return FMouseWheelUse; }
    void SetMouseWheelUse(bool Value) { FMouseWheelUse = Value; }
    bool MouseWheelDelay() const { return FMouseWheelDelay; }
    void SetMouseWheelDelay(bool Value) { FMouseWheelDelay = Value; }
    bool MouseWheelAnyArea() const { return FMouseWheelAnyArea; }
    void SetMouseWheelAnyArea(bool Value);
    long double Sensitivity() const { return FSensitivity; }
    void SetSensitivity(long double Value) { FSensitivity = Value; }
    long double ValueMultiplier() const { return FValueMultiplier; }
    void SetValueMultiplier(long double Value);
    long double ValueOffset() const { return FValueOffset; }
    void SetValueOffset(long double Value);
    long double Value() const { return FPosition * FValueMultiplier + FValueOffset; }
    void SetValue(long double Value);
    QString Format() const { return FFormat; }
    void SetFormat(const QString& Value);
    TSpinnerStyle Style() const { return FStyle; }
    void SetStyle(TSpinnerStyle Value);
    TUDAlignButton AlignButton() const { return FAlignButton; }
    void SetAlignButton(TUDAlignButton Value);
    TAlignment Alignment() const { return FAlignment; }
    virtual void SetAlignment(TAlignment Value);
    void SetAutoSize(bool Value);
    // The text as a caller sets it: a number text moves the position there,
    // anything else leaves the position as it is.
    void SetText(const QString& Value);
    void SetCaption(const QString& Value) override { SetText(Value); }
    QString Text() const;

    // The gesture under way, for handlers that apply relative changes.
    bool Scrolling() const { return FScrolling; }
    bool ScrollEnded() const { return FScrollEnded; }
    bool ScrollCancelled() const { return FScrollCancelled; }
    int ScrollStartPosition() const { return FScrollStartPosition; }
    bool Dragging() const { return FDragging; }
    bool GetHolding() const { return FHolding != 0; }

    TEdit* Edit() const { return FEdit; }
    TUpDown* Buttons() const { return FButtons; }
    TTimer* WheelTimer() const { return FWheelTimer; }

    // The position a value stands for, clamped into [Min, Max].
    int GetPosition(long double Value) const;
    // The position a typed text stands for; false, Pos untouched, when the
    // text holds no number.
    bool GetPosition(const QString& Text, int& Pos) const;
    // A step from Base: around the ends with Wrap, else saturated and clamped.
    int CheckPosition(int Base, int Delta) const;
    void CheckPosition(int& Pos) const;
    // The step and scroll code of a key with the shift keys; false for no step.
    bool GetIncrement(std::uint16_t Key, TShiftState Shift, TScrollCode& Code, int& Step) const;

    static int GetSpinWidth(int Height) { return Height * 3 / 4; }
    void SetFocus();
    bool Focused() const;
    // A wheel turned over the spinner or, with MouseWheelAnyArea, elsewhere
    // in its window: it steps the value only while the spinner is being
    // edited, and is left to the page otherwise. True when it was taken.
    bool WheelEvent(QWheelEvent* Event);
    bool CanFocus() const;

    TNotifyEvent OnChange;
    TScrollEvent OnScroll;
    TKeyEvent OnKeyUp;
    TMouseWheelEvent OnMouseWheel;
    TMouseWheelUpDownEvent OnMouseWheelUp;
    TMouseWheelUpDownEvent OnMouseWheelDown;

    static constexpr int WheelDelayMs = 100;
    static constexpr int WheelNotch = 120;

protected:
    virtual void Scroll(TScrollCode Code, int& Pos);
    virtual void Change();
    void KeyDown(std::uint16_t& Key, TShiftState Shift) override;
    virtual void KeyUp(std::uint16_t& Key, TShiftState Shift);
    // Wheel turned by Delta at Position (client coordinates) at time Time (ms).
    virtual bool DoMouseWheel(TShiftState Shift, int Delta, const QPoint& Position, std::uint32_t Time);

    bool event(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    // The edit and the buttons side by side, as high as the edit wants to
    // be when it sizes itself.
    void AlignControls(TControl* AControl, TRect& Rect) override;

private:
    void ChangePosition(int Value);
    void UpdateEdit();
    bool UpdateEditCheck();
    void EditApply();
    bool EditValidatePos();
    void SpinClick(TScrollCode Code, int Delta, bool FromWheel);
    void DoScroll(TScrollCode Code, int Pos, bool FromWheel);
    void SetHolding(std::uint8_t Value);
    void StopDrag();
    void WheelOnTimer(TObject* Sender);
    // Delta of a drag whose pointer is at Y on the buttons.
    int DragDelta(int Y) const;

    bool EditEvent(QEvent* Event);
    bool EditKeyPress(QKeyEvent* Event);
    bool EditMouse(QMouseEvent* Event);
    void SpinChangingEx(TObject* Sender, bool& AllowChange, int NewValue, TUpDownDirection Direction);
    void SpinMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void SpinMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void SpinMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);

    TUpDown* FButtons;
    TEdit* FEdit;
    TTimer* FWheelTimer;
    bool FWheelIntervalAdapted = false;
    QPoint FSpinPoint;
    QPoint FDragAnchor;
    QPoint FSelectAnchor;
    std::uint8_t FHolding = 0;
    int FWheelNotch = WheelNotch;
    int FWheelAccumulator = 0;
    std::uint32_t FWheelTime = 0;
    bool FDragging = false;
    bool FSelecting = false;
    bool FSelectAllOnPress = false;
    bool FScrolling = false;
    bool FScrollEnded = true;
    bool FResetArmed = true;
    bool FScrollCancelled = false;
    int FDragWrap = 0;
    int FScrollStartPosition = 0;
    TShiftState FLastShift;
    long double FDragScale = 0;

    int FDefaultPosition = 0;
    int FIncrement = 1;
    int FLargeIncrement = 10;
    int FPosition = 0;
    int FMin = 0;
    int FMax = 100;
    bool FWrap = false;
    bool FRMBResetDefault = true;
    bool FMouseWheelUse = true;
    bool FMouseWheelDelay = true;
    bool FMouseWheelAnyArea = false;
    std::unique_ptr<TSpinnerWheelRoute> FWheelRoute;
    bool FLimitPosition = false;
    long double FSensitivity = 0.5L;
    long double FValueMultiplier = 1.0L;
    long double FValueOffset = 0.0L;
    QString FFormat = QStringLiteral("0");
    TSpinnerStyle FStyle = ssAll;
    TUDAlignButton FAlignButton = udRight;
    TAlignment FAlignment = taRightJustify;
};

} // namespace Vcl::Morvctrls
