#include "mainwindow/THotKeys.h"

bool THotKeys::Press(std::uint16_t Key)
{
    const std::size_t bit = Key % 256;
    if (FHeld.test(bit))
        return false;
    FHeld.set(bit);
    return true;
}

void THotKeys::Release(std::uint16_t Key)
{
    FHeld.reset(Key % 256);
}

bool THotKeys::IsModifierKey(std::uint16_t Key)
{
    // Shift, Ctrl, Alt; the two Windows keys and the menu key; the left and
    // right Shift, Ctrl and Alt.
    return (Key >= 16 && Key <= 18) || (Key >= 91 && Key <= 93) || (Key >= 160 && Key <= 165);
}

std::uint32_t THotKeys::Code(std::uint16_t Key, TShiftState Shift)
{
    std::uint32_t code = IsModifierKey(Key) ? 0 : Key;
    if (Shift.Contains(ssShift))
        code |= ShiftBit;
    if (Shift.Contains(ssCtrl))
        code |= CtrlBit;
    if (Shift.Contains(ssAlt))
        code |= AltBit;
    return code;
}
