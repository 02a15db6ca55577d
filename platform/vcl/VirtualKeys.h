#pragma once
#include <cstdint>

// Key codes as the program's key handlers and stored hot keys know them.
// Letters and digits are their upper-case characters ('A', '0').
constexpr std::uint16_t VK_BACK = 0x08;
constexpr std::uint16_t VK_TAB = 0x09;
constexpr std::uint16_t VK_RETURN = 0x0D;
constexpr std::uint16_t VK_SHIFT = 0x10;
constexpr std::uint16_t VK_CONTROL = 0x11;
constexpr std::uint16_t VK_MENU = 0x12;
constexpr std::uint16_t VK_ESCAPE = 0x1B;
constexpr std::uint16_t VK_SPACE = 0x20;
constexpr std::uint16_t VK_PRIOR = 0x21;
constexpr std::uint16_t VK_NEXT = 0x22;
constexpr std::uint16_t VK_END = 0x23;
constexpr std::uint16_t VK_HOME = 0x24;
constexpr std::uint16_t VK_LEFT = 0x25;
constexpr std::uint16_t VK_UP = 0x26;
constexpr std::uint16_t VK_RIGHT = 0x27;
constexpr std::uint16_t VK_DOWN = 0x28;
constexpr std::uint16_t VK_INSERT = 0x2D;
constexpr std::uint16_t VK_DELETE = 0x2E;
constexpr std::uint16_t VK_NUMPAD0 = 0x60;
constexpr std::uint16_t VK_F1 = 0x70;
constexpr std::uint16_t VK_F12 = 0x7B;

class QKeyEvent;

namespace VirtualKeys {

// The key code of a pressed or released key; 0 for a key that has none.
// Letters and digits are named by the key, not by the character the
// keyboard layout gives it, so Ctrl+S and a hot key on "A" or Shift+1 work
// with a Cyrillic layout as with a Latin one; keypad digits have codes of
// their own.
std::uint16_t FromKeyEvent(const QKeyEvent& Key);

} // namespace VirtualKeys
