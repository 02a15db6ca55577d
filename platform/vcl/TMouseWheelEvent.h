#pragma once
#include "platform/vcl/TClosure.h"
#include "platform/vcl/TShiftState.h"

#include <QPoint>

class TObject;

// The wheel turned over a control, by WheelDelta (120 a notch, positive away
// from the user) with the pointer at MousePos on the screen; a handler that
// sets Handled keeps the control from acting on it.
using TMouseWheelEvent
    = TClosure<void(TObject* Sender, TShiftState Shift, int WheelDelta, QPoint MousePos, bool& Handled)>;
