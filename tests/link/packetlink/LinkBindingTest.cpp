// The packet link's own component side: its port, its line settings, the
// order of its open events.
#include "tests/link/packetlink/LinkFixture.h"

#include "link/TSerialPort.h"

using namespace LinkFixture;

namespace {

// Follows one link through its port states: its own serial port, one bound from outside, none
// after that one is deleted, and its own again. Only SetCommPort(nullptr) brings the internal port
// back; deleting the bound port does not.
TEST(LinkBinding, FallsBackToItsOwnSerialPortOnlyWhenAskedTo)
{
    TMorvConnection link(nullptr);
    auto* internal = dynamic_cast<TSerialPort*>(link.GetCommPort());
    ASSERT_NE(internal, nullptr);
    EXPECT_EQ(link.ComponentCount(), 3) << "two timers and the port";

    // The simulated port belongs to a separate owner, so it does not count among the link's
    // components and the drop from 3 to 2 shows that the internal port has gone.
    TComponent owner(nullptr);
    auto* sim = new SimCommPort(&owner);
    link.SetCommPort(sim);
    EXPECT_EQ(link.GetCommPort(), sim);
    EXPECT_EQ(link.ComponentCount(), 2) << "the internal port is freed";

    ASSERT_TRUE(link.Open());
    link.SetCommPort(sim);
    EXPECT_TRUE(sim->IsValid()) << "binding the bound port again closes nothing";

    delete sim;
    EXPECT_EQ(link.GetCommPort(), nullptr) << "a freed port leaves the link without one";
    EXPECT_FALSE(link.IsValid());
    EXPECT_EQ(link.GetPortStatus(), TCommPort::psClosed);
    EXPECT_FALSE(link.Open());

    link.SetCommPort(nullptr);
    EXPECT_NE(dynamic_cast<TSerialPort*>(link.GetCommPort()), nullptr) << "a new internal port";
}

TEST(LinkBinding, LineSettingsReachThePortOnlyWhenTheyChange)
{
    TMorvConnection link(nullptr);
    const TCommState& s = link.CommState();
    EXPECT_EQ(s.DCBlength, 28u);
    EXPECT_EQ(s.BaudRate, 19200u);
    EXPECT_EQ(s.ByteSize, 8);
    EXPECT_EQ(s.Parity, sParityOdd);
    EXPECT_EQ(s.StopBits, sStopBits1);
    EXPECT_EQ(s.fBinary, 1u);
    EXPECT_EQ(s.fParity, 1u);
    EXPECT_EQ(s.fTXContinueOnXoff, 1u);
    EXPECT_EQ(s.XoffLim, 1);
    EXPECT_EQ(static_cast<std::uint8_t>(s.EvtChar), 0x55);
    EXPECT_TRUE(link.HalfDuplex());
    EXPECT_TRUE(link.CanMergeWrites());

    auto* sim = new SimCommPort(&link);
    link.SetCommPort(sim);
    // Sets the port apart from the link, which still holds 19200. Asking the link for 19200 is
    // then no change and leaves 9600 in place, while 38400 is passed on.
    sim->SetBaudRate(9600);
    link.SetBaudRate(19200);
    EXPECT_EQ(sim->BaudRate(), 9600u) << "an unchanged value leaves the port alone";
    link.SetBaudRate(38400);
    EXPECT_EQ(sim->BaudRate(), 38400u);
    EXPECT_FALSE(link.SetFlowControl(4));
    EXPECT_TRUE(link.SetFlowControl(3));
    EXPECT_EQ(sim->CommState().fOutX, 1u);
}

TEST(LinkBinding, OpenEventsComeInOrderAndWriteCompletionsOfOthersStartNoPass)
{
    TMorvConnection link(nullptr);
    auto* sim = new SimCommPort(&link);
    link.SetCommPort(sim);
    LinkRecorder recorder(&link);
    ASSERT_TRUE(link.Open());
    EXPECT_EQ(recorder.Events, QStringList({ "opening  0", "open  0", "opened  0" })) << "an empty name passes as such";

    // Drops what opening and the first quiet wait recorded, so the check below sees only the
    // effect of the foreign write.
    ASSERT_TRUE(WaitFor([&] { return !link.IsRxTimerEnabled(); }));
    recorder.Events.clear();
    const QByteArray foreign = Notice();
    // Written straight to the port, past the link's queue, so its completion belongs to none of
    // the link's requests.
    sim->Write(foreign.constData(), static_cast<std::uint32_t>(foreign.size()));
    EXPECT_FALSE(recorder.Events.join(' ').contains(QStringLiteral("can transmit")));
}

TEST(LinkBinding, AFailedOpenFiresNoOpened)
{
    TMorvConnection link(nullptr);
    LinkRecorder recorder(&link);
    // On Linux this is a readable text file, not a serial device.
    link.SetPortName(QStringLiteral("/proc/version"));
    EXPECT_FALSE(link.Open());
    ASSERT_GE(recorder.Events.size(), 2);
    // The space after "open" keeps "opened" from passing for it.
    EXPECT_TRUE(recorder.Events[1].startsWith(QStringLiteral("open ")));
    EXPECT_FALSE(recorder.Events.join(' ').contains(QStringLiteral("opened")));
}

} // namespace
