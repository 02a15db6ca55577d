#include "platform/vcl/MouseKeys.h"

#include "platform/vcl/TControl.h"
#include "platform/vcl/TMessage.h"

TShiftState KeysToShiftState(std::uintptr_t Keys)
{
    TShiftState shift;
    if (Keys & MK_SHIFT)
        shift << ssShift;
    if (Keys & MK_CONTROL)
        shift << ssCtrl;
    if (Keys & MK_LBUTTON)
        shift << ssLeft;
    if (Keys & MK_RBUTTON)
        shift << ssRight;
    // The messages carry no Alt: it is the key state at the message's time.
    if (TControl::KeyShiftState().Contains(ssAlt))
        shift << ssAlt;
    return shift;
}
