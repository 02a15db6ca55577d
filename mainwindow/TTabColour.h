#pragma once
#include "platform/vcl/TColor.h"

#include <cstdint>

// The background of a main-window tab: the errors and OBD tabs show the
// state of what they hold; the active tab and all others keep plain colours.
struct TTabColour {
    enum TKind { tkOther, tkErrors, tkObd };
    struct TState {
        int ErrorCount = 0;
        int WarningCount = 0;
        // The OBD module (type 2) is in its boot loader.
        bool ObdInBootLoader = false;
        std::int32_t ObdErrorFlags = 0;
        // The OBD protocol address the module is set to; 0 while none.
        std::uint8_t ObdProtocolAddress = 0;
        std::uint8_t ObdLinkState = 0;
    };

    static constexpr TColor ErrorsPresent = 4604667;

    static TColor Of(TKind Kind, bool Active, const TState& State, TColor ControlColour);
};
