/*
 * Drives the FTDI cable port against a fake bus: first its name and open-data helpers, then
 * opening, transfers, cable loss and closing. The fixture puts one cable on the bus and hooks a
 * Recorder to a fresh port. The port's events land as short strings in the Recorder's log, and the
 * tests compare that log, the last error and the state of the fake cable. Results that come from
 * the port's worker are awaited with QTest::qWaitFor, which runs the Qt event loop meanwhile. The
 * port has to go before the Recorder, and TearDown sees to that.
 */
#include "link/TFTDSerialPort.h"
#include "link/TSerialPort.h"
#include "tests/support/PtyPair.h"
#include "tests/support/ftdi/FakeFtdiBus.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <utility>

using namespace Win32;

namespace {

TEST(FtdiNames, SerialNumberFromFileName)
{
    // The serial is what follows USB#VID_xxxx&PID_xxxx#, with four hexadecimal digits in each
    // place. Letter case does not matter and a device prefix may stand in front; a name that
    // departs from the pattern gives an empty serial, not an error.
    const struct {
        const char* name;
        const char* serial;
    } cases[] = {
        { "\\\\.\\usb#vid_0403&pid_6015#FT4KX2AB", "FT4KX2AB" },
        { "/dev/USB#VID_0403&PID_6015#FT4KX2AB", "FT4KX2AB" },
        { "USB#VID_abcd&PID_00Ff#x", "x" },
        { "\\\\.\\USB#VID_0403&PID_60G5#X", "" }, // G is no hexadecimal digit
        { "USB#VID_0403&PID_6015#", "" },         // exactly the pattern: no serial
        { "USB#VID_0403&PID_6015", "" },
        { "USB#VID_0403-PID_6015#X", "" },
        { "COM7", "" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TFTDSerialPort::FileNameToSerialNumber(QString::fromLatin1(c.name)), QByteArray(c.serial)) << c.name;
}

TEST(FtdiNames, PortAndFileNames)
{
    // The upper half of the number is the vendor and the lower half the product: 0x04036015 gives
    // VID_0403 and PID_6015. The digits are written in upper case, while the serial keeps its own
    // case.
    EXPECT_EQ(TFTDSerialPort::CreatePortName(0x04036015, "FT4KX2AB"), QStringLiteral("USB#VID_0403&PID_6015#FT4KX2AB"));
    EXPECT_EQ(TFTDSerialPort::CreatePortName(0x0403abcd, "ab"), QStringLiteral("USB#VID_0403&PID_ABCD#ab"));
    EXPECT_TRUE(TFTDSerialPort::CreatePortName(0x04036015, "").isEmpty());
    EXPECT_TRUE(TFTDSerialPort::CreateFileName(0x04036015, "").isEmpty());
    EXPECT_EQ(TFTDSerialPort::FileNameToSerialNumber(TFTDSerialPort::CreateFileName(0x04036015, "FT4KX2AB")),
        QByteArray("FT4KX2AB"));
    EXPECT_TRUE(TFTDSerialPort::CreatePortName(D2xx::FT_HANDLE{}).isEmpty());
}

TEST(FtdiNames, OpenInfoKeepsTheAddress)
{
    TFTDOpenMethod method = omByLocID;
    const QByteArray loc = TFTDSerialPort::SetOpenInfo(reinterpret_cast<const void*>(0x2131), method);
    // A location is a number carried in the pointer itself and stored as four bytes. Reading it
    // back therefore yields 0x2131 as a pointer value that must not be dereferenced, and data of
    // another size gives null.
    EXPECT_EQ(loc.size(), 4);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(TFTDSerialPort::GetOpenInfo(loc, omByLocID)), 0x2131u);
    EXPECT_EQ(TFTDSerialPort::GetOpenInfo(QByteArray("ab"), omByLocID), nullptr);

    // An unknown method falls back to the serial number. The change is written to the caller's
    // variable, which must then be used to read the data back.
    method = static_cast<TFTDOpenMethod>(7);
    const QByteArray serial = TFTDSerialPort::SetOpenInfo("FT4KX2AB", method);
    EXPECT_EQ(method, omBySerial);
    EXPECT_STREQ(static_cast<const char*>(TFTDSerialPort::GetOpenInfo(serial, method)), "FT4KX2AB");
    method = omByDesc;
    TFTDSerialPort::SetOpenInfo("cable", method);
    EXPECT_EQ(method, omByDesc);
}

// What a port raised, in order.
struct Recorder : TObject {
    QStringList log;
    QByteArray read;
    int modemLost = 0;
    int closed = 0;
    // Hooks that let a test act from inside an event, such as closing the port there. Each runs
    // once.
    std::function<void()> onRead;
    std::function<void()> onOpen;

    void Open(TObject*, const QString&, std::uint32_t r)
    {
        log << QStringLiteral("open %1").arg(r);
        // The hook is emptied before it runs, so an open started from within it, or a later one,
        // does not call it again. Logging comes first to keep "open" ahead of the events the hook
        // causes.
        if (auto once = std::exchange(onOpen, nullptr))
            once();
    }
    void Opened(TObject*, const QString&, std::uint32_t) { log << QStringLiteral("opened"); }
    void Closing(TObject*, const QString&, std::uint32_t r, TCommCloseReason why)
    {
        // The second number is the close reason. In these tests 0 follows a call of Close, 1 a new
        // open of an open port and 2 a failed open.
        log << QStringLiteral("closing %1 %2").arg(r).arg(int(why));
    }
    void Closed(TObject*, const QString&, std::uint32_t r, TCommCloseReason why)
    {
        ++closed;
        log << QStringLiteral("closed %1 %2").arg(r).arg(int(why));
    }
    void Read(TObject*, const std::uint8_t* b, std::uint32_t, std::uint32_t n, TCommErrorMask, std::uint32_t r)
    {
        log << QStringLiteral("read %1 %2").arg(n).arg(r);
        // Bytes that come with an error are logged by count only, so read holds just what arrived
        // without one.
        if (r == 0)
            read.append(reinterpret_cast<const char*>(b), int(n));
        if (auto once = std::exchange(onRead, nullptr))
            once();
    }
    void Write(TObject*, const std::uint8_t*, std::uint32_t, std::uint32_t n, TCommErrorMask, std::uint32_t r)
    {
        log << QStringLiteral("write %1 %2").arg(n).arg(r);
    }
    void ModemLost(TObject*, std::uint32_t r)
    {
        ++modemLost;
        log << QStringLiteral("modem lost %1").arg(r);
    }

    void Attach(TFTDSerialPort& port)
    {
        port.OnOpen = TCommOpenEvent(this, &Recorder::Open);
        port.OnOpened = TCommOpenEvent(this, &Recorder::Opened);
        port.OnClosing = TCommCloseEvent(this, &Recorder::Closing);
        port.OnClosed = TCommCloseEvent(this, &Recorder::Closed);
        port.OnRead = TCommTransferEvent(this, &Recorder::Read);
        port.OnWrite = TCommTransferEvent(this, &Recorder::Write);
        port.OnModemLost = TCommModemLostEvent(this, &Recorder::ModemLost);
    }
};

class FtdiPort : public ::testing::Test {
protected:
    void SetUp() override
    {
        cable = bus.AddCable("FT4KX2AB");
        port = std::make_unique<TFTDSerialPort>(nullptr);
        events.Attach(*port);
    }
    void TearDown() override
    {
        // The port goes first, while the Recorder its events point to still exists. Left to the
        // destructor, members end in reverse order, and events, declared last, would be gone
        // before port.
        port.reset();
        // Workers that free themselves end before the next test.
        EXPECT_TRUE(QTest::qWaitFor([] { return TCommPort::LiveWorkers() == 0; }, 10000));
    }
    bool OpenCable(bool synchronous = true)
    {
        port->SetSynchronousOpen(synchronous);
        return port->Open(QStringLiteral("FT4KX2AB"), 19200, sParityOdd, 8, sStopBits1);
    }

    FakeFtdiBus bus;
    std::shared_ptr<FakeFtdiCable> cable;
    std::unique_ptr<TFTDSerialPort> port;
    Recorder events;
};

TEST_F(FtdiPort, OpensWithTheLineSettingsAndMovesBytesBothWays)
{
    ASSERT_TRUE(OpenCable());
    EXPECT_TRUE(port->IsValid());
    EXPECT_EQ(port->PortStatus(), TCommPort::psOpen);
    EXPECT_EQ(port->GetCurrentFileName(),
        TCommPort::DeviceNameSpace + QStringLiteral("USB#VID_0403&PID_6015#FT4KX2AB"));
    const DCB line = cable->Line();
    EXPECT_EQ(line.BaudRate, 19200u);
    EXPECT_EQ(line.ByteSize, 8);
    EXPECT_EQ(line.Parity, ODDPARITY);
    EXPECT_EQ(line.StopBits, ONESTOPBIT);

    EXPECT_EQ(port->Write("\x55\x01\x02", 3), 3u);
    EXPECT_EQ(cable->Sent(), QByteArray("\x55\x01\x02"));

    port->SetAutoReceive(true);
    cable->Receive(QByteArray("\x55\xAA\x00\x07", 4));
    // The bytes may come in more than one read event, so their total is awaited and the read lines
    // in the log are not compared.
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.read.size() == 4; }, 2000));
    EXPECT_EQ(events.read, QByteArray("\x55\xAA\x00\x07", 4));
    EXPECT_EQ(events.log.mid(0, 3), (QStringList{ "open 0", "opened", "write 3 0" }));

    EXPECT_TRUE(port->Close());
    EXPECT_EQ(events.log.mid(events.log.size() - 2), (QStringList{ "closing 0 0", "closed 0 0" }));
    EXPECT_FALSE(cable->Open());
}

TEST_F(FtdiPort, PendingReadIsCompletedByTheWorker)
{
    ASSERT_TRUE(OpenCable());
    port->SetSynchronousIO(false);
    // The read waits for its bytes however late a loaded machine lets the
    // test send them; the line's own few milliseconds would end it empty.
    ASSERT_TRUE(port->SetTimeOuts(COMMTIMEOUTS{ 0, 0, 30000, 0, 0 }));
    char buffer[4] = {};
    // A return of 0 with ERROR_IO_PENDING means the read has been queued, not that it failed. The
    // buffer belongs to the port until the read event comes, so it has to outlive the wait below.
    EXPECT_EQ(port->Read(buffer, 4), 0u);
    EXPECT_EQ(GetLastError(), ERROR_IO_PENDING);
    EXPECT_TRUE(port->GetReadBufferBusy(buffer));
    cable->Receive("abcd");
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.read == "abcd"; }, 10000));
    EXPECT_FALSE(port->GetReadPending());
    EXPECT_EQ(events.log.count(QStringLiteral("read 4 0")), 1);
}

TEST_F(FtdiPort, TransferArgumentsAreChecked)
{
    char buffer[2];
    EXPECT_EQ(port->Read(buffer, 2), 0u); // no worker: nothing at all
    ASSERT_TRUE(OpenCable());
    // Clearing the last error makes sure the code checked next comes from this call and not from
    // an earlier one.
    SetLastError(0);
    EXPECT_EQ(port->Read(nullptr, 2), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(port->Write(buffer, 0), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(cable->Sent().isEmpty());
}

TEST_F(FtdiPort, MissingCableFailsTheOpenWithInvalidHandle)
{
    cable->Pull();
    EXPECT_FALSE(OpenCable());
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.closed == 1; }, 2000));
    // 6 is ERROR_INVALID_HANDLE. A failed open still raises closing and closed, but no "opened".
    EXPECT_EQ(events.log, (QStringList{ "open 6", "closing 6 2", "closed 6 2" }));
    EXPECT_EQ(port->PortStatus(), TCommPort::psClosed);
    // Each attempt lists the buses: the 3-s time-out is not spent relisting
    // them every few milliseconds.
    EXPECT_LE(bus.Listings(), 45);
}

TEST_F(FtdiPort, OpenAtUnchangedLineSettingsKeepsTheTimeOutRecord)
{
    const COMMTIMEOUTS record{ 50, 2, 40, 3, 30 };
    for (bool sameLine : { true, false }) {
        SCOPED_TRACE(sameLine ? "same line settings" : "another baud rate");
        ASSERT_TRUE(OpenCable());
        ASSERT_TRUE(port->Close());
        // The record is set while the port is closed, after an open at 19200 baud. The next open
        // at 19200 must leave it alone; the one at 9600 must replace it.
        port->SetTimeOuts(record);
        const std::uint32_t baud = sameLine ? 19200 : 9600;
        ASSERT_TRUE(port->Open(QStringLiteral("FT4KX2AB"), baud, sParityOdd, 8, sStopBits1));
        EXPECT_EQ(port->TimeOuts() == record, sameLine);
        ASSERT_TRUE(port->Close());
    }
}

TEST_F(FtdiPort, CableThatRefusesTheSettingsIsClosedAgain)
{
    cable->SetRefuseLine(true);
    EXPECT_FALSE(OpenCable());
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.closed == 1; }, 2000));
    // 5 is ERROR_ACCESS_DENIED. Closed carries 0 here, where a missing cable gives 6: this time
    // there was an open cable, and closing it worked.
    EXPECT_EQ(events.log, (QStringList{ "open 5", "closing 5 2", "closed 0 2" }));
    EXPECT_FALSE(cable->Open());
}

TEST_F(FtdiPort, CablePluggedInDuringTheOpenIsTaken)
{
    cable->Pull();
    // The timer fires only while the event loop runs, which is in the wait below. This works
    // because the asynchronous open returns at once and keeps looking for the cable.
    QTimer::singleShot(300, [&] { cable->Plug(); });
    EXPECT_TRUE(OpenCable(false)); // the outcome comes as events
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.log.contains("opened"); }, 3000));
    EXPECT_EQ(events.log.first(), QStringLiteral("open 0"));
}

TEST_F(FtdiPort, CloseWhileOpeningAbortsTheOpen)
{
    cable->Pull();
    EXPECT_TRUE(OpenCable(false));
    // The worker is trying: it has looked for the cable.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus.Listings() > 0; }, 5000));
    EXPECT_TRUE(port->Close());
    // 995 is ERROR_OPERATION_ABORTED. The log is compared without waiting, so Close must have
    // raised all three events by the time it returns.
    EXPECT_EQ(events.log, (QStringList{ "open 995", "closing 995 0", "closed 0 0" }));
}

TEST_F(FtdiPort, PulledCableMidTransferIsReportedOnceAndClosesCleanly)
{
    ASSERT_TRUE(OpenCable());
    port->SetSynchronousIO(false);
    // The read ends only by its count or the loss, never by the pause
    // between the bytes and the pull, however the threads are scheduled.
    ASSERT_TRUE(port->SetTimeOuts(COMMTIMEOUTS{ 0, 0, 0, 0, 0 }));
    char buffer[8];
    EXPECT_EQ(port->Read(buffer, 8), 0u);
    cable->Receive("abc");
    cable->Pull();
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.modemLost > 0; }, 2000));
    // The extra time gives a second report of the same loss the chance to show up.
    QTest::qWait(100);
    EXPECT_EQ(events.modemLost, 1);
    // The three bytes that came before the pull are still counted, but the read ends with error 5,
    // so the Recorder does not keep them.
    EXPECT_TRUE(events.log.contains(QStringLiteral("read 3 5")));
    EXPECT_EQ(port->PortStatus(), TCommPort::psOpen); // the users decide

    EXPECT_EQ(port->Write("x", 1), 0u);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // Using the port after the loss reports it again, once for the failed write.
    EXPECT_EQ(events.modemLost, 2);

    EXPECT_TRUE(port->Close());
    EXPECT_EQ(events.closed, 1);
    EXPECT_EQ(events.log.last(), QStringLiteral("closed 0 0"));
    EXPECT_FALSE(port->IsValid());
}

TEST_F(FtdiPort, CloseFromInsideAReadHandlerDoesNotWaitForTheWorker)
{
    ASSERT_TRUE(OpenCable());
    port->SetAutoReceive(true);
    // It starts as true, so the false expected below also proves that the handler ran.
    bool closeResult = true;
    std::uint32_t closeError = 0;
    events.onRead = [&] {
        closeResult = port->Close();
        closeError = GetLastError();
    };
    cable->Receive("z");
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.closed == 1; }, 2000));
    EXPECT_FALSE(closeResult);
    EXPECT_EQ(closeError, ERROR_NOT_READY);
    // 21 is ERROR_NOT_READY: Close returns false because the worker is still running, yet the
    // closed event has been raised. The worker's own end later must not raise another.
    EXPECT_EQ(events.log.last(), QStringLiteral("closed 21 0"));
    // The worker ends by itself and lets the cable go.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cable->Open(); }, 2000));
    EXPECT_EQ(events.closed, 1);
}

TEST_F(FtdiPort, CloseFromTheOpenHandlerOfASynchronousOpenLetsTheWorkerGo)
{
    // The close waits for the worker and frees it; the open must not touch
    // it afterwards.
    events.onOpen = [&] { EXPECT_TRUE(port->Close()); };
    EXPECT_TRUE(OpenCable());
    // There is no "opened", since the port was closed before the open got that far. The open
    // itself still counts as a success.
    EXPECT_EQ(events.log, (QStringList{ "open 0", "closing 0 0", "closed 0 0" }));
    EXPECT_EQ(port->PortStatus(), TCommPort::psClosed);
    EXPECT_FALSE(cable->Open());
    // The hook was used up by the first open, so this one stays open.
    EXPECT_TRUE(OpenCable()); // and the cable is free for the next open
    EXPECT_TRUE(port->IsValid());
}

TEST_F(FtdiPort, TtyPathResolvesToItsChip)
{
    QTemporaryDir dev;
    const QString mine = dev.filePath("ttyUSB4"), others = dev.filePath("ttyUSB3"), link = dev.filePath("by-id");
    for (const QString& tty : { mine, others }) {
        QFile file(tty);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The link points to the first tty, so the lookup must follow it to the real path before
    // comparing. The second cable with its own tty shows that the right one is picked.
    ASSERT_TRUE(QFile::link(mine, link));
    bus.SetTtyPath(*cable, mine);
    bus.SetTtyPath(*bus.AddCable("OTHER1", 0x04036001, 0x2222), others);

    QString fileName;
    EXPECT_EQ(TFTDSerialPort::CommPortNameToSerialNumber(link, fileName, false, nullptr), QByteArray("FT4KX2AB"));
    EXPECT_EQ(fileName, QStringLiteral("USB#VID_0403&PID_6015#FT4KX2AB"));
    EXPECT_TRUE(
        TFTDSerialPort::CommPortNameToSerialNumber(dev.filePath("ttyUSB9"), fileName, false, nullptr).isEmpty());
    ASSERT_TRUE(port->Open(mine, 19200, sParityOdd, 8, sStopBits1));
    EXPECT_TRUE(cable->Open());
}

TEST_F(FtdiPort, CableWhoseTtyAnotherProgramHoldsIsNotTaken)
{
    PtyPair pty;
    ASSERT_TRUE(pty.Valid());
    bus.SetTtyPath(*cable, pty.SlavePath());
    auto serial = std::make_unique<TSerialPort>(nullptr, 19200, sParityOdd, 8, sStopBits1);
    ASSERT_TRUE(serial->Open(pty.SlavePath())) << GetLastError();

    EXPECT_FALSE(OpenCable());
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(events.log.value(0), QStringLiteral("open 6"));
    // The cable was passed over without even being opened, so the holder of the tty is not
    // disturbed.
    EXPECT_EQ(cable->Opens(), 0);

    // Once the tty is released, the same port can take the cable without further setup.
    serial.reset();
    ASSERT_TRUE(OpenCable());
    EXPECT_TRUE(cable->Open());
}

TEST_F(FtdiPort, ComPortNameResolvesToTheFreeCableWithThatNumber)
{
    bus.SetComPort(*cable, 7);
    bus.SetComPort(*bus.AddCable("OTHER1", 0x04036001, 0x2222), 8);
    QString fileName = QStringLiteral("untouched");
    EXPECT_EQ(TFTDSerialPort::CommPortNameToSerialNumber(QStringLiteral("COM8"), fileName, false, nullptr),
        QByteArray("OTHER1"));
    EXPECT_EQ(fileName, QStringLiteral("USB#VID_0403&PID_6001#OTHER1"));
    fileName = QStringLiteral("untouched");
    EXPECT_TRUE(TFTDSerialPort::CommPortNameToSerialNumber(QStringLiteral("COM9"), fileName, true, nullptr).isEmpty());
    // A failed lookup leaves the caller's file name as it was, so the returned serial has to be
    // checked first.
    EXPECT_EQ(fileName, QStringLiteral("untouched"));

    port->SetPortName(QStringLiteral("COM7"));
    EXPECT_EQ(port->FileName(), TCommPort::DeviceNameSpace + QStringLiteral("USB#VID_0403&PID_6015#FT4KX2AB"));
    // A bare serial number does not resolve to a file name here and clears the one left from COM7,
    // although Open accepts such a name.
    port->SetPortName(QStringLiteral("FT4KX2AB"));
    EXPECT_TRUE(port->FileName().isEmpty());

    // A cable open in this process is asked through its own handle.
    ASSERT_TRUE(OpenCable());
    fileName.clear();
    EXPECT_EQ(TFTDSerialPort::CommPortNameToSerialNumber(QStringLiteral("COM7"), fileName, false, nullptr),
        QByteArray("FT4KX2AB"));
}

TEST_F(FtdiPort, ReOpenByLocationUsesTheStoredAddress)
{
    ASSERT_TRUE(port->OpenByLocID(0x2131));
    EXPECT_EQ(port->OpenInfo().size(), 4);
    // Open without arguments goes by the four stored bytes. The port is still open at this point,
    // so it is closed first, with reason 1, and the cable is opened a second time.
    ASSERT_TRUE(port->Open());
    EXPECT_EQ(cable->Opens(), 2);
    EXPECT_TRUE(events.log.contains(QStringLiteral("closed 0 1")));
    std::vector<TFTDevInfo> list;
    EXPECT_EQ(TFTDSerialPort::GetPortList(list), 1u);
    // The listing includes a cable this process holds and marks it as opened.
    EXPECT_EQ(list[0].Flags & D2xx::FT_FLAGS_OPENED, 1u);
}

} // namespace
