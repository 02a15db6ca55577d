// The text the program sets in an edit: setting the text the edit shows
// again still leaves the edit as a new text would, whatever the user did in
// it before.
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TForm.h"

#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The edit under test and a second one, which is there to take the focus away from it.
struct Scene {
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TEdit* edit = new TEdit(nullptr);
    TEdit* other = new TEdit(nullptr);

    Scene()
    {
        form->resize(300, 100);
        for (TEdit* e : { edit, other }) {
            e->SetParent(form.get());
            e->SetBounds(10, e == edit ? 10 : 50, 200, 24);
        }
        form->Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        edit->SetText(QStringLiteral("42.5"));
    }

    // Clicks the Qt line edit inside the control, near its left end and halfway down its height of
    // 24, which also gives it the focus.
    void Click(TEdit* Target) const { QTest::mouseClick(Target->LineEdit(), Qt::LeftButton, {}, QPoint(5, 12)); }
};

TEST(TEditText, TheSameTextSetAgainLeavesTheEditAsANewTextWould)
{
    struct Case {
        const char* name;
        std::function<void(const Scene&)> user;
        // Whether a click on the other edit follows the user's steps, so the text is set with the
        // focus gone or still there.
        bool focusLeaves;
    };
    const Case cases[] = {
        { "typed over with the same text",
            [](const Scene& s) {
                s.Click(s.edit);
                // Selects everything, so the typing replaces it: the text ends up the same, but
                // the line edit now counts as modified and has steps to undo.
                QTest::keyClick(s.edit->LineEdit(), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(s.edit->LineEdit(), QStringLiteral("42.5"));
            },
            true },
        { "cursor moved to the start",
            [](const Scene& s) {
                s.Click(s.edit);
                QTest::keyClick(s.edit->LineEdit(), Qt::Key_Home);
            },
            true },
        { "part selected, still focused",
            [](const Scene& s) {
                s.Click(s.edit);
                QTest::keyClick(s.edit->LineEdit(), Qt::Key_Home);
                QTest::keyClick(s.edit->LineEdit(), Qt::Key_Right, Qt::ShiftModifier);
            },
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        c.user(scene);
        if (c.focusLeaves)
            scene.Click(scene.other);
        // Equal to the text already shown, so a setter that skipped equal texts would leave the
        // user's selection, cursor and undo steps for the checks below to find.
        scene.edit->SetText(QStringLiteral("42.5"));
        const QLineEdit* line = scene.edit->LineEdit();
        EXPECT_EQ(scene.edit->Text(), QStringLiteral("42.5"));
        EXPECT_FALSE(scene.edit->Modified());
        EXPECT_FALSE(line->hasSelectedText());
        // The end of "42.5", which is four characters long.
        EXPECT_EQ(line->cursorPosition(), 4);
        EXPECT_FALSE(line->isUndoAvailable());
    }
}

} // namespace
