// Sleep, waking and shutdown as logind tells them, with a stand-in logind
// (python3-dbusmock) on a bus of the test's own (dbus-run-session).
#include "link/TMorvConnection.h"
#include "link/TSerialPort.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TMenuItem.h"
#include "tests/mainwindow/GuiFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SimCommPort.h"
#include "tests/support/SimController.h"
#include "tests/support/SimPtyLine.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <csignal>

namespace {

// Runs a private bus with a mocked login1 service for each test, gives the window a connection to
// it, and compares what the window does with the signals the mock sends and the inhibitors it
// lists. SetUp starts the process, reads the bus address and a process id from its output,
// connects, waits for the service and only then calls ListenToLogind; TearDown starts with the
// window and ends with the process. Tests act through Emit and then poll, because the window
// reacts only while the event loop runs. The helpers talk to the mock over the same connection the
// window was given.
const QString Login = QStringLiteral("org.freedesktop.login1");
const QString LoginPath = QStringLiteral("/org/freedesktop/login1");
// Qt keeps connections by name and hands back the existing one if the name is still taken.
// TearDown therefore has to release this name, or the next test would get the link to the previous
// test's bus.
const QString BusName = QStringLiteral("logind-mock");

class Logind : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // The packages are the tests' own (scripts/install-deps.sh test): a
        // missing one fails, so that the tests never pass untried.
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty())
            << "dbus-run-session is not installed";
        // The system's own Python has the Debian package.
        const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
            ? QStringLiteral("/usr/bin/python3")
            : QStringLiteral("python3");
        // The shell prints the bus address, then its own process id, and is then replaced by
        // Python through exec. The id stays the same across exec, so the printed number is the
        // mock's.
        Bus.start(QStringLiteral("dbus-run-session"),
            { QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
                QStringLiteral(
                    "echo \"$DBUS_SESSION_BUS_ADDRESS\"; echo $$; exec %1 -m dbusmock --session --template logind")
                    .arg(python) });
        // Also true once the process has ended, so a failed start does not use up the full 30
        // seconds.
        const auto lineReady = [&] { return Bus.canReadLine() || Bus.state() == QProcess::NotRunning; };
        ASSERT_TRUE(QTest::qWaitFor(lineReady, 30000));
        const QString address = QString::fromLocal8Bit(Bus.readLine()).trimmed();
        ASSERT_TRUE(QTest::qWaitFor(lineReady, 30000));
        // Text that is no number becomes 0, which TearDown does not signal: kill with 0 would hit
        // the test's own process group.
        Mock = QString::fromLocal8Bit(Bus.readLine()).trimmed().toInt();
        Connection = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, BusName));
        ASSERT_TRUE(Connection->isConnected()) << address.toStdString();
        // The bus answers before Python has claimed the service name, so being connected is not
        // enough to start calling the mock.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Connection->interface()->isServiceRegistered(Login).value(); }, 30000))
            << "the stand-in logind is up";
        OpenKey()->WriteString("1002", QStringLiteral("sim"));
        Gui->LoadWindowState();
        Gui->ListenToLogind(*Connection);
    }
    void TearDown() override
    {
        // The window was handed this connection, so it goes first, before the connection is
        // dropped and its name released.
        Gui.reset();
        Connection.reset();
        QDBusConnection::disconnectFromBus(BusName);
        // Ending the mock ends the session: the bus goes with it. Ending the
        // session's runner instead would leave both behind.
        if (Mock > 0)
            ::kill(Mock, SIGTERM);
        // If no process id was read, nothing was signalled above, and the forced kill after 20
        // seconds is what ends the runner.
        if (Bus.state() != QProcess::NotRunning && !Bus.waitForFinished(20000))
            Bus.kill();
    }
    void Plug()
    {
        Gui->MorvConnection1->SetCommPort(new SimCommPort(Gui->MorvConnection1, &Sim));
        ASSERT_TRUE(Gui->MorvConnection1->Open());
        ASSERT_TRUE(Connected());
    }
    // Waits rather than just asks: it runs the event loop for up to 30 seconds until both
    // conditions hold at the same moment, and returns false on timeout.
    bool Connected()
    {
        return QTest::qWaitFor([&] { return Model().LinkResult() == 3 && Model().ConnectStage() >= 10; }, 30000);
    }
    // Our inhibitors as "what mode".
    QStringList Inhibitors()
    {
        const QDBusMessage reply = Connection->call(QDBusMessage::createMethodCall(Login, LoginPath,
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("ListInhibitors")));
        // A failed call returns one entry that equals no expected list. An empty list would look
        // the same as "no inhibitors held" and let the sleep checks pass wrongly.
        QStringList found;
        if (reply.type() != QDBusMessage::ReplyMessage)
            return { QStringLiteral("no answer") };
        const QDBusArgument list = reply.arguments().at(0).value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            QString what, who, why, mode;
            uint user = 0, process = 0;
            list.beginStructure();
            // The fields are read in the order they arrive, so why, user and process must be taken
            // out too although nothing uses them.
            list >> what >> who >> why >> mode >> user >> process;
            list.endStructure();
            // Other holders are left out. An entry with what "sleep:shutdown" and mode "delay"
            // becomes "sleep:shutdown delay".
            if (who == QStringLiteral("PELM-VUSK"))
                found << what + u' ' + mode;
        }
        list.endArray();
        // Makes the comparison independent of the mock's order. Expected lists must be written
        // sorted as well: "shutdown block" comes before "sleep:shutdown delay".
        found.sort();
        return found;
    }
    // Each poll asks the mock afresh, and the whole list must match, so a leftover or doubled
    // inhibitor fails as well.
    bool InhibitorsBecome(const QStringList& Expected)
    {
        return QTest::qWaitFor([&] { return Inhibitors() == Expected; }, 60000);
    }
    // The reply only tells that the mock accepted the order, not that the window has handled the
    // signal. Callers must wait for an effect before they check anything.
    void Emit(const char* Signal, bool Starting)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(Login, LoginPath,
            QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("EmitSignal"));
        // The mock takes interface, signal name, signature and a list of values, so even the
        // single boolean travels inside a list.
        call << QStringLiteral("org.freedesktop.login1.Manager") << QString::fromLatin1(Signal) << QStringLiteral("b")
             << QVariantList{ Starting };
        const QDBusMessage reply = Connection->call(call);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }
    bool Logged(const QString& Text)
    {
        for (const auto& entry : Gui->MessageHistory())
            if (entry.Text == Text)
                return true;
        return false;
    }

    QProcess Bus;
    pid_t Mock = 0;
    std::unique_ptr<QDBusConnection> Connection;
    SimController Sim;
};

const QString SleepText = QStringLiteral("Спящий режим компьютера - отключение контроллера");
const QString WakeText = QStringLiteral("Окончание спящего режима - повторное подключение с контроллером");

TEST_F(Logind, SleepDisconnectsAndLetsTheDelayGoWakingTakesItAgainAndReconnects)
{
    // Waking connects as the connection menu does, through the port chosen there.
    SimPtyLine line;
    ASSERT_TRUE(line.Valid());
    qputenv("PELM_EXTRA_PORTS", line.SlavePath().toLocal8Bit());
    // Runs on every way out, a failed ASSERT included, so the extra port does not reach later
    // tests.
    const auto unlisted = qScopeGuard([] { qunsetenv("PELM_EXTRA_PORTS"); });
    Gui->RescanPorts();
    TMenuItem* chosen = nullptr;
    for (int i = 0; i < Gui->menuPolaczenie->Count(); ++i)
        if (Gui->menuPolaczenie->Items(i)->Hint() == line.SlavePath())
            chosen = Gui->menuPolaczenie->Items(i);
    ASSERT_NE(chosen, nullptr);
    Gui->SerialPort1->SetSynchronousOpen(false);
    MenuClicks::Click(chosen);
    ASSERT_TRUE(Connected());
    // The inhibitor must be seen before the signal is sent; otherwise the empty list below could
    // mean that it had not been taken yet.
    ASSERT_TRUE(InhibitorsBecome({ QStringLiteral("sleep:shutdown delay") }));

    Emit("PrepareForSleep", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Gui->MorvConnection1->IsValid(); }, 60000));
    EXPECT_TRUE(Logged(SleepText));
    EXPECT_TRUE(InhibitorsBecome({})) << "the system may sleep now";

    Emit("PrepareForSleep", false);
    EXPECT_TRUE(InhibitorsBecome({ QStringLiteral("sleep:shutdown delay") }));
    EXPECT_TRUE(Connected());
    EXPECT_TRUE(Logged(WakeText));
}

// No port is opened here. The inhibitor going and coming back proves that both signals were
// handled, which gives the checks for "nothing happened" their meaning.
TEST_F(Logind, WithoutALiveLinkSleepAndWakingLeaveTheWindowAlone)
{
    ASSERT_TRUE(InhibitorsBecome({ QStringLiteral("sleep:shutdown delay") }));
    Emit("PrepareForSleep", true);
    ASSERT_TRUE(InhibitorsBecome({}));
    Emit("PrepareForSleep", false);
    ASSERT_TRUE(InhibitorsBecome({ QStringLiteral("sleep:shutdown delay") }));
    EXPECT_FALSE(Gui->MorvConnection1->IsValid()) << "nothing to reconnect";
    EXPECT_TRUE(Gui->MessageHistory().empty());
    EXPECT_EQ(Gui->SuspendedPageIndex(), -1);
}

TEST_F(Logind, ACalibrationBlocksShutdownOnlyAndShutdownClosesOtherwise)
{
    // Turns off the question before closing, so that the message caught below can only be the one
    // about the calibration.
    OpenKey()->WriteBool("4", false);
    Gui->LoadCurrentProgramOptions();
    Plug();
    Model().Calibration.Calibrating = true;
    ASSERT_TRUE(InhibitorsBecome({ QStringLiteral("shutdown block"), QStringLiteral("sleep:shutdown delay") }));

    ScriptedDialogs dialogs;
    Emit("PrepareForShutdown", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.Messages().empty(); }, 60000));
    EXPECT_EQ(dialogs.Messages()[0].text,
        QStringLiteral("Перед закрытием приложения закончите пожалуйста калибровку !!"));

    Model().Calibration.Calibrating = false;
    EXPECT_TRUE(InhibitorsBecome({ QStringLiteral("sleep:shutdown delay") }));
    // The window has to be visible first, or the wait for it to be hidden would succeed at once.
    Gui->show();
    Emit("PrepareForShutdown", true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Gui->isVisible(); }, 60000)) << "the window closed";
}

TEST_F(Logind, AtShutdownTheOptionsAreSavedAndNoQuestionWaitsForAnAnswer)
{
    OpenKey()->WriteBool("4", true);
    Gui->LoadCurrentProgramOptions();
    ASSERT_TRUE(Gui->ProgramOptions().AskBeforeClosing);
    Gui->show();
    // Nothing in the test saves this text, so finding it under "30" at the end shows that closing
    // did.
    Gui->edtImieNazwisko->SetText(QStringLiteral("Ivan Petrov"));
    ScriptedDialogs dialogs;
    Emit("PrepareForShutdown", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Gui->isVisible(); }, 60000)) << "the window closed";
    EXPECT_TRUE(dialogs.Messages().empty()) << "no question held the shutdown";
    EXPECT_EQ(OpenKey()->ReadStringDef("30", QString()), QStringLiteral("Ivan Petrov"));
}

} // namespace
