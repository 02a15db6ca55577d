/*
 * Checks how VirtualKeys::FromKeyEvent turns a Qt key event into a virtual key code. Each row of a
 * table becomes one test, which sends the same key as a press and as a release and expects the
 * same code for both.
 */
#include "platform/vcl/VirtualKeys.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

struct KeyCase {
    const char* Name;
    int QtKey;
    Qt::KeyboardModifiers Modifiers;
    quint32 ScanCode; // as XKB numbers the key; 0 when the event came without one
    std::uint16_t Expected;
};

// These number places on the keyboard, not letters: ScanA is the same key whichever layout is
// active.
constexpr quint32 ScanA = 38;
constexpr quint32 ScanQ = 24;
constexpr quint32 ScanC = 54;
constexpr quint32 Scan1 = 10;
constexpr quint32 Scan0 = 19;
constexpr quint32 ScanKeypad5 = 84;
constexpr quint32 ScanKeypad7 = 79;
constexpr quint32 ScanPeriod = 60;
// For a Cyrillic letter Qt's key value is the code point of the capital.
constexpr int CyrillicEf = 0x0424;
constexpr int CyrillicEs = 0x0421;
constexpr int CyrillicYu = 0x042E;

// A Cyrillic letter is named by its place, so CyrillicEf on ScanA gives 'A'. A Latin letter keeps
// its own name, so Key_A on ScanQ gives 'A', not 'Q'. An expected 0 means that no key is named.
const KeyCase Cases[] = {
    { "letter, Latin layout", Qt::Key_A, Qt::NoModifier, ScanA, 'A' },
    { "letter, Cyrillic layout", CyrillicEf, Qt::NoModifier, ScanA, 'A' },
    { "Ctrl+letter, Cyrillic layout", CyrillicEs, Qt::ControlModifier, ScanC, 'C' },
    { "letter where a Latin layout moves it", Qt::Key_A, Qt::NoModifier, ScanQ, 'A' },
    { "letter without a scan code", Qt::Key_S, Qt::NoModifier, 0, 'S' },
    { "Shift+1", Qt::Key_Exclam, Qt::ShiftModifier, Scan1, '1' },
    { "Shift+0", Qt::Key_ParenRight, Qt::ShiftModifier, Scan0, '0' },
    { "digit without a scan code", Qt::Key_7, Qt::NoModifier, 0, '7' },
    { "F1", Qt::Key_F1, Qt::NoModifier, 67, VK_F1 },
    { "F11", Qt::Key_F11, Qt::NoModifier, 95, VK_F1 + 10 },
    { "Alt+F9", Qt::Key_F9, Qt::AltModifier, 75, VK_F1 + 8 },
    { "keypad 5", Qt::Key_5, Qt::KeypadModifier, ScanKeypad5, VK_NUMPAD0 + 5 },
    { "keypad 0 without a scan code", Qt::Key_0, Qt::KeypadModifier, 0, VK_NUMPAD0 },
    { "keypad 7 with Num Lock off", Qt::Key_Home, Qt::KeypadModifier, ScanKeypad7, VK_HOME },
    { "arrow", Qt::Key_Right, Qt::AltModifier, 114, VK_RIGHT },
    { "punctuation with a Cyrillic letter on it", CyrillicYu, Qt::NoModifier, ScanPeriod, 0 },
    { "punctuation without a scan code", Qt::Key_Exclam, Qt::ShiftModifier, 0, 0 },
};

class VirtualKeysTest : public testing::TestWithParam<KeyCase> {};

TEST_P(VirtualKeysTest, PressAndReleaseNameTheKey)
{
    const KeyCase& c = GetParam();
    for (const QEvent::Type type : { QEvent::KeyPress, QEvent::KeyRelease }) {
        // The native virtual key and native modifiers stay 0, so the result rests on the other
        // values.
        const QKeyEvent event(type, c.QtKey, c.Modifiers, c.ScanCode, 0, 0);
        EXPECT_EQ(VirtualKeys::FromKeyEvent(event), c.Expected) << c.Name;
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, VirtualKeysTest, testing::ValuesIn(Cases));

} // namespace
