/*
 * Names a key code by ranges first (letters, digits, number pad, function keys), then by a table
 * searched from the top; a code found in neither gives an empty string.
 */
#include "platform/vcl/KeyNames.h"

#include "platform/vcl/VirtualKeys.h"

#include <array>
#include <utility>

namespace KeyNames {

namespace {

// The size is written out, so a new entry does not compile until the 18 is raised.
constexpr std::array<std::pair<std::uint16_t, const char*>, 18> Named = { {
    { VK_BACK, "Backspace" },
    { VK_TAB, "Tab" },
    { VK_RETURN, "Enter" },
    { VK_SHIFT, "Shift" },
    { VK_CONTROL, "Ctrl" },
    { VK_MENU, "Alt" },
    { VK_ESCAPE, "Esc" },
    { VK_SPACE, "Space" },
    { VK_PRIOR, "Page Up" },
    { VK_NEXT, "Page Down" },
    { VK_END, "End" },
    { VK_HOME, "Home" },
    { VK_LEFT, "Left" },
    { VK_UP, "Up" },
    { VK_RIGHT, "Right" },
    { VK_DOWN, "Down" },
    { VK_INSERT, "Insert" },
    { VK_DELETE, "Delete" },
} };
constexpr int FunctionKeys = 24;

} // namespace

QString Of(std::uint16_t Key)
{
    // These codes equal their ASCII characters, so 0x41 is its own name, A.
    if ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9'))
        return QString(QChar(Key));
    if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD0 + 9)
        return QStringLiteral("Num %1").arg(Key - VK_NUMPAD0);
    // The last code accepted is VK_F1 + 23, named F24.
    if (Key >= VK_F1 && Key < VK_F1 + FunctionKeys)
        return QStringLiteral("F%1").arg(Key - VK_F1 + 1);
    for (const auto& [code, name] : Named)
        if (code == Key)
            return QString::fromLatin1(name);
    return QString();
}

} // namespace KeyNames
