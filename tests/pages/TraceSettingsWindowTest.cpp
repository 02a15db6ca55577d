// The trace settings window under the user's clicks: the visibility box and
// the colour square answer a click where the user makes it, though the row's
// engraved line is drawn over them.
#include "pages/TFrmUstawieniaWykresu.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TCustomPanel.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/WindowMouse.h"

#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct TChange {
    int Kind;
    int Value;
    bool operator==(const TChange&) const = default;
};

// What the window reports, as (kind, value).
struct TChanges {
    std::vector<TChange> Seen;
    void Change(int Kind, int, int Value) { Seen.push_back({ Kind, Value }); }
};

TEST(TraceSettingsWindow, TheVisibleBoxAndTheColourSquareAnswerAClick)
{
    ScriptedDialogs dialogs;
    dialogs.AnswerColour(0x00C000);
    TFrmUstawieniaWykresu window(nullptr);
    TChanges changes;
    window.OnSettingChange = TFrmUstawieniaWykresu::TSettingChangeEvent(&changes, &TChanges::Change);
    window.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    WindowMouse::Click(window.CheckBox1, window.CheckBox1->rect().center());
    EXPECT_TRUE(window.CheckBox1->Checked());
    WindowMouse::Click(window.pnlKolor, window.pnlKolor->rect().center());
    EXPECT_EQ(dialogs.ColourRequests().size(), 1u) << "the colour dialog opens";
    EXPECT_EQ(window.pnlKolor->Color(), 0x00C000);
    EXPECT_EQ(changes.Seen, (std::vector<TChange>{ { 4, 1 }, { 3, 0x00C000 } }));
}

} // namespace
