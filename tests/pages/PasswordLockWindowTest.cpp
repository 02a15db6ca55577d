// The controller-lock window under the user's keys and clicks: what it asks
// for in each state, when its button may be pressed, and that the repeat
// field takes only typed text.
#include "pages/TWndPasswordLock.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TPasteRefusingEdit.h"
#include <QPushButton>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Types into the lock window's password and repeat fields, switches its locked state and checks
// which labels, pictures, fields and captions result. While unlocked, the button depends on both
// the length of the password and the match of its repeat; while locked, neither rule applies. Each
// test gets a freshly shown window, but the cases inside a test share it, so text and state carry
// over from one case to the next. Type therefore empties a field before it fills it.
class PasswordLockWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        Window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    }
    // Replaces what a field holds by typing.
    static void Type(TEdit* Edit, const QString& Text)
    {
        Edit->LineEdit()->setFocus();
        Edit->LineEdit()->selectAll();
        // Needed for an empty Text, where keyClicks sends nothing: the case locked with nothing
        // typed would otherwise keep the Abc of the case before it.
        QTest::keyClick(Edit->LineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(Edit->LineEdit(), Text);
    }

    TWndPasswordLock Window{ nullptr };
};

TEST_F(PasswordLockWindow, TheButtonWaitsForALongEnoughRepeatedPasswordWhileUnlocked)
{
    struct Case {
        const char* what;
        bool locked;
        const char* password;
        const char* repeat;
        bool tooShort;
        bool mismatch;
        bool enabled;
    };
    // The shortest accepted password has three characters. With ab in both fields only the length
    // label shows; with abc against abD only the mismatch label does. The locked rows expect
    // neither label and an enabled button, even for a single character.
    const Case cases[] = {
        { "two characters repeated", false, "ab", "ab", true, false, false },
        { "three, the repeat's last differs", false, "abc", "abD", false, true, false },
        { "three repeated", false, "abc", "abc", false, false, true },
        { "case counts", false, "Abc", "abc", false, true, false },
        { "locked with nothing typed", true, "", "", false, false, true },
        { "locked with a short password", true, "a", "", false, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The state is set before typing because changing it can empty or disable the fields.
        Window.SetLockedState(c.locked);
        Type(Window.Edit1, QString::fromLatin1(c.password));
        if (!c.locked)
            Type(Window.Edit2, QString::fromLatin1(c.repeat));
        EXPECT_EQ(Window.Label7->Visible(), c.tooShort);
        EXPECT_EQ(Window.Label4->Visible(), c.mismatch);
        EXPECT_EQ(Window.Button1->Enabled(), c.enabled);
    }
}

TEST_F(PasswordLockWindow, EachStateShowsItsPictureCaptionAndFields)
{
    // Both fields are filled first, so the checks below can tell the one that locking empties from
    // the one it keeps.
    Type(Window.Edit1, QStringLiteral("secret"));
    Type(Window.Edit2, QStringLiteral("secret"));
    Window.SetLockedState(true);
    EXPECT_TRUE(Window.Image2->Visible());
    EXPECT_FALSE(Window.Image1->Visible());
    EXPECT_TRUE(Window.Label6->Visible());
    EXPECT_FALSE(Window.Label5->Visible());
    EXPECT_FALSE(Window.Edit2->isEnabled());
    EXPECT_TRUE(Window.Edit2->Text().isEmpty());
    EXPECT_EQ(Window.Edit1->Text(), QStringLiteral("secret")) << "kept for the unlocking";
    EXPECT_EQ(Window.Button1->Button()->text(), QStringLiteral("Отблокировать!"));

    // Unlocked again the password goes and is too short.
    Window.SetLockedState(false);
    EXPECT_TRUE(Window.Edit1->Text().isEmpty());
    EXPECT_TRUE(Window.Label7->Visible());
    EXPECT_TRUE(Window.Edit2->isEnabled());
    EXPECT_TRUE(Window.Image1->Visible());
    EXPECT_EQ(Window.Button1->Button()->text(), QStringLiteral("Заблокировать!"));

    // Translated captions follow the state; other indexes change nothing.
    Window.SetButtonCaption(0, QStringLiteral("Lock"));
    Window.SetButtonCaption(2, QStringLiteral("Never"));
    // The window is unlocked at this point, so caption 0 must appear at once, and the call with
    // index 2 must not have replaced it.
    EXPECT_EQ(Window.Button1->Button()->text(), QStringLiteral("Lock"));
}

TEST_F(PasswordLockWindow, TheRepeatFieldTakesOnlyTypedText)
{
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    QLineEdit* repeat = Window.Edit2->LineEdit();
    repeat->setFocus();
    QTest::keyClick(repeat, Qt::Key_V, Qt::ControlModifier);
    // Shift+Insert is the second common paste shortcut, so blocking Ctrl+V alone would not pass.
    // The menu and drop checks below cover the ways to insert text with the mouse.
    QTest::keyClick(repeat, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_TRUE(Window.Edit2->Text().isEmpty());
    EXPECT_EQ(repeat->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_FALSE(repeat->acceptDrops());
    QTest::keyClicks(repeat, QStringLiteral("typed"));
    EXPECT_EQ(Window.Edit2->Text(), QStringLiteral("typed"));

    // The password field takes a paste.
    QLineEdit* password = Window.Edit1->LineEdit();
    password->setFocus();
    QTest::keyClick(password, Qt::Key_V, Qt::ControlModifier);
    // This also proves that the clipboard held text and that the simulated shortcut works; without
    // it, the empty repeat field above could have had another cause.
    EXPECT_EQ(Window.Edit1->Text(), QStringLiteral("pasted"));
}

TEST_F(PasswordLockWindow, HideShowsThePasswordsAndKeysMoveOrClose)
{
    QCheckBox* hide = Window.CheckBox1->CheckBox();
    ASSERT_TRUE(hide->isChecked());
    // The point lies near the left edge, on the box itself, because the middle of a wide check box
    // may be beyond its caption, where a click does nothing.
    QTest::mouseClick(hide, Qt::LeftButton, {}, QPoint(6, hide->height() / 2));
    EXPECT_EQ(Window.Edit1->LineEdit()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(Window.Edit2->LineEdit()->echoMode(), QLineEdit::Normal);
    QTest::mouseClick(hide, Qt::LeftButton, {}, QPoint(6, hide->height() / 2));
    EXPECT_EQ(Window.Edit2->LineEdit()->echoMode(), QLineEdit::Password);

    // Enter in the password field moves to the repeat field.
    Window.Edit1->LineEdit()->setFocus();
    QTest::keyClick(Window.Edit1->LineEdit(), Qt::Key_Return);
    EXPECT_TRUE(Window.Edit2->Focused());
    // Return must only move the focus; it may not act as a confirmation that closes the window.
    EXPECT_TRUE(Window.isVisible());

    // Escape closes from a field, the check box and the button (pressable
    // while locked).
    Window.SetLockedState(true);
    // The casts give the list one element type, since the three widgets are of different classes.
    for (QWidget* where : { static_cast<QWidget*>(Window.Edit1->LineEdit()), static_cast<QWidget*>(hide),
             static_cast<QWidget*>(Window.Button1->Button()) }) {
        // The Escape of the previous round closed the window, and a hidden one would pass the
        // check below without reacting to the key.
        Window.show();
        where->setFocus();
        QTest::keyClick(where, Qt::Key_Escape);
        EXPECT_FALSE(Window.isVisible()) << where->metaObject()->className();
    }
}

} // namespace
