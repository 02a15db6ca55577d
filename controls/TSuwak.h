#pragma once
#include "platform/vcl/TCustomControl.h"
#include "platform/vcl/TMouseButton.h"
#include "platform/vcl/TNotifyEvent.h"
#include "platform/vcl/TShiftState.h"

#include <cstdint>

class QFocusEvent;

// A small vertical slider: a framed track with labelled marks on both sides,
// a knob, and the position printed in tenths under the track. The main
// window nudges one setting with it around the value that its Tag holds.
class TSuwak : public TCustomControl {
    Q_OBJECT
public:
    explicit TSuwak(TComponent* AOwner);

    TNotifyEvent FOnChange;

    int Position() const { return FPosition; }
    void SetPosition(int Value);
    int Min() const { return FMin; }
    int Max() const { return FMax; }
    void SetRange(int Min, int Max);
    // A new base value: the position starts again from 0.
    void SetTag(intptr_t Value);

    int PositionToY(int Position) const;
    int YToPosition(int Y) const;

protected:
    void Dispatch(TMessage& Message) override;
    bool event(QEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void KeyDown(std::uint16_t& Key, TShiftState Shift) override;

private:
    void DoChange();
    void TrackTo(int Y);
    int Range() const { return FMin < FMax ? FMax - FMin : 1; }
    // Pixels of the knob's travel; 0 or less on a slider too short for it.
    int Travel() const { return Height() - 58; }

    int FPosition = 0;
    int FMin = -50;
    int FMax = 50;
    bool FDragging = false;
};
