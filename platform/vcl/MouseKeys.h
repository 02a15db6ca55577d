#pragma once
#include "platform/vcl/TShiftState.h"

#include <cstdint>

// The shift state of a mouse message's key flags (MK_SHIFT, MK_CONTROL and
// the buttons), with Alt from the keys' state at the message's time.
TShiftState KeysToShiftState(std::uintptr_t Keys);
