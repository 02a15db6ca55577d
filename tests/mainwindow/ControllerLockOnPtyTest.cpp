// The controller lock end to end: the simulated controller over the paced
// pseudo-terminal, the lock button and the lock window under the user's
// clicks and keys, and the bytes the controller keeps.
#include "controls/TSpinner.h"
#include "foundation/CodePage1251.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TControllerLock.h"
#include "mainwindow/TLockDigest.h"
#include "pages/TWndPasswordLock.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TModalResult.h"
#include "platform/vcl/TPasteRefusingEdit.h"
#include "tests/mainwindow/GuiOnPtyFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SimController.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int Marker = 252;

class ControllerLockOnPty : public GuiOnPtyFixture {
protected:
    void SetUp() override
    {
        GuiOnPtyFixture::SetUp();
        if (HasFatalFailure())
            return;
        // A service reminder on and far from due: the lock may be set.
        Line.WithController([](SimController& Sim) {
            QByteArray settings = Sim.Memory().Page(8, 0);
            settings[120] = 1;
            settings[121] = 0x10;
            settings[122] = 0x10;
            settings[Marker] = 0;
            Sim.Memory().SetPage(8, 0, settings);
        });
        WndPasswordLock = new TWndPasswordLock(nullptr);
        Gui->resize(1024, 700);
        Gui->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
        Gui->MorvConnection1->SetPortName(PortPath);
        ASSERT_TRUE(Gui->MorvConnection1->Open());
        ASSERT_TRUE(LiveDataFlow());
        ASSERT_TRUE(WaitFor([&] { return Gui->Button10->Visible() && Gui->Button10->Enabled(); }));
    }
    void TearDown() override
    {
        GuiOnPtyFixture::TearDown();
        delete WndPasswordLock;
        WndPasswordLock = nullptr;
    }
    QByteArray Stored(int Address, int Count)
    {
        QByteArray bytes;
        Line.WithController([&](SimController& Sim) { bytes = Sim.Memory().Page(8, 0).mid(Address, Count); });
        return bytes;
    }
    std::vector<QByteArray> LockCodes()
    {
        std::vector<QByteArray> codes;
        Line.WithController([&](SimController& Sim) { codes = Sim.Memory().LockCodes; });
        return codes;
    }
    // The first three bytes of MD5 over the password's Windows-1251 bytes
    // and the salt as the password's byte sum scrambles it.
    static QByteArray Code(const QString& Password)
    {
        QByteArray bytes = CodePage1251::Encode(Password);
        std::uint8_t sum = 0;
        for (char c : bytes)
            sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(c));
        const auto salt = TLockDigest::Salt(sum);
        bytes.append(reinterpret_cast<const char*>(salt.data()), salt.size());
        return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).left(3);
    }
    enum class TPress { Click, TabAndEnter };
    // The user opens the lock window with the lock button, types the
    // password (twice while unlocked) and presses the window's button, with
    // a click or with Tab from the last field and Enter; Done says when the
    // controller has answered.
    void LockWindowPress(const QString& Password, const std::function<bool()>& Done, TPress How = TPress::Click)
    {
        ScriptedDialogs dialogs;
        dialogs.AnswerForm([&](TForm&) {
            TEdit* last = WndPasswordLock->Edit1;
            Type(WndPasswordLock->Edit1->LineEdit(), Password);
            if (WndPasswordLock->Edit2->isEnabled()) {
                last = WndPasswordLock->Edit2;
                Type(WndPasswordLock->Edit2->LineEdit(), Password);
            }
            QPushButton* button = WndPasswordLock->Button1->Button();
            if (How == TPress::Click) {
                QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
            } else {
                WndPasswordLock->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(WndPasswordLock));
                QTest::mouseClick(last->LineEdit(), Qt::LeftButton, {}, QPoint(4, 4));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                EXPECT_EQ(QApplication::focusWidget(), button);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
            EXPECT_TRUE(WaitFor(Done));
            return mrCancel;
        });
        QPushButton* lockButton = Gui->Button10->Button();
        QTest::mouseClick(lockButton, Qt::LeftButton, {}, lockButton->rect().center());
        EXPECT_EQ(dialogs.Forms(), std::vector<QString>{ QStringLiteral("WndPasswordLock") });
    }
    // Typed character by character, as a keyboard with any layout gives them.
    static void Type(QLineEdit* Field, const QString& Text)
    {
        for (const QChar c : Text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(Field, &press);
        }
    }
    bool ShownLocked() { return WndPasswordLock->Locked() && Gui->Lock()->Locked(); }
};

TEST_F(ControllerLockOnPty, OnlyTheSamePasswordUnlocks)
{
    const QString password = QStringLiteral("Пароль-7");
    LockWindowPress(password, [&] { return ShownLocked(); });
    EXPECT_EQ(Stored(Marker, 4), QByteArray(1, char(0xAA)) + Code(password));
    EXPECT_FALSE(Gui->cbxInfoCzasDoPrzegladu->Enabled());
    EXPECT_FALSE(Gui->edtInfoKMH->Enabled());
    EXPECT_EQ(Gui->Button10->ImageIndex(), 1);
    EXPECT_TRUE(Gui->Button10->Enabled());

    // Another password is sent and refused: still locked.
    LockWindowPress(QStringLiteral("wrong"), [&] { return LockCodes().size() == 1; });
    EXPECT_EQ(LockCodes().back(), Code(QStringLiteral("wrong")));
    EXPECT_EQ(Stored(Marker, 1), QByteArray(1, char(0xAA)));

    // An empty password while locked sends the salt's own digest.
    LockWindowPress(QString(), [&] { return LockCodes().size() == 2; });
    EXPECT_EQ(LockCodes().back(), Code(QString()));

    LockWindowPress(password, [&] { return !ShownLocked(); });
    EXPECT_EQ(Stored(Marker, 1), QByteArray(1, '\0'));
    EXPECT_TRUE(Gui->cbxInfoCzasDoPrzegladu->Enabled());
    EXPECT_TRUE(Gui->edtInfoKMH->Enabled());
    EXPECT_EQ(Gui->Button10->ImageIndex(), 0);
}

TEST_F(ControllerLockOnPty, EnterOnTheFocusedButtonLocks)
{
    const QString password = QStringLiteral("Пароль-7");
    LockWindowPress(
        password, [&] { return ShownLocked(); }, TPress::TabAndEnter);
    EXPECT_EQ(Stored(Marker, 4), QByteArray(1, char(0xAA)) + Code(password));
}

TEST_F(ControllerLockOnPty, AWriteTheControllerNeverConfirmedShowsNoLock)
{
    Line.WithController([](SimController& Sim) { Sim.Faults().Next(SimFaultScript::TFault::Vanish); });
    LockWindowPress(QStringLiteral("abc"), [&] { return Model().LinkResult() != 3; });
    EXPECT_FALSE(WndPasswordLock->Locked());
    EXPECT_FALSE(Gui->Lock()->Locked());
    EXPECT_EQ(Gui->Button10->ImageIndex(), 0);
    EXPECT_TRUE(Gui->cbxInfoCzasDoPrzegladu->Enabled());
}

TEST_F(ControllerLockOnPty, APasswordTheControllerCannotKeepIsRefused)
{
    ScriptedDialogs dialogs;
    dialogs.AnswerForm([&](TForm&) {
        // A character Windows-1251 lacks would be stored as '?'.
        Type(WndPasswordLock->Edit1->LineEdit(), QStringLiteral("ab€c✓"));
        Type(WndPasswordLock->Edit2->LineEdit(), QStringLiteral("ab€c✓"));
        QPushButton* button = WndPasswordLock->Button1->Button();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        return mrCancel;
    });
    QPushButton* lockButton = Gui->Button10->Button();
    QTest::mouseClick(lockButton, Qt::LeftButton, {}, lockButton->rect().center());
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text, Gui->LanguageModule()->GetMessageText(140));
    EXPECT_EQ(Stored(Marker, 1), QByteArray(1, '\0'));
}

} // namespace
