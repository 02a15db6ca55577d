// The controller lock end to end: the simulated controller over the paced
// pseudo-terminal, the lock button and the lock window under the user's
// clicks and keys, and the bytes the controller keeps.
#include "controls/TSpinner.h"
#include "foundation/CodePage1251.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TControllerLock.h"
#include "mainwindow/TLockDigest.h"
#include "mainwindow/TPortMenu.h"
#include "pages/TWndPasswordLock.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TModalResult.h"
#include "platform/vcl/TPasteRefusingEdit.h"
#include "platform/vcl/TSpeedButton.h"
#include "tests/mainwindow/GuiOnPtyFixture.h"
#include "tests/support/MenuClicks.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SimController.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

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
        Line.WithController([&](SimController& Sim) {
            QByteArray settings = Sim.Memory().Page(8, 0);
            settings[120] = 1;
            settings[121] = 0x10;
            settings[122] = 0x10;
            settings.replace(Marker, 4, InitialLock());
            Sim.Memory().SetPage(8, 0, settings);
        });
        WndPasswordLock = new TWndPasswordLock(nullptr);
        Gui->resize(1024, 700);
        Gui->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
        // Connected from the connection menu, as the user does.
        TMenuItem* port = OfferThePtyPort();
        ASSERT_NE(port, nullptr);
        MenuClicks::Click(port);
        ASSERT_TRUE(LiveDataFlow());
        ASSERT_TRUE(WaitFor([&] { return Gui->Button10->Visible() && Gui->Button10->Enabled(); }));
    }
    // The lock bytes 252..255 the controller keeps when the test starts.
    virtual QByteArray InitialLock() const { return QByteArray(4, '\0'); }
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
    ScriptedDialogs told;
    Line.WithController([](SimController& Sim) { Sim.Faults().Next(SimFaultScript::TFault::Vanish); });
    LockWindowPress(QStringLiteral("abc"), [&] { return Model().LinkResult() != 3; });
    EXPECT_FALSE(WndPasswordLock->Locked());
    EXPECT_FALSE(Gui->Lock()->Locked());
    EXPECT_EQ(Gui->Button10->ImageIndex(), 0);
    EXPECT_TRUE(Gui->cbxInfoCzasDoPrzegladu->Enabled());
    // Nor does the model keep the marker and the code it never delivered.
    const auto image = Model().Settings.begin() + Marker;
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&*image), 4), QByteArray(4, '\0'));
    // And the user hears that the lock may not have reached it.
    const QString lock = QStringLiteral("«%1»").arg(WndPasswordLock->Caption());
    EXPECT_TRUE(WaitFor([&] {
        return std::any_of(told.Messages().begin(), told.Messages().end(),
            [&](const ScriptedDialogs::Asked& Asked) { return Asked.text.contains(lock); });
    }));
}

// A controller the installer locked earlier: every way to the reminder stays
// closed, also after the user disconnects and connects again, until the
// password typed into the lock window opens it.
class LockedControllerOnPty : public ControllerLockOnPty {
protected:
    static QString Password() { return QStringLiteral("Пароль-7"); }
    QByteArray InitialLock() const override { return QByteArray(1, char(0xAA)) + Code(Password()); }
    std::vector<QWidget*> ReminderControls() const
    {
        return { Gui->spdbtnUstawieniePrzegladu, Gui->edtInfoCzasDoPrzegladu, Gui->cbxInfoCzasDoPrzegladu,
            Gui->pnlInfoCzasDoPrzegladu, Gui->edtInfoKMH };
    }
    // The user picks another service distance in the list and steps the
    // average speed up: a click, then the keys go where the click put the
    // focus (nowhere new when the control refuses the click).
    void TryToChangeTheReminder()
    {
        const std::pair<QWidget*, Qt::Key> tries[]
            = { { Gui->cbxInfoCzasDoPrzegladu->ComboBox(), Qt::Key_Down }, { Gui->edtInfoKMH, Qt::Key_Up } };
        for (const auto& [control, key] : tries) {
            Reveal(control);
            QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
            QWidget* focus = QApplication::focusWidget();
            if (focus == nullptr
                || (focus != control && !control->isAncestorOf(focus) && !QApplication::activePopupWidget()))
                continue;
            QTest::keyClick(focus, key);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
    }
    void ExpectReminderClosed(const char* When)
    {
        SCOPED_TRACE(When);
        ASSERT_TRUE(WaitFor([&] { return ShownLocked(); }));
        for (QWidget* control : ReminderControls())
            EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
        EXPECT_EQ(Gui->Button10->ImageIndex(), 1);
        const QByteArray reminder = Stored(120, 3);
        TryToChangeTheReminder();
        // A write would be queued by the change itself: once the queue has
        // run empty the controller has it.
        ASSERT_TRUE(WaitFor([&] { return Model().IsTxQueueEmpty(); }));
        EXPECT_EQ(Stored(120, 3), reminder);
    }
};

TEST_F(LockedControllerOnPty, TheReminderStaysClosedAfterAReconnectUntilThePasswordOpensIt)
{
    ExpectReminderClosed("connected to a locked controller");

    MenuClicks::Click(Gui->menuPolaczRozlacz);
    ASSERT_TRUE(WaitFor([&] { return Model().LinkResult() == 1; }));
    MenuClicks::Click(Gui->menuPolaczRozlacz);
    ASSERT_TRUE(LiveDataFlow());
    ExpectReminderClosed("connected again");

    // The real lock window, modal, under the user's keys and clicks: the
    // password field has the focus, the button unlocks, Escape closes.
    bool unlocked = false;
    QTimer::singleShot(0, [&] {
        const QLineEdit* password = WndPasswordLock->Edit1->LineEdit();
        if (WaitFor([&] { return QApplication::focusWidget() == password; })) {
            Type(static_cast<QLineEdit*>(QApplication::focusWidget()), Password());
            QPushButton* button = WndPasswordLock->Button1->Button();
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
            unlocked = WaitFor([&] { return !ShownLocked(); });
        } else {
            ADD_FAILURE() << "the lock window opens with the focus elsewhere";
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        if (WndPasswordLock->isVisible()) {
            ADD_FAILURE() << "Escape leaves the lock window open";
            WndPasswordLock->Close();
        }
    });
    QPushButton* lockButton = Gui->Button10->Button();
    QTest::mouseClick(lockButton, Qt::LeftButton, {}, lockButton->rect().center());
    ASSERT_TRUE(unlocked);
    EXPECT_FALSE(WndPasswordLock->isVisible());
    EXPECT_EQ(Stored(Marker, 1), QByteArray(1, '\0'));
    for (QWidget* control : ReminderControls())
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_EQ(Gui->Button10->ImageIndex(), 0);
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
