// The WLAN port: a port whose open, writes, reads and close go through the
// WLAN service to the simulated module and the controller behind it.
#include "link/TMorvLANPort.h"
#include "tests/support/SimController.h"
#include "tests/support/SimWlanModule.h"
#include "tests/support/TestPackets.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Upper bound for each qWaitFor, which runs the event loop and returns as soon as its condition
// holds, so only a failing test takes this long.
constexpr int Wait = 5000;
const QByteArray Identify = TestPackets::Make1(0, 0, 0, 0, QByteArray(1, 0x42));

// Turns each port event into one line of text, so a test checks the order, the arguments and the
// absence of further events with a single string comparison.
class PortLog : public TObject {
public:
    explicit PortLog(TMorvLANPort& p) : port(p)
    {
        p.OnOpening = TCommOpenEvent(this, &PortLog::Opening);
        p.OnOpen = TCommOpenEvent(this, &PortLog::Open);
        p.OnOpened = TCommOpenEvent(this, &PortLog::Opened);
        p.OnClosing = TCommCloseEvent(this, &PortLog::Closing);
        p.OnClosed = TCommCloseEvent(this, &PortLog::Closed);
        p.OnStatusUpdate = TCommStatusEvent(this, &PortLog::StatusUpdate);
        p.OnEvent = TCommEventEvent(this, &PortLog::Event);
        p.OnRead = TCommTransferEvent(this, &PortLog::Read);
        p.OnWrite = TCommTransferEvent(this, &PortLog::Write);
        p.OnModemListUpdate = TNotifyEvent(this, &PortLog::ListUpdate);
    }
    // The fixture declares the log after the port, so the log is destroyed first. The handlers are
    // taken off here because an event raised while the port is torn down would otherwise call into
    // a dead object.
    ~PortLog() override
    {
        port.OnOpening = port.OnOpen = port.OnOpened = nullptr;
        port.OnClosing = port.OnClosed = nullptr;
        port.OnStatusUpdate = nullptr;
        port.OnEvent = nullptr;
        port.OnRead = port.OnWrite = nullptr;
        port.OnModemListUpdate = nullptr;
    }
    // Hands over the lines joined with '|' and leaves the list empty, so each call covers only
    // what happened since the one before. The received bytes in read are not cleared.
    std::string Take() { return std::exchange(lines, {}).join('|').toStdString(); }

    QStringList lines;
    QByteArray read;
    bool valid = false; // IsValid as the open handler saw it

private:
    void Opening(TObject*, const QString& n, std::uint32_t r)
    {
        lines << QStringLiteral("opening %1 %2").arg(n).arg(r);
    }
    void Open(TObject*, const QString& n, std::uint32_t r)
    {
        // Sampled inside the handler, because a check after the wait could not tell whether the
        // port was already valid when the event was raised.
        valid = port.IsValid();
        lines << QStringLiteral("open %1 %2").arg(n).arg(r);
    }
    void Opened(TObject*, const QString& n, std::uint32_t r) { lines << QStringLiteral("opened %1 %2").arg(n).arg(r); }
    void Closing(TObject*, const QString& n, std::uint32_t r, TCommCloseReason why)
    {
        lines << QStringLiteral("closing %1 %2 %3").arg(n).arg(r).arg(why);
    }
    void Closed(TObject*, const QString& n, std::uint32_t r, TCommCloseReason why)
    {
        // The last number is the close reason: 0 after a call of Close, 2 in the tests where the
        // module is lost or the open fails.
        lines << QStringLiteral("closed %1 %2 %3").arg(n).arg(r).arg(why);
    }
    void StatusUpdate(TObject*, const TCommStatus& s, TCommErrorMask)
    {
        lines << QStringLiteral("status %1").arg(s.cbInQue);
    }
    void Event(TObject*, TCommEventMask m, std::uint32_t, const TCommStatus&, TCommErrorMask)
    {
        lines << QStringLiteral("event %1").arg(m);
    }
    void Read(TObject*, const std::uint8_t* b, std::uint32_t size, std::uint32_t n, TCommErrorMask, std::uint32_t)
    {
        lines << QStringLiteral("read %1 %2").arg(size).arg(n);
        // Only the n bytes delivered are taken, not the size asked for, and they are appended, so
        // an answer spread over several events still adds up.
        read += QByteArray(reinterpret_cast<const char*>(b), n);
    }
    void Write(TObject*, const std::uint8_t*, std::uint32_t size, std::uint32_t n, TCommErrorMask, std::uint32_t)
    {
        lines << QStringLiteral("write %1 %2").arg(size).arg(n);
    }
    void ListUpdate(TObject*) { lines << "list"; }

    TMorvLANPort& port;
};

class WlanPort : public ::testing::Test {
protected:
    // Members are built in declaration order: the controller, the module on top of it, the port
    // from the module's endpoints, then the log. The module can learn the port's listener only
    // once both exist, hence the call in the body.
    WlanPort() : port(nullptr, module.Endpoints()), log(port) { module.SetProgramPort(port.Service()->ListenerPort()); }
    void WaitOpen()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return port.IsValid() && port.GetDeviceList()->size() == 1; }, Wait));
        // A valid port may still have an exchange running, so the tests go on only when the
        // service is idle again.
        ASSERT_TRUE(QTest::qWaitFor([&] { return port.Service()->GetStatus() == TTCPConnection::tsIdle; }, Wait));
    }

    SimController controller;
    SimWlanModule module{ &controller };
    TMorvLANPort port;
    PortLog log;
};

TEST_F(WlanPort, OpensThroughTheModule)
{
    EXPECT_EQ(port.BaudRate(), 19200u);
    EXPECT_EQ(port.Parity(), sParityOdd);
    EXPECT_TRUE(port.AutoReceive());
    // Starts as nonzero so that the 0 below proves the call wrote the value.
    TCommModemStatus modem = 0xFFFF;
    EXPECT_TRUE(port.GetModemStatus(&modem));
    EXPECT_EQ(modem, 0u);

    // Any line settings: the same open.
    ASSERT_TRUE(port.Open("127.0.0.1", 9600, sParityNone, 7, sStopBits2));
    EXPECT_EQ(port.PortName(), "127.0.0.1");
    EXPECT_EQ(port.Service()->Host(), "127.0.0.1");
    EXPECT_FALSE(port.IsValid()) << "not before the module confirms";
    EXPECT_EQ(port.PortStatus(), TCommPort::psOpening);
    WaitOpen();
    EXPECT_TRUE(log.valid) << "valid from the open event on";
    EXPECT_EQ(log.Take(), "opening 127.0.0.1 0|open 127.0.0.1 0|opened 127.0.0.1 0|list");
    EXPECT_EQ(port.PortStatus(), TCommPort::psOpen);
    EXPECT_EQ(port.GetDeviceList()->front().Config.Text2, "SIM-WLAN");

    ASSERT_TRUE(port.Close());
    // Close, like Open, only starts the work. The closed state and its event need the event loop,
    // which has not run yet at this point.
    EXPECT_FALSE(port.IsValid()) << "closing at once";
    EXPECT_EQ(port.PortStatus(), TCommPort::psClosing);
    ASSERT_TRUE(QTest::qWaitFor([&] { return port.PortStatus() == TCommPort::psClosed; }, Wait));
    EXPECT_EQ(log.Take(), "closing 127.0.0.1 0 0|closed 127.0.0.1 0 0");
}

TEST_F(WlanPort, PacketsToTheControllerAndBack)
{
    std::uint8_t buffer[8];
    EXPECT_EQ(port.Write(Identify.constData(), static_cast<std::uint32_t>(Identify.size())), 0u) << "not open";
    ASSERT_TRUE(port.Open("127.0.0.1"));
    WaitOpen();
    log.Take();

    ASSERT_EQ(port.Write(Identify.constData(), static_cast<std::uint32_t>(Identify.size())),
        static_cast<std::uint32_t>(Identify.size()));
    // The echo alone does not end the wait: more than six further bytes must have arrived, so part
    // of the controller's answer is there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.read.size() > Identify.size() + 6; }, Wait));
    EXPECT_EQ(module.Datagrams().last(), Identify) << "one datagram per write";
    EXPECT_EQ(log.read.left(Identify.size()), Identify) << "the line's echo first";
    EXPECT_EQ(TestPackets::Data1(log.read.mid(Identify.size())), controller.Identification());
    const int n = static_cast<int>(log.read.size());
    // With a packet of 8 bytes and 30 bytes received, this would read "write 8 8|status 30|event
    // 1|read 30 30": echo and answer arrive in one read event.
    EXPECT_EQ(log.Take(),
        QStringLiteral("write %1 %1|status %2|event 1|read %2 %2").arg(Identify.size()).arg(n).toStdString());
    EXPECT_TRUE(port.RxBuffer().empty()) << "nothing is read on demand";
    EXPECT_EQ(port.Read(buffer, sizeof buffer), 0u);
    EXPECT_EQ(port.LastInQue(), 0u);
    EXPECT_EQ(port.GetQueLength(false), 0u) << "the module has no queue";
    TCommStatus status{};
    EXPECT_FALSE(port.GetStatus(status));
}

TEST_F(WlanPort, LineSettingsMeanNothingToTheModule)
{
    port.SetBaudRate(9600);
    port.SetDataBits(7);
    port.SetParity(sParityEven);
    port.SetStopBits(sStopBits2);
    port.SetDTRControl(cDTR_Enable);
    port.SetRTSControl(cRTS_Enable);
    EXPECT_FALSE(port.SetFlowControl(2));
    // The setters above are accepted without effect, so the state still shows the fixed line:
    // 19200 baud, 8 data bits, odd parity, one stop bit and no flow control.
    const TCommState& line = port.CommState();
    EXPECT_EQ(line.BaudRate, 19200u);
    EXPECT_EQ(line.ByteSize, 8);
    EXPECT_EQ(line.Parity, sParityOdd);
    EXPECT_EQ(line.StopBits, sStopBits1);
    EXPECT_EQ(line.fDtrControl, 0u);
    EXPECT_EQ(line.fRtsControl, 0u);
    EXPECT_EQ(line.fOutxCtsFlow, 0u);
}

TEST_F(WlanPort, LostModuleClosesThePortWithItsReason)
{
    // Set low before the open so that the loss of the module is noticed within Wait.
    port.Service()->SetConnectTimeout(300);
    ASSERT_TRUE(port.Open("127.0.0.1"));
    WaitOpen();
    log.Take();
    module.Vanish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return port.PortStatus() == TCommPort::psClosed; }, Wait));
    // Unlike a requested close, both events carry a nonzero code and reason 2. The list event
    // comes last, when the device list has been emptied.
    EXPECT_EQ(log.Take(), "closing 127.0.0.1 1460 2|closed 127.0.0.1 1460 2|list");
    EXPECT_TRUE(port.GetDeviceList()->empty());
    EXPECT_EQ(port.Write("x", 1), 0u);
}

TEST(WlanPortName, IsTheModulesDefaultAddressUntilSet)
{
    TMorvLANPort port(nullptr);
    EXPECT_EQ(port.PortName(), "192.168.4.1");
    EXPECT_EQ(port.Service()->Host(), "192.168.4.1");
}

// A confirmation that crosses the close never reports the port open.
TEST_F(WlanPort, CloseBeforeTheConfirmationReportsNoOpen)
{
    struct Case {
        const char* name;
        bool opened; // closed after a keep-alive of an open port, else while opening
        const char* events;
    };
    // While opening, the port name is still empty in the close events, which leaves two spaces:
    // "closing %1 %2 %3" with "", 0 and 0 gives "closing  0 0".
    for (const Case& c : { Case{ "opening", false, "opening 127.0.0.1 0|closing  0 0|closed  0 0" },
             Case{ "keep-alive", true, "closing 127.0.0.1 0 0|closed 127.0.0.1 0 0" } }) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(port.Open("127.0.0.1"));
        if (c.opened) {
            WaitOpen();
            log.Take();
            ASSERT_TRUE(port.Validate());
        }
        // No event loop runs between the Open or Validate above and this call, so the module's
        // answer is still outstanding when the close begins.
        ASSERT_TRUE(port.Close());
        ASSERT_TRUE(QTest::qWaitFor([&] { return port.PortStatus() == TCommPort::psClosed; }, Wait));
        EXPECT_EQ(log.Take(), c.events);
        // Both cases share one port, so commands left from this round must be gone before the next
        // Open.
        ASSERT_TRUE(QTest::qWaitFor([&] { return port.Service()->CommandQueue().empty(); }, Wait));
    }
}

TEST_F(WlanPort, AnOpenThatFailsAtOnceReturnsFalse)
{
    // An IPv6 address for a module reached over IPv4: refused inside the call.
    EXPECT_FALSE(port.Open("::1"));
    EXPECT_EQ(port.PortStatus(), TCommPort::psClosed);
    // Read without waiting, so all four events were raised before Open returned. The open event
    // also reports failure, through its nonzero code, and no "opened" follows it.
    EXPECT_EQ(log.Take(), "opening ::1 0|open  110|closing  110 2|closed  110 2");
}

TEST_F(WlanPort, RefusedOpenReportsThroughTheEvents)
{
    module.SetRefusing(true);
    // Here the attempt does start, so Open returns true and the same sequence as for an immediate
    // failure arrives later from the event loop.
    ASSERT_TRUE(port.Open("127.0.0.1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return port.PortStatus() == TCommPort::psClosed; }, Wait));
    EXPECT_EQ(log.Take(), "opening 127.0.0.1 0|open  110|closing  110 2|closed  110 2");
    EXPECT_FALSE(port.IsValid());
}

} // namespace
