#pragma once
#include "platform/vcl/TClosure.h"
#include "platform/vcl/TShiftState.h"

#include <cstdint>

class TObject;

// A key pressed in a control; a handler that sets Key to 0 keeps the control
// from acting on it.
using TKeyEvent = TClosure<void(TObject* Sender, std::uint16_t& Key, TShiftState Shift)>;
