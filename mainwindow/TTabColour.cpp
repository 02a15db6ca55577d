/*
 * Chooses a tab's background by a fixed order in which the first condition that holds decides:
 * being active comes before the tab's kind, and errors come before warnings.
 */
#include "mainwindow/TTabColour.h"

namespace {

// OBD link states: 15 no status yet; 12 to 14 talking to the vehicle.
constexpr std::uint8_t NoObdStatus = 15;

TColor ObdColour(const TTabColour::TState& State, TColor Otherwise)
{
    if (State.ObdInBootLoader)
        return clFuchsia;
    if (State.ObdErrorFlags != 0)
        return clRed;
    // Needs both an address and a status: state 13 gives lime, 11 yellow, while 15 or address 0
    // falls through to Otherwise.
    if (State.ObdProtocolAddress != 0 && State.ObdLinkState != NoObdStatus)
        return State.ObdLinkState >= 12 && State.ObdLinkState <= 14 ? clLime : clYellow;
    return Otherwise;
}

} // namespace

TColor TTabColour::Of(TKind Kind, bool Active, const TState& State, TColor ControlColour)
{
    if (Active)
        return clWindow;
    switch (Kind) {
    case tkErrors:
        if (State.ErrorCount != 0)
            return ErrorsPresent;
        return State.WarningCount != 0 ? clYellow : clBtnFace;
    case tkObd:
        return ObdColour(State, ControlColour);
    case tkOther:
        break;
    }
    return ControlColour;
}
