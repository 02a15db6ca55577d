/*
 * Translates virtual-key codes into two separate numberings, so results must not be mixed: the
 * middle button is shift-state bit 4 but button 2. Shift and Ctrl have a state bit, yet count as
 * no button.
 */
#include "controls/MorvCtrls.h"

namespace Vcl::Morvctrls {

int MouseKeyToShiftKey(unsigned long Key)
{
    switch (Key) {
    case VK_LBUTTON:
        return msLeft;
    case VK_RBUTTON:
        return msRight;
    case VK_MBUTTON:
        return msMiddle;
    case VK_XBUTTON1:
        return msX1;
    case VK_XBUTTON2:
        return msX2;
    case VK_SHIFT:
        return msShift;
    case VK_CONTROL:
        return msCtrl;
    default:
        return -1;
    }
}

int MouseKeyToButton(unsigned long Key)
{
    switch (Key) {
    case VK_LBUTTON:
        return 0;
    case VK_RBUTTON:
        return 1;
    case VK_MBUTTON:
        return 2;
    case VK_XBUTTON1:
        return 3;
    case VK_XBUTTON2:
        return 4;
    default:
        return 255;
    }
}

} // namespace Vcl::Morvctrls
