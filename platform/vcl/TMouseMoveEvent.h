#pragma once
#include "platform/vcl/TClosure.h"
#include "platform/vcl/TShiftState.h"

class TObject;

// The pointer moved to (X, Y) in the control's client area.
using TMouseMoveEvent = TClosure<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
