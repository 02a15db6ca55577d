#pragma once
#include "platform/vcl/HotKeyCode.h"
#include "platform/vcl/TShiftState.h"

#include <bitset>
#include <cstdint>

// The keys held down in the main window and the hot-key code of a key press:
// (modifiers << 16) | key code, modifiers bit 0 Shift, bit 1 Ctrl, bit 2
// Alt. A modifier key itself gives key part 0.
class THotKeys {
public:
    static constexpr std::uint32_t ShiftBit = HotKeyCode::ShiftBit;
    static constexpr std::uint32_t CtrlBit = HotKeyCode::CtrlBit;
    static constexpr std::uint32_t AltBit = HotKeyCode::AltBit;

    // Records the key as held; false when it already was (auto-repeat).
    bool Press(std::uint16_t Key);
    void Release(std::uint16_t Key);
    // The window lost activation: whatever was held no longer counts.
    void Clear() { FHeld.reset(); }
    bool Held(std::uint16_t Key) const { return FHeld.test(Key % 256); }

    static std::uint32_t Code(std::uint16_t Key, TShiftState Shift) { return HotKeyCode::Make(Key, Shift); }

private:
    std::bitset<256> FHeld;
};
