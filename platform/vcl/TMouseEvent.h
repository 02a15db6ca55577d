#pragma once
#include "platform/vcl/TClosure.h"
#include "platform/vcl/TMouseButton.h"
#include "platform/vcl/TShiftState.h"

class TObject;

// A mouse button pressed or released at (X, Y) in the control's client area.
using TMouseEvent = TClosure<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
// The mouse moved to (X, Y) in the control's client area.
using TMouseMoveEvent = TClosure<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
