#pragma once
#include "platform/vcl/TImageMargins.h"
#include "platform/vcl/TRect.h"

// Space kept free around a control that aligns with its margins (3 pixels a
// side), or inside a container along its edges (its padding, 0 a side).
class TMargins : public TImageMargins {
public:
    explicit TMargins(int Default) { SetMargins(Default, Default, Default, Default); }

    // With UseMargins: the control's bounds widened by the margins (the room
    // the control takes in a layout); else the bounds as they are.
    TRect ControlBounds(const TRect& Bounds, bool UseMargins) const;
    // With UseMargins: the control's bounds for a room R given by a layout;
    // else R.
    TRect ControlInside(const TRect& R, bool UseMargins) const;
};

using TPadding = TMargins;
