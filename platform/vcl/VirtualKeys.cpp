#include "platform/vcl/VirtualKeys.h"

#include <QKeyEvent>
#include <Qt>
#include <array>
#include <string_view>
#include <utility>

namespace VirtualKeys {

namespace {

constexpr std::array<std::pair<int, std::uint16_t>, 20> NamedKeys = { {
    { Qt::Key_Backspace, VK_BACK },
    { Qt::Key_Tab, VK_TAB },
    { Qt::Key_Backtab, VK_TAB },
    { Qt::Key_Return, VK_RETURN },
    { Qt::Key_Enter, VK_RETURN },
    { Qt::Key_Shift, VK_SHIFT },
    { Qt::Key_Control, VK_CONTROL },
    { Qt::Key_Alt, VK_MENU },
    { Qt::Key_Escape, VK_ESCAPE },
    { Qt::Key_Space, VK_SPACE },
    { Qt::Key_PageUp, VK_PRIOR },
    { Qt::Key_PageDown, VK_NEXT },
    { Qt::Key_End, VK_END },
    { Qt::Key_Home, VK_HOME },
    { Qt::Key_Insert, VK_INSERT },
    { Qt::Key_Delete, VK_DELETE },
    { Qt::Key_Left, VK_LEFT },
    { Qt::Key_Up, VK_UP },
    { Qt::Key_Right, VK_RIGHT },
    { Qt::Key_Down, VK_DOWN },
} };

// The digit row and the three letter rows of a keyboard as XKB numbers its
// keys (the same on X11 and Wayland): the first key's code and the keys'
// codes on the US layout, which every Cyrillic layout keeps for its keys.
constexpr std::array<std::pair<quint32, std::string_view>, 4> PhysicalRows = { {
    { 10, "1234567890" },
    { 24, "QWERTYUIOP" },
    { 38, "ASDFGHJKL" },
    { 52, "ZXCVBNM" },
} };

bool IsLetter(int QtKey)
{
    return QtKey >= Qt::Key_A && QtKey <= Qt::Key_Z;
}

bool IsDigit(int QtKey)
{
    return QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9;
}

// Keys whose meaning no layout changes.
std::uint16_t FromNamedKey(int QtKey, Qt::KeyboardModifiers Modifiers)
{
    if (IsDigit(QtKey) && Modifiers.testFlag(Qt::KeypadModifier))
        return static_cast<std::uint16_t>(VK_NUMPAD0 + (QtKey - Qt::Key_0));
    if (QtKey >= Qt::Key_F1 && QtKey <= Qt::Key_F24)
        return static_cast<std::uint16_t>(VK_F1 + (QtKey - Qt::Key_F1));
    for (const auto& [qt, vk] : NamedKeys)
        if (qt == QtKey)
            return vk;
    return 0;
}

std::uint16_t FromPhysicalKey(quint32 ScanCode)
{
    for (const auto& [first, keys] : PhysicalRows)
        if (ScanCode >= first && ScanCode < first + keys.size())
            return static_cast<std::uint8_t>(keys[ScanCode - first]);
    return 0;
}

} // namespace

std::uint16_t FromKeyEvent(const QKeyEvent& Key)
{
    const int key = Key.key();
    if (const std::uint16_t named = FromNamedKey(key, Key.modifiers()))
        return named;
    // A Latin layout names its letters itself; a Cyrillic one, and Shift on
    // the digit row, leave the key's place on the keyboard to name it.
    if (IsLetter(key))
        return static_cast<std::uint16_t>(key);
    if (const std::uint16_t physical = FromPhysicalKey(Key.nativeScanCode()))
        return physical;
    if (IsDigit(key))
        return static_cast<std::uint16_t>(key);
    return 0;
}

} // namespace VirtualKeys
