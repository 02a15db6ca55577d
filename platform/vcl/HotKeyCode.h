#pragma once
#include "platform/vcl/TShiftState.h"

#include <QString>
#include <cstdint>

// A hot key as the program stores it: the key code (VirtualKeys.h) in the
// low word, the modifiers in the high word; 0 for none. A code with the
// modifiers alone is not complete.
namespace HotKeyCode {

constexpr std::uint32_t ShiftBit = 0x10000;
constexpr std::uint32_t CtrlBit = 0x20000;
constexpr std::uint32_t AltBit = 0x40000;

// Shift, Ctrl, Alt; the two Windows keys and the menu key; the left and
// right Shift, Ctrl and Alt.
bool IsModifierKey(std::uint16_t Key);
// The modifiers held, with the key unless it is a modifier itself.
std::uint32_t Make(std::uint16_t Key, TShiftState Shift);
// "Ctrl+", "Alt+", "Shift+" as held, then the key's name. Ok is false
// for a key that has no name.
QString Text(std::uint32_t Code, bool* Ok = nullptr);

} // namespace HotKeyCode
