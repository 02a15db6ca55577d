// The serial port on the real road: a pseudo-terminal whose far end the test
// plays. Settings, bytes both ways, time-outs, the receive speed, bytes short
// of an awaited count, a pulled cable, failing opens and closing from inside
// a handler.
#include "link/TCommTimeOuts.h"
#include "link/TSerialPort.h"
#include "platform/vcl/TApplication.h"
#include "tests/support/PtyPair.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace {

using namespace Win32;

// Records every event of a port as a line of text.
class Recorder : public TObject {
public:
    explicit Recorder(TCommPort& Port) : port(Port)
    {
        Port.OnOpening = TCommOpenEvent(this, &Recorder::Opening);
        Port.OnOpen = TCommOpenEvent(this, &Recorder::Opened1);
        Port.OnOpened = TCommOpenEvent(this, &Recorder::Opened2);
        Port.OnClosing = TCommCloseEvent(this, &Recorder::Closing);
        Port.OnClosed = TCommCloseEvent(this, &Recorder::Closed);
        Port.OnRead = TCommTransferEvent(this, &Recorder::Read);
        Port.OnWrite = TCommTransferEvent(this, &Recorder::Wrote);
        Port.OnRxSpeed = TCommSpeedEvent(this, &Recorder::Speed);
        Port.OnModemLost = TCommModemLostEvent(this, &Recorder::Lost);
    }
    ~Recorder() override
    {
        port.OnOpening = port.OnOpen = port.OnOpened = nullptr;
        port.OnClosing = port.OnClosed = nullptr;
        port.OnRead = port.OnWrite = nullptr;
        port.OnRxSpeed = nullptr;
        port.OnModemLost = nullptr;
    }
    void Opening(TObject*, const QString&, std::uint32_t r) { Log("opening", r); }
    void Opened1(TObject*, const QString&, std::uint32_t r)
    {
        Log("open", r);
        statusInOpen.push_back(port.PortStatus());
        if (reopenOnOpen) {
            reopenOnOpen = false;
            port.Open(port.OpenedPortName());
        }
        // As the program does after a failed open: try the same name again.
        if (reopenOnFailure && r != 0 && r != ERROR_OPERATION_ABORTED) {
            if (beforeRetry)
                beforeRetry();
            port.ReOpen();
        }
        if (throwOnOpen) {
            throwOnOpen = false;
            throw std::runtime_error("handler failed");
        }
    }
    void Opened2(TObject*, const QString&, std::uint32_t r) { Log("opened", r); }
    void Closing(TObject*, const QString&, std::uint32_t r, TCommCloseReason why) { Log("closing", r, why); }
    void Closed(TObject*, const QString&, std::uint32_t r, TCommCloseReason why) { Log("closed", r, why); }
    void Read(TObject*, const std::uint8_t* b, std::uint32_t, std::uint32_t n, TCommErrorMask e, std::uint32_t r)
    {
        received.append(reinterpret_cast<const char*>(b), n);
        readResults.push_back(r);
        readErrors.push_back(e);
        if (closeOnRead)
            closeResult = port.Close() ? 0 : GetLastError();
        if (reopenOnRead) {
            reopenOnRead = false;
            port.ReOpen();
        }
    }
    void Wrote(TObject*, const std::uint8_t*, std::uint32_t, std::uint32_t n, TCommErrorMask, std::uint32_t r)
    {
        written += n;
        writeResults.push_back(r);
    }
    void Speed(TObject*, std::uint32_t s, std::uint64_t) { speeds.push_back(s); }
    void Lost(TObject*, std::uint32_t r)
    {
        Log("lost", r);
        if (closeOnLost)
            port.Close();
    }

    int Count(const QString& prefix) const
    {
        return static_cast<int>(
            std::count_if(log.begin(), log.end(), [&](const QString& l) { return l.startsWith(prefix); }));
    }

    TCommPort& port;
    QStringList log;
    QByteArray received;
    std::vector<std::uint32_t> readResults, writeResults, speeds;
    std::vector<TCommErrorMask> readErrors;
    std::uint32_t written = 0;
    bool closeOnRead = false;
    bool closeOnLost = false;
    bool reopenOnRead = false;
    bool reopenOnOpen = false;
    bool reopenOnFailure = false;
    bool throwOnOpen = false;
    std::function<void()> beforeRetry;
    std::vector<int> statusInOpen;
    std::uint32_t closeResult = 0xFFFF;

private:
    void Log(const char* what, std::uint32_t r, int why = -1)
    {
        log << QStringLiteral("%1 %2%3")
                   .arg(QLatin1String(what))
                   .arg(r)
                   .arg(why < 0 ? QString() : QStringLiteral(" %1").arg(why));
    }
};

// Serves hand-overs and timers until Done holds or the time is up.
template <class F>
bool ServeUntil(F Done, int Milliseconds = 5000)
{
    QDeadlineTimer deadline(Milliseconds);
    while (!Done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return Done();
}

// The threads of this process: a worker that never ends stays among them.
int RunningThreads()
{
    return static_cast<int>(
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Lets the workers of closed ports free themselves.
void Settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

class SerialPortPty : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(pty.Valid()); }
    void TearDown() override { Settle(); }
    PtyPair pty;
};

TEST_F(SerialPortPty, OpensWithTheLineSettingsAndClosesInOrder)
{
    TSerialPort port(nullptr, 19200, sParityOdd, 8, sStopBits1);
    Recorder events(port);
    ASSERT_TRUE(port.Open(pty.SlavePath())) << GetLastError();
    EXPECT_EQ(events.log, (QStringList{ "opening 0", "open 0", "opened 0" }));
    EXPECT_EQ(port.PortStatus(), TCommPort::psOpen);
    EXPECT_TRUE(port.IsValid());
    EXPECT_TRUE(port.Validate()); // no modem lines on a pty: still there
    EXPECT_EQ(port.OpenedSerPortName(), TSerialPort::FileNameToPortName(pty.SlavePath()));

    termios slave{};
    ASSERT_EQ(::tcgetattr(pty.Master(), &slave), 0);
    EXPECT_EQ(cfgetospeed(&slave), static_cast<speed_t>(B19200));
    EXPECT_EQ(slave.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));

    // A changed speed takes effect at once, with its own time-outs.
    port.CommTimeOuts()->SetReadTotalConstant(50);
    EXPECT_EQ(port.TimeOuts().ReadTotalTimeoutConstant, 50u);
    port.SetBaudRate(9600);
    EXPECT_EQ(port.TimeOuts(), (COMMTIMEOUTS{ 7, 2, 5, 2, 5 }));
    ASSERT_EQ(::tcgetattr(pty.Master(), &slave), 0);
    EXPECT_EQ(cfgetospeed(&slave), static_cast<speed_t>(B9600));

    events.log.clear();
    EXPECT_TRUE(port.Close());
    EXPECT_EQ(events.log, (QStringList{ "closing 0 0", "closed 0 0" }));
    EXPECT_EQ(port.PortStatus(), TCommPort::psClosed);
    EXPECT_TRUE(port.OpenedPortName().isEmpty());

    // The terminal dropped the parity bit it cannot carry: opening it again
    // still works.
    ASSERT_TRUE(port.Open(pty.SlavePath())) << GetLastError();
    EXPECT_TRUE(port.Close());
}

TEST_F(SerialPortPty, OpenedAtAnotherSpeedTheLineKeepsTheTimeOutsItWasGiven)
{
    TSerialPort port(nullptr, 19200, sParityOdd, 8, sStopBits1);
    ASSERT_EQ(port.TimeOuts(), (COMMTIMEOUTS{ 6, 1, 5, 1, 5 }));
    ASSERT_TRUE(port.Open(pty.SlavePath(), 9600, sParityNone)) << GetLastError();
    EXPECT_EQ(port.TimeOuts(), (COMMTIMEOUTS{ 6, 1, 5, 1, 5 }));
    EXPECT_EQ(port.BaudRate(), 9600u);
    EXPECT_TRUE(port.Close());

    port.CommTimeOuts()->SetTimeOuts(COMMTIMEOUTS{ 20, 2, 30, 2, 30 });
    ASSERT_TRUE(port.Open(pty.SlavePath(), 19200, sParityNone)) << GetLastError();
    EXPECT_EQ(port.TimeOuts(), (COMMTIMEOUTS{ 20, 2, 30, 2, 30 }));
    EXPECT_TRUE(port.Close());
}

TEST_F(SerialPortPty, NeverOpenedPortRefusesQuietly)
{
    TSerialPort port(nullptr);
    Recorder events(port);
    std::uint8_t byte = 0;
    EXPECT_FALSE(port.Close());
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(port.IsValid());
    EXPECT_EQ(port.Write(&byte, 1), 0u);
    std::vector<std::uint8_t> buffer{ 1, 2, 3 };
    EXPECT_EQ(port.ReadExisting(buffer, true), 0u);
    EXPECT_TRUE(buffer.empty());
    EXPECT_TRUE(events.log.isEmpty());
}

TEST_F(SerialPortPty, BytesBothWaysAtOnce)
{
    TSerialPort port(nullptr, 19200, sParityOdd, 8, sStopBits1);
    port.SetAutoReceive(true);
    port.SetSynchronousIO(false);
    Recorder events(port);
    ASSERT_TRUE(port.Open(pty.SlavePath()));

    QByteArray toPort(3000, '\0'), fromPort(3000, '\0');
    for (int i = 0; i < 3000; ++i) {
        toPort[i] = static_cast<char>(i * 7);
        fromPort[i] = static_cast<char>(i * 13 + 1);
    }
    port.Write(fromPort.constData(), static_cast<std::uint32_t>(fromPort.size()));
    ASSERT_TRUE(pty.Write(toPort));
    const QByteArray farEnd = pty.Read(static_cast<int>(fromPort.size()), 5000);
    EXPECT_TRUE(ServeUntil([&] { return events.received.size() >= toPort.size() && events.written > 0; }));
    EXPECT_EQ(farEnd, fromPort);
    EXPECT_EQ(events.received, toPort);
    EXPECT_EQ(events.written, static_cast<std::uint32_t>(fromPort.size()));
    EXPECT_EQ(events.writeResults, std::vector<std::uint32_t>{ 0 });
}

TEST_F(SerialPortPty, ReadsEndAtTheLineTimeOuts)
{
    TSerialPort port(nullptr, 19200, sParityOdd, 8, sStopBits1);
    ASSERT_TRUE(port.Open(pty.SlavePath()));
    char buffer[64] = {};

    // Nothing comes: the total time-out (1 ms a byte + 5 ms) ends the read.
    EXPECT_EQ(port.Read(buffer, 10), 0u);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);

    // Three of ten come: the gap after the last one ends it.
    ASSERT_TRUE(pty.Write("abc"));
    EXPECT_EQ(port.Read(buffer, 10), 3u);
    EXPECT_EQ(QByteArray(buffer, 3), QByteArray("abc"));

    // Everything asked for is there: at once.
    ASSERT_TRUE(pty.Write("0123456789"));
    ASSERT_TRUE(ServeUntil([&] {
        TCommStatus status{};
        return port.GetStatus(status) && status.cbInQue == 10;
    }));
    EXPECT_EQ(port.Read(buffer, 4), 4u);
    QByteArray rest;
    EXPECT_EQ(port.ReadExisting(rest, false), 6u);
    EXPECT_EQ(rest, QByteArray("456789"));
}

// A pseudo-terminal knows no parity: the next poll of the line reports the
// errors a real line would.
class LineWithErrors : public TSerialPort {
public:
    using TSerialPort::TSerialPort;
    bool ClearError(TCommErrorMask* Errors, TCommStatus* Status) override
    {
        if (!TSerialPort::ClearError(Errors, Status))
            return false;
        if (Errors)
            *Errors |= std::exchange(nextErrors, 0);
        return true;
    }
    TCommErrorMask nextErrors = 0;
};

TEST_F(SerialPortPty, BytesAreReadWithTheLineErrorsFoundWithThem)
{
    LineWithErrors port(nullptr, 19200, sParityNone, 8, sStopBits1);
    Recorder events(port);
    ASSERT_TRUE(port.Open(pty.SlavePath()));
    ASSERT_TRUE(pty.Write("abc"));
    ASSERT_TRUE(ServeUntil([&] {
        TCommStatus status{};
        return port.GetStatus(status) && status.cbInQue == 3;
    }));
    port.nextErrors = Bit(cErrRxParity);
    QByteArray bytes;
    TCommErrorMask errors = 0;
    EXPECT_EQ(port.ReadExisting(bytes, false, &errors), 3u);
    EXPECT_EQ(bytes, "abc");
    EXPECT_EQ(errors, Bit(cErrRxParity));
    EXPECT_EQ(events.readErrors, std::vector<TCommErrorMask>{ Bit(cErrRxParity) });
}

TEST_F(SerialPortPty, WriteEndsAtItsTimeOutWhenTheFarEndDoesNotRead)
{
    TSerialPort port(nullptr, 19200, sParityOdd, 8, sStopBits1);
    Recorder events(port);
    ASSERT_TRUE(port.Open(pty.SlavePath()));
    port.CommTimeOuts()->SetTimeOuts(COMMTIMEOUTS{ 0, 0, 0, 0, 200 });
    const QByteArray big(1 << 20, 'x');
    const std::uint32_t written = port.Write(big.constData(), static_cast<std::uint32_t>(big.size()));
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_GT(written, 0u);
    EXPECT_LT(written, static_cast<std::uint32_t>(big.size()));
    EXPECT_EQ(events.written, written);
}

TEST_F(SerialPortPty, ReceiveSpeedStartsAtTheLineRateAndFallsToZeroOnce)
{
    TSerialPort port(nullptr, 19200, sParityOdd, 8, sStopBits1);
    port.SetAutoReceive(true);
    Recorder events(port);
    ASSERT_TRUE(port.Open(pty.SlavePath()));
    ASSERT_TRUE(pty.Write(QByteArray(10, 'a')));
    ASSERT_TRUE(ServeUntil([&] { return events.received.size() == 10 && !events.speeds.empty(); }));
    ASSERT_TRUE(pty.Write(QByteArray(10, 'b')));
    ASSERT_TRUE(ServeUntil(
        [&] { return events.received.size() == 20 && !events.speeds.empty() && events.speeds.back() == 0; }));
    // The line comes alive once more and falls quiet again: a second report
    // of the first quiet would have come before the new bytes' report.
    ASSERT_TRUE(pty.Write(QByteArray(10, 'c')));
    ASSERT_TRUE(ServeUntil([&] { return events.received.size() == 30 && events.speeds.back() == 0; }));
    ASSERT_GE(events.speeds.size(), 4u);
    EXPECT_EQ(events.speeds.front(), 19200u);
    // A quiet line is reported once. A slow machine may see the line fall quiet
    // between the two bursts as well, but never two zero reports in a row.
    EXPECT_EQ(std::adjacent_find(events.speeds.begin(), events.speeds.end(),
                  [](unsigned A, unsigned B) { return A == 0 && B == 0; }),
        events.speeds.end());
    EXPECT_EQ(port.RxSpeed(), 0u);
}

TEST_F(SerialPortPty, BytesShortOfTheAwaitedCountComeAllTheSame)
{
    TSerialPort port(nullptr, 19200, sParityOdd, 8, sStopBits1);
    port.SetAutoReceive(true);
    Recorder events(port);
    ASSERT_TRUE(port.Open(pty.SlavePath()));
    // Ten are awaited, three come and the line falls quiet.
    port.SetRxEventCount(10);
    ASSERT_TRUE(pty.Write("abc"));
    ASSERT_TRUE(ServeUntil([&] { return events.received.size() == 3; }));
    // The rest of what is awaited comes on its own.
    port.SetRxEventCount(7);
    ASSERT_TRUE(pty.Write("defghij"));
    ASSERT_TRUE(ServeUntil([&] { return events.received.size() == 10; }));
    EXPECT_EQ(events.received, QByteArray("abcdefghij"));
}

TEST_F(SerialPortPty, PulledCableMidTransferReportsOnceAndEnds)
{
    TSerialPort port(nullptr, 19200, sParityOdd, 8, sStopBits1);
    port.SetSynchronousIO(false);
    Recorder events(port);
    events.closeOnLost = true;
    ASSERT_TRUE(port.Open(pty.SlavePath()));
    static char buffer[100];
    EXPECT_EQ(port.Read(buffer, sizeof buffer), 0u);
    EXPECT_EQ(GetLastError(), ERROR_IO_PENDING);
    ASSERT_TRUE(port.GetReadBufferBusy(buffer));
    ASSERT_TRUE(pty.Write("partial"));
    pty.CloseMaster();

    ASSERT_TRUE(ServeUntil([&] { return events.Count("closed") == 1; }));
    // Whatever the worker still had to report came before it ended.
    ASSERT_TRUE(ServeUntil([] { return TCommPort::LiveWorkers() == 0; }));
    Settle();
    EXPECT_EQ(events.Count("lost"), 1);
    EXPECT_EQ(events.Count("closing"), 1);
    EXPECT_EQ(events.Count("closed"), 1);
    EXPECT_EQ(port.PortStatus(), TCommPort::psClosed);
    EXPECT_FALSE(port.GetReadPending());
    EXPECT_EQ(events.readResults.size(), 1u);
}

TEST_F(SerialPortPty, CloseFromInsideAHandlerDoesNotWaitForTheWorker)
{
    TSerialPort port(nullptr, 19200, sParityOdd, 8, sStopBits1);
    port.SetAutoReceive(true);
    Recorder events(port);
    events.closeOnRead = true;
    ASSERT_TRUE(port.Open(pty.SlavePath()));
    ASSERT_TRUE(pty.Write("x"));
    ASSERT_TRUE(ServeUntil([&] { return events.Count("closed") == 1; }));
    EXPECT_EQ(events.closeResult, ERROR_NOT_READY);
    EXPECT_EQ(events.log.mid(3), (QStringList{ "closing 0 0", "closed 21 0" }));
    // The port is free again once the worker has ended by itself.
    EXPECT_TRUE(ServeUntil([&] {
        TSerialPort again(nullptr);
        again.SetSynchronousOpen(true);
        const bool opened = again.Open(pty.SlavePath());
        return opened;
    }));
}

// The worker whose hand-over re-opens the port goes on after that handler:
// it must not touch the device the re-open has closed.
TEST_F(SerialPortPty, OpenFromInsideAHandlerClosesTheHandleAtOnce)
{
    struct Case {
        const char* name;
        bool fromOpen;
    };
    for (const Case& c : { Case{ "open", true }, Case{ "read", false } }) {
        SCOPED_TRACE(c.name);
        // No parity: a pseudo-terminal refuses odd parity once it has been
        // opened and closed.
        TSerialPort port(nullptr, 19200, sParityNone, 8, sStopBits1);
        port.SetAutoReceive(true);
        port.SetSynchronousOpen(false);
        Recorder events(port);
        const int threads = RunningThreads();
        events.reopenOnOpen = c.fromOpen;
        events.reopenOnRead = !c.fromOpen;
        ASSERT_TRUE(port.Open(pty.SlavePath()));
        ASSERT_TRUE(ServeUntil([&] { return events.Count("opened") == 1; }));
        if (!c.fromOpen) {
            ASSERT_TRUE(pty.Write("x"));
            ASSERT_TRUE(ServeUntil([&] { return events.Count("opened") == 2; }));
        }
        // Closed here with the result of closing the device, so the new
        // worker finds it free at its first try.
        EXPECT_EQ(events.log.filter(QStringLiteral("clos")), (QStringList{ "closing 0 1", "closed 0 1" }));
        events.received.clear();
        ASSERT_TRUE(pty.Write("after"));
        ASSERT_TRUE(ServeUntil([&] { return events.received == "after"; }));
        EXPECT_TRUE(port.Close());
        // Both workers have ended, the one that was re-opened over too.
        EXPECT_TRUE(ServeUntil([&] { return RunningThreads() <= threads; }));
    }
}

// A device that is not there yet: the handler of each failed open tries the
// same name again, as the program does, until the device comes.
TEST_F(SerialPortPty, AFailedOpenRetriedFromItsHandlerKeepsTheNewOpening)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("adapter"));
    // A plain file at the path: refused at once as no terminal.
    QFile plain(path);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();

    TSerialPort port(nullptr, 19200, sParityNone, 8, sStopBits1);
    port.SetSynchronousOpen(false);
    port.SetAutoReceive(true);
    Recorder events(port);
    events.reopenOnFailure = true;
    int failures = 0;
    events.beforeRetry = [&] {
        // Plugged in after a few tries: the path becomes the terminal.
        if (++failures == 6) {
            const QString link = dir.filePath(QStringLiteral("link"));
            ASSERT_TRUE(QFile::link(pty.SlavePath(), link));
            ASSERT_EQ(::rename(QFile::encodeName(link).constData(), QFile::encodeName(path).constData()), 0);
        }
    };
    ASSERT_TRUE(port.Open(path));
    ASSERT_TRUE(ServeUntil([&] { return events.Count("opened") == 1; }, 15000)) << events.log.join(" | ").toStdString();
    EXPECT_GE(failures, 5);
    // Each handler saw its own opening, not one a failed one had closed.
    EXPECT_EQ(std::count(events.statusInOpen.begin(), events.statusInOpen.end(), TCommPort::psOpening),
        static_cast<long>(events.statusInOpen.size()) - 1);
    EXPECT_EQ(port.PortStatus(), TCommPort::psOpen);
    EXPECT_EQ(port.OpenedPortName(), path);
    EXPECT_EQ(port.OpenedSerPortName(), path);
    ASSERT_TRUE(pty.Write("hello"));
    EXPECT_TRUE(ServeUntil([&] { return events.received == "hello"; }));
    EXPECT_TRUE(port.Close());
}

TEST_F(SerialPortPty, ClosingWhileAFailedOpenIsRetriedRaisesTheOwedEvents)
{
    QTemporaryFile plain;
    ASSERT_TRUE(plain.open());
    TSerialPort port(nullptr, 19200, sParityNone, 8, sStopBits1);
    port.SetSynchronousOpen(false);
    Recorder events(port);
    events.reopenOnFailure = true;
    ASSERT_TRUE(port.Open(plain.fileName()));
    ASSERT_TRUE(ServeUntil([&] { return events.Count("open 222") >= 5; }, 15000));
    // Between two tries the port is opening again, under the same name.
    EXPECT_EQ(port.PortStatus(), TCommPort::psOpening);
    EXPECT_EQ(port.OpenedPortName(), plain.fileName());
    events.log.clear();
    EXPECT_TRUE(port.Close());
    EXPECT_EQ(events.log, (QStringList{ "open 995", "closing 995 0", "closed 0 0" }));
    EXPECT_EQ(port.PortStatus(), TCommPort::psClosed);
    EXPECT_TRUE(port.OpenedPortName().isEmpty());
}

// An exception from an OnOpen handler is shown once, and the port it leaves
// is either working or closed, never open and deaf.
TEST_F(SerialPortPty, AnOpenHandlerThatThrowsLeavesNoDeadPort)
{
    struct ExceptionCounter {
        int count = 0;
        void Handle(TObject*, Exception*) { ++count; }
    };
    for (const bool synchronous : { true, false }) {
        SCOPED_TRACE(synchronous ? "synchronous" : "asynchronous");
        ExceptionCounter shown;
        const TExceptionEvent previous = Application->OnException;
        Application->OnException = TExceptionEvent(&shown, &ExceptionCounter::Handle);
        TSerialPort port(nullptr, 19200, sParityNone, 8, sStopBits1);
        port.SetSynchronousOpen(synchronous);
        port.SetAutoReceive(true);
        Recorder events(port);
        events.throwOnOpen = true;
        try {
            port.Open(pty.SlavePath());
        } catch (...) {
            // As the message loop shows what reaches it.
            Application->HandleException(&port);
        }
        if (synchronous) {
            ASSERT_TRUE(pty.Write("after"));
            EXPECT_TRUE(ServeUntil([&] { return events.received == "after"; }));
            EXPECT_EQ(port.PortStatus(), TCommPort::psOpen);
            EXPECT_TRUE(port.Close());
        } else {
            ASSERT_TRUE(ServeUntil([&] { return events.Count("closed") == 1; }))
                << events.log.join(" | ").toStdString();
            EXPECT_EQ(events.log.mid(events.log.size() - 2), (QStringList{ "closing 0 2", "closed 0 2" }));
            EXPECT_EQ(port.PortStatus(), TCommPort::psClosed);
        }
        EXPECT_EQ(shown.count, 1);
        Application->OnException = previous;
        Settle();
    }
}

// Whether a program of an ordinary user that takes no lock can open the
// device now (the superuser passes every exclusive mode).
bool PlainOpenSucceeds(const QString& Path)
{
    const QByteArray path = QFile::encodeName(Path);
    const pid_t child = ::fork();
    if (child == 0) {
        ::syscall(SYS_setuid, 65534);
        const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ::_exit(fd >= 0 ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(SerialPortPty, AnOpenPortKeepsOutProgramsThatTakeNoLock)
{
    ASSERT_EQ(::chmod(QFile::encodeName(pty.SlavePath()).constData(), 0666), 0);
    ASSERT_TRUE(PlainOpenSucceeds(pty.SlavePath()));
    TSerialPort port(nullptr);
    ASSERT_TRUE(port.Open(pty.SlavePath())) << GetLastError();
    EXPECT_FALSE(PlainOpenSucceeds(pty.SlavePath()));
    EXPECT_TRUE(port.Close());
    EXPECT_TRUE(PlainOpenSucceeds(pty.SlavePath()));
}

TEST_F(SerialPortPty, FailedOpensReportTheSystemCodes)
{
    // Missing and busy are retried for the open time-out: run them side by side.
    TSerialPort holder(nullptr);
    ASSERT_TRUE(holder.Open(pty.SlavePath()));
    TSerialPort missing(nullptr), busy(nullptr);
    missing.SetSynchronousOpen(false);
    busy.SetSynchronousOpen(false);
    Recorder missingEvents(missing), busyEvents(busy);
    EXPECT_TRUE(missing.Open(QStringLiteral("/dev/pelm-no-such-port")));
    EXPECT_TRUE(busy.Open(pty.SlavePath()));
    ASSERT_TRUE(ServeUntil([&] { return missingEvents.Count("closed") && busyEvents.Count("closed"); }, 15000));
    EXPECT_EQ(missingEvents.log, (QStringList{ "opening 0", "open 2", "closing 2 2", "closed 2 2" }));
    EXPECT_EQ(busyEvents.log, (QStringList{ "opening 0", "open 5", "closing 5 2", "closed 5 2" }));
    EXPECT_EQ(TCommPort::ErrorToStr(5), QStringLiteral("Access is denied."));

    // Not a terminal: refused at once by the type check, the file closed again.
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    TSerialPort plain(nullptr);
    Recorder plainEvents(plain);
    EXPECT_FALSE(plain.Open(file.fileName()));
    EXPECT_EQ(GetLastError(), ERROR_BAD_FILE_TYPE);
    ASSERT_TRUE(ServeUntil([&] { return plainEvents.Count("closed") == 1; }));
    EXPECT_EQ(plainEvents.log, (QStringList{ "opening 0", "open 222", "closing 222 2", "closed 0 2" }));
    EXPECT_EQ(plain.PortStatus(), TCommPort::psClosed);
}

} // namespace
