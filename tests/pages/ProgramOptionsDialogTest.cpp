// The options dialog's hot-key fields under the user's keys: what a field
// captures, what it never stores, and a key another page already has.
#include "pages/TFrmUstawieniaProgramu.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/THotKeyEdit.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TModalResult.h"
#include "platform/vcl/VirtualKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Sends key and mouse events to the rows of the options dialog and checks the stored code, the
// text shown and the number of change reports. A code is a Windows virtual key combined with the
// modifier bits defined here. Capture starts the capturing of a key by focusing and clicking a
// row's field; the following key event then stores a combination, is ignored or ends the capture.
// The fixture counts calls of OnOptionChange, so tests can also prove that nothing was reported.
// Other tests cover clearing a row, a key already taken by another row, and leaving the dialog.
constexpr std::uint32_t Ctrl = 0x20000, Shift = 0x10000, Alt = 0x40000;

class ProgramOptionsDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dialog.OnOptionChange = [this] { ++Changes; };
        Dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Dialog));
    }
    QLineEdit* Field(int Row) const { return Dialog.Row(Row).Edit->LineEdit(); }
    QString Shown(int Row) const { return Dialog.Row(Row).Edit->Text(); }
    // A failed assertion here returns only from this helper and not from the calling test, which
    // goes on with the failure recorded.
    void Capture(int Row)
    {
        Field(Row)->setFocus();
        QTest::mouseClick(Field(Row), Qt::LeftButton, {}, QPoint(4, 4));
        ASSERT_TRUE(Dialog.Capturing());
    }

    TFrmUstawieniaProgramu Dialog{ nullptr };
    int Changes = 0;
};

TEST_F(ProgramOptionsDialog, ACapturedCombinationIsStoredAndShown)
{
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::uint32_t code;
        const char* text;
    };
    // Codes are built by combining bits: Ctrl+F5 is 0x20000 | 0x74 = 0x20074, and Ctrl+Shift+M is
    // 0x30000 | 0x4D = 0x3004D. The keypad 5 has a code apart from the digit row, hence its
    // different text.
    const Case cases[] = {
        { "Ctrl+F5", Qt::Key_F5, Qt::ControlModifier, Ctrl | 0x74, "Ctrl+F5" },
        { "Alt+F10", Qt::Key_F10, Qt::AltModifier, Alt | 0x79, "Alt+F10" },
        { "Ctrl+Shift+M", Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier, Ctrl | Shift | 'M', "Ctrl+Shift+M" },
        { "F10 alone", Qt::Key_F10, Qt::NoModifier, 0x79, "F10" },
        { "a keypad digit", Qt::Key_5, Qt::KeypadModifier, VK_NUMPAD0 + 5, "Num 5" },
    };
    // All cases use row 1, so each capture must also replace the combination stored by the one
    // before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Capture(1);
        QTest::keyPress(Field(1), c.key, c.modifiers);
        QTest::keyRelease(Field(1), c.key, c.modifiers);
        EXPECT_FALSE(Dialog.Capturing());
        EXPECT_EQ(Dialog.Row(1).Code, c.code);
        EXPECT_EQ(Shown(1), QString::fromLatin1(c.text));
    }
    // One report for each of the five cases: a press and its release together count once.
    EXPECT_EQ(Changes, 5);
}

TEST_F(ProgramOptionsDialog, AKeyIsCapturedByItsPlaceWhateverTheLayoutGives)
{
    // What X11 reports under a Cyrillic layout and for Shift on the digit
    // row: the character of the layout, the key's place in the scan code.
    struct Case {
        const char* what;
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        quint32 scanCode;
        QString text;
        std::uint32_t code;
    };
    const Case cases[] = {
        { "Ctrl+A under ru", 0x0424, Qt::ControlModifier, 38, QStringLiteral("ф"), Ctrl | 'A' },
        { "Shift+1", Qt::Key_Exclam, Qt::ShiftModifier, 10, QStringLiteral("!"), Shift | '1' },
        { "Alt+Z under ua", 0x042F, Qt::AltModifier, 52, QStringLiteral("я"), Alt | 'Z' },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Capture(7);
        for (const QEvent::Type type : { QEvent::KeyPress, QEvent::KeyRelease }) {
            // Built by hand because QTest's key functions take no scan code. The native virtual
            // key and modifiers stay 0, so the scan code is the only hint of the key's place: 38
            // has to give the code of A although the event's key and text are Cyrillic.
            QKeyEvent key(type, c.qtKey, c.modifiers, c.scanCode, 0, 0, c.text);
            QApplication::sendEvent(Field(7), &key);
        }
        EXPECT_EQ(Dialog.Row(7).Code, c.code);
    }
}

TEST_F(ProgramOptionsDialog, ModifiersAloneAndNavigationKeysAreNeverStored)
{
    // Gives the row a known combination to fall back on. Setting it from code is not reported, as
    // the zero count at the end confirms.
    Dialog.SetHotKey(2, Ctrl | 'A');
    Capture(2);
    QTest::keyPress(Field(2), Qt::Key_Control);
    EXPECT_EQ(Shown(2), QStringLiteral("Ctrl+"));
    QTest::keyPress(Field(2), Qt::Key_Shift, Qt::ControlModifier);
    EXPECT_EQ(Shown(2), QStringLiteral("Ctrl+Shift+"));
    // The modifiers passed with a release still include the key being released, as Qt's own events
    // may report it under X11.
    QTest::keyRelease(Field(2), Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyRelease(Field(2), Qt::Key_Control, Qt::ControlModifier);
    // Letting go of all the modifiers does not end the capture; the field goes on waiting for a
    // main key.
    EXPECT_TRUE(Dialog.Capturing());
    for (Qt::Key key : { Qt::Key_Space, Qt::Key_Return, Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down }) {
        QTest::keyClick(Field(2), key);
        EXPECT_EQ(Dialog.Row(2).Code, Ctrl | 'A') << key;
    }
    // Escape while capturing shows the stored key again.
    QTest::keyClick(Field(2), Qt::Key_Escape);
    EXPECT_FALSE(Dialog.Capturing());
    EXPECT_EQ(Shown(2), QStringLiteral("Ctrl+A"));
    // The same key closes the dialog when no capture is running, so here the field must use it up.
    EXPECT_TRUE(Dialog.isVisible());
    // Leaving a field while capturing does the same.
    Capture(2);
    // Shift is left unreleased on purpose: the focus then moves away in the middle of a
    // combination.
    QTest::keyPress(Field(2), Qt::Key_Shift);
    Field(3)->setFocus();
    EXPECT_FALSE(Dialog.Capturing());
    EXPECT_EQ(Shown(2), QStringLiteral("Ctrl+A"));
    EXPECT_EQ(Changes, 0);
}

TEST_F(ProgramOptionsDialog, DeleteAndTheClearButtonEmptyARow)
{
    Dialog.SetHotKey(4, Ctrl | 'B');
    Dialog.SetHotKey(5, Ctrl | 'C');
    Field(4)->setFocus();
    QTest::keyClick(Field(4), Qt::Key_Delete);
    EXPECT_EQ(Dialog.Row(4).Code, 0u);
    EXPECT_TRUE(Shown(4).isEmpty());
    QPushButton* clear = Dialog.Row(5).Clear->Button();
    QTest::mouseClick(clear, Qt::LeftButton, {}, clear->rect().center());
    EXPECT_EQ(Dialog.Row(5).Code, 0u);
    // One report for each emptied row; the two SetHotKey calls add none.
    EXPECT_EQ(Changes, 2);
    // A key typed on a field that is not capturing is taken at once.
    Field(6)->setFocus();
    QTest::keyClick(Field(6), Qt::Key_F7);
    EXPECT_EQ(Dialog.Row(6).Code, 0x76u);
}

TEST_F(ProgramOptionsDialog, AKeyAnotherRowHasMovesOnlyWhenTheUserAgrees)
{
    Dialog.SetHotKey(0, Ctrl | 0x74);
    std::vector<std::pair<QString, QString>> asked;
    // Refusal has to come first: it leaves the key with row 0, so the second round meets the same
    // conflict. After consent row 0 is empty and no question would arise.
    for (const bool agree : { false, true }) {
        // The handler refers to the loop's own variable, so it is set anew in each round.
        Dialog.OnHotKeyConflict = [&](const QString& Key, const QString& Function) {
            asked.emplace_back(Key, Function);
            return agree;
        };
        Capture(3);
        QTest::keyClick(Field(3), Qt::Key_F5, Qt::ControlModifier);
        EXPECT_EQ(Dialog.Row(0).Code, agree ? 0u : Ctrl | 0x74) << agree;
        EXPECT_EQ(Dialog.Row(3).Code, agree ? Ctrl | 0x74 : 0u) << agree;
    }
    // Stops the test before the elements are read if the question was not asked exactly twice.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].first, QStringLiteral("Ctrl+F5"));
    // The question names the function that holds the key now, not the one about to receive it.
    EXPECT_EQ(asked[0].second, Dialog.Row(0).Name->Caption());
}

TEST_F(ProgramOptionsDialog, EscapeWhileIdleCancelsAndThePanelBoxGovernsTheIndicator)
{
    QCheckBox* panel = Dialog.CheckBox3->CheckBox();
    // The starting state matters: the first click must enable CheckBox2 and the second disable it
    // again, each reported as a change.
    ASSERT_FALSE(Dialog.CheckBox2->isEnabled());
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(6, panel->height() / 2));
    EXPECT_TRUE(Dialog.CheckBox2->isEnabled());
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(6, panel->height() / 2));
    EXPECT_FALSE(Dialog.CheckBox2->isEnabled());
    EXPECT_EQ(Changes, 2);

    // Focus alone starts no capture, so the Escape that follows reaches the dialog and cancels it.
    Field(1)->setFocus();
    QTest::keyClick(Field(1), Qt::Key_Escape);
    EXPECT_FALSE(Dialog.isVisible());
    EXPECT_EQ(Dialog.ModalResult(), mrCancel);
}

} // namespace
