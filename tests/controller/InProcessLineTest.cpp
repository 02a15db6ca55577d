// The in-process line behaves as a real port under a busy event loop: bytes
// whose time has come wait in the input queue for the program's own read, and
// are handed over once, not again by their later event.
#include "tests/support/SimCommPort.h"
#include "tests/support/SimController.h"
#include "tests/support/TestPackets.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

class ReadCounter : public TObject {
public:
    explicit ReadCounter(TCommPort& Port) : port(Port) { Port.OnRead = TCommTransferEvent(this, &ReadCounter::Read); }
    ~ReadCounter() override { port.OnRead = nullptr; }
    void Read(TObject*, const std::uint8_t* Buffer, std::uint32_t, std::uint32_t Transferred, TCommErrorMask,
        std::uint32_t)
    {
        bytes += QByteArray(reinterpret_cast<const char*>(Buffer), static_cast<qsizetype>(Transferred));
        ++events;
    }

    TCommPort& port;
    QByteArray bytes;
    int events = 0;
};

TEST(InProcessLine, AReplysBytesAreHandedOverOnceWhetherTheProgramsReadOrTheirEventComesFirst)
{
    for (const bool readFirst : { true, false }) {
        SimController sim; // echoes what it is sent, at once
        SimCommPort port(nullptr, &sim);
        ASSERT_TRUE(port.Open(QStringLiteral("sim"), 19200, sParityOdd, 8, sStopBits1));
        ReadCounter counter(port);
        ASSERT_EQ(port.Write("\x55\xAA", 2), 2u);
        QByteArray read;
        if (readFirst)
            EXPECT_EQ(port.ReadExisting(read, false), 2u) << "due at once, so already in the input queue";
        else
            ASSERT_TRUE(QTest::qWaitFor([&] { return counter.events == 1; }, 30000));
        EXPECT_EQ(port.ReadExisting(read, true), 0u) << readFirst;
        // A later echo comes after every event still scheduled for the first.
        ASSERT_EQ(port.Write("\x01", 1), 1u);
        ASSERT_TRUE(QTest::qWaitFor([&] { return counter.events == 2; }, 30000)) << readFirst;
        EXPECT_EQ(counter.bytes, QByteArray("\x55\xAA\x01", 3)) << readFirst;
        EXPECT_EQ(port.Pending(), 0) << readFirst;
    }
}

// A delayed reply still on its way holds back none of the bytes due after it:
// the program's read takes them, as their events would bring them.
TEST(InProcessLine, BytesDueBehindADelayedReplyAreInTheInputQueue)
{
    SimController sim;
    sim.SetEcho(false);
    sim.Faults().SetDelayMs(60000);
    sim.Faults().Next(SimFaultScript::TFault::Delay);
    SimCommPort port(nullptr, &sim);
    ASSERT_TRUE(port.Open(QStringLiteral("sim"), 19200, sParityOdd, 8, sStopBits1));
    const QByteArray identify = TestPackets::Make1(0, 0, 0, 0, QByteArray(1, 0x21));
    for (int request = 0; request < 2; ++request)
        ASSERT_EQ(port.Write(identify.constData(), static_cast<std::uint32_t>(identify.size())),
            static_cast<std::uint32_t>(identify.size()));
    QByteArray read;
    ASSERT_GT(port.ReadExisting(read, false), 0u) << "the second reply is due at once";
    EXPECT_EQ(TestPackets::Data1(read), sim.Identification());
    EXPECT_EQ(port.Pending(), 1) << "the delayed first reply";
}

} // namespace
