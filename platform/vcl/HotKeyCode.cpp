/*
 * Packs a key and its modifiers into one code and spells such a code out: A with Ctrl and Shift is
 * 0x30041, shown as Ctrl+Shift+A.
 */
#include "platform/vcl/HotKeyCode.h"

#include "platform/vcl/KeyNames.h"

namespace HotKeyCode {

bool IsModifierKey(std::uint16_t Key)
{
    return (Key >= 16 && Key <= 18) || (Key >= 91 && Key <= 93) || (Key >= 160 && Key <= 165);
}

std::uint32_t Make(std::uint16_t Key, TShiftState Shift)
{
    // A modifier pressed alone leaves the low word 0, so Ctrl by itself gives 0x20000.
    std::uint32_t code = IsModifierKey(Key) ? 0 : Key;
    if (Shift.Contains(ssShift))
        code |= ShiftBit;
    if (Shift.Contains(ssCtrl))
        code |= CtrlBit;
    if (Shift.Contains(ssAlt))
        code |= AltBit;
    return code;
}

QString Text(std::uint32_t Code, bool* Ok)
{
    QString text;
    if (Code & CtrlBit)
        text += QStringLiteral("Ctrl+");
    if (Code & AltBit)
        text += QStringLiteral("Alt+");
    if (Code & ShiftBit)
        text += QStringLiteral("Shift+");
    const auto key = static_cast<std::uint16_t>(Code & 0xFFFF);
    const QString name = KeyNames::Of(key);
    // Key 0 passes, so modifiers alone count as valid text although it ends in a plus sign.
    if (Ok)
        *Ok = key == 0 || !name.isEmpty();
    return text + name;
}

} // namespace HotKeyCode
