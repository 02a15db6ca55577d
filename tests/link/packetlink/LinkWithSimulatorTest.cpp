// The packet link against the simulated controller, in-process and over a
// pseudo-terminal opened with the real serial port: pages read intact, the
// faults of the line, every request ending exactly once, and the bytes
// reaching the link in chunks rather than one by one.
#include "tests/link/packetlink/LinkFixture.h"

#include "link/TMorvPacketSet.h"
#include "link/TSerialPort.h"
#include "tests/support/SimLinkSoak.h"
#include "tests/support/SimPtyLine.h"

#include <map>

using namespace LinkFixture;
using Fault = SimFaultScript::TFault;

namespace {

struct Page {
    int area, page;
};
const Page Pages[] = { { 1, 0 }, { 3, 1 }, { 1, 5 }, { 5, 0 }, { 3, 3 } };

std::uint32_t ReplyLength(const Page& p)
{
    return p.area == 1 ? 262 : p.area == 3 ? 506 : 518;
}

// How each request ended: the sound replies that matched it and its final
// loss report, by the request's number (UserData).
struct Endings {
    std::map<std::uint32_t, int> replies, losses;
    QStringList Problems(std::uint32_t Requests) const
    {
        QStringList problems;
        for (std::uint32_t id = 0; id < Requests; ++id) {
            const int r = replies.count(id) ? replies.at(id) : 0, l = losses.count(id) ? losses.at(id) : 0;
            if (r + l != 1)
                problems << QStringLiteral("request %1: %2 replies, %3 final losses").arg(id).arg(r).arg(l);
        }
        return problems;
    }
};

Endings EndingsOf(const LinkRecorder& recorder)
{
    Endings endings;
    for (const auto& p : recorder.GoodPackets())
        if (p.Matched && p.Bytes.size() > 7)
            ++endings.replies[p.UserData];
    for (const auto& lost : recorder.ReplyLosses)
        if (lost.Item.IsLastTry() || lost.Reason == ptrPortClosed)
            ++endings.losses[lost.Item.UserData];
    return endings;
}

// Queues a read of each page in turn, Count in all, numbered from 0, each
// waiting Slack milliseconds beyond the reply's computed time-out.
void QueueReads(TMorvConnection& link, int Count, std::uint32_t Retries, std::uint32_t Slack = 60)
{
    for (int i = 0; i < Count; ++i) {
        const Page& p = Pages[i % std::size(Pages)];
        const QByteArray request = ReadPage(p.area, p.page);
        TMorvPacketsMsg reply;
        TMorvPacketSet::PacketsMsgFromHeader1(reply, reinterpret_cast<const uint8_t*>(request.constData()),
            static_cast<unsigned>(request.size()), ProgModeAny);
        ASSERT_TRUE(link.SendPacketData(request, link.CalculateTxTimeOut(ReplyLength(p)) + Slack, &reply, 0, Retries, i,
            false));
    }
}

class LinkWithSimulator : public Fixture {
protected:
    SimController* Peer() override { return &sim; }
    SimController sim;
};

TEST_F(LinkWithSimulator, ReadsPagesIntact)
{
    QueueReads(*link, 5, 3);
    ASSERT_TRUE(WaitFor([&] { return recorder->GoodPackets().size() == 10 && Idle(); }));
    int at = 0;
    for (const auto& p : recorder->GoodPackets()) {
        if (!p.Matched)
            continue;
        const Page& page = Pages[at++];
        EXPECT_EQ(TestPackets::Data1(p.Bytes), sim.Page(page.area, page.page)) << page.area << "/" << page.page;
    }
    EXPECT_EQ(at, 5);
    EXPECT_TRUE(recorder->ReplyLosses.empty());
    EXPECT_TRUE(recorder->PacketLosses.empty());
}

TEST_F(LinkWithSimulator, EachFaultEndsTheRequestOnce)
{
    struct Case {
        Fault fault;
        std::uint32_t retries;
        bool answered; // a sound reply ends it, else a final loss report
    };
    sim.Faults().SetDelayMs(400);
    for (const Case& c : { Case{ Fault::Drop, 1, true }, Case{ Fault::Drop, 0, false }, Case{ Fault::Delay, 1, true },
             Case{ Fault::Duplicate, 0, true }, Case{ Fault::Truncate, 1, true }, Case{ Fault::Truncate, 0, false },
             Case{ Fault::Corrupt, 1, true }, Case{ Fault::Corrupt, 0, false } }) {
        const QString name = SimFaultScript::Name(c.fault);
        LinkRecorder recorder(link.get());
        sim.Faults().Next(c.fault);
        QueueReads(*link, 2, c.retries);
        ASSERT_TRUE(WaitFor([&] { return EndingsOf(recorder).Problems(2).isEmpty() && Idle(); }, 5000))
            << name.toStdString() << ": " << EndingsOf(recorder).Problems(2).join("; ").toStdString();
        // Idle waits for the late reply too; it must not end anything a
        // second time.
        Settle();
        const Endings endings = EndingsOf(recorder);
        EXPECT_TRUE(endings.Problems(2).isEmpty()) << name.toStdString();
        EXPECT_EQ(endings.replies.count(0) == 1, c.answered) << name.toStdString();
        EXPECT_EQ(endings.replies.count(1), 1u) << name.toStdString() << ": the next request is answered";
    }
}

TEST_F(LinkWithSimulator, UnderOneFaultInTenEveryRequestEndsExactlyOnce)
{
    sim.Faults().SetRandom(10, 20240315);
    sim.Faults().SetDelayMs(350);
    constexpr int requests = 200;
    QueueReads(*link, requests, 2);
    // Idle once the last late reply has come too.
    ASSERT_TRUE(WaitFor([&] { return link->GetTxQue().empty() && Idle(); }, 60000));
    Settle();
    const QStringList problems = EndingsOf(*recorder).Problems(requests);
    EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString()
                                    << "\nfaults: " << sim.Faults().Log().join(", ").toStdString();
    EXPECT_GT(sim.Faults().Log().size(), 10);
}

TEST(LinkSoak, ManyLinksUnderMixedFaultsEndEachRequestOnceWithItsOwnData)
{
    SimLinkSoak soak(20, 75, 10, 20261212);
    ASSERT_EQ(soak.Requests(), 3000);
    const bool ended = soak.Run(120000);
    const QStringList problems = soak.Problems();
    EXPECT_TRUE(ended && problems.isEmpty()) << problems.mid(0, 20).join("\n").toStdString();
    EXPECT_EQ(soak.WrongDeliveries(), 0);
    EXPECT_GT(soak.Faults(), 200) << "one reply in ten suffers";
}

TEST_F(LinkWithSimulator, TheDeviceVanishingMidReplyEndsTheRequestWithoutRetry)
{
    sim.Faults().Next(Fault::Vanish);
    QueueReads(*link, 3, 5);
    ASSERT_TRUE(WaitFor([&] { return !link->IsValid(); }));
    ASSERT_EQ(recorder->ReplyLosses.size(), 1u);
    EXPECT_EQ(recorder->ReplyLosses[0].Reason, ptrPortClosed);
    EXPECT_TRUE(link->GetTxQue().empty()) << "what was queued is dropped";
    EXPECT_FALSE(recorder->PacketLosses.empty() && recorder->Packets.size() < 2) << "the half reply is settled";
}

// ---------------------------------------------------------------- over the real serial port

class LinkOverPty : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(line.Valid());
        link = std::make_unique<TMorvConnection>(nullptr);
        recorder = std::make_unique<LinkRecorder>(link.get());
        link->SetPortName(line.SlavePath());
        ASSERT_TRUE(link->Open()) << link->GetPortStatus();
        ASSERT_TRUE(WaitFor([this] { return !link->IsRxTimerEnabled(); }));
    }
    void TearDown() override
    {
        link.reset();
        recorder.reset();
    }

    SimPtyLine line;
    std::unique_ptr<TMorvConnection> link;
    std::unique_ptr<LinkRecorder> recorder;
};

TEST_F(LinkOverPty, ReadsPagesAtTheLinePace)
{
    auto* port = dynamic_cast<TSerialPort*>(link->GetCommPort());
    ASSERT_NE(port, nullptr) << "the link's own serial port";
    EXPECT_EQ(port->CommState().Parity, sParityOdd) << "8O1 asked for";
    EXPECT_EQ(port->CommState().BaudRate, 19200u);

    // The replies wait long enough for this process's threads to be
    // scheduled late on a busy machine; that the computed time-outs cover
    // the paced replies is read from the line's own schedule.
    QueueReads(*link, 5, 3, 20000);
    ASSERT_TRUE(WaitFor([&] { return EndingsOf(*recorder).Problems(5).isEmpty(); }, 60000));
    EXPECT_TRUE(recorder->ReplyLosses.empty());
    const std::vector<double> spans = line.AnswerSpans();
    ASSERT_EQ(spans.size(), 5u);
    for (std::size_t i = 0; i < spans.size(); ++i)
        EXPECT_LT(spans[i], link->CalculateTxTimeOut(ReplyLength(Pages[i]))) << "read " << i;
    int at = 0;
    for (const auto& p : recorder->GoodPackets())
        if (p.Matched) {
            QByteArray page;
            line.WithController([&](SimController& sim) { page = sim.Page(Pages[at].area, Pages[at].page); });
            EXPECT_EQ(TestPackets::Data1(p.Bytes), page);
            ++at;
        }
    EXPECT_EQ(at, 5);
}

// Counts the reads of a port that brought bytes, and the bytes.
class ReadCounter : public TObject {
public:
    explicit ReadCounter(TCommPort& Port) : FPort(Port)
    {
        FPort.ReadListeners.Add(TCommTransferEvent(this, &ReadCounter::Read));
    }
    ~ReadCounter() override { FPort.ReadListeners.Remove(TCommTransferEvent(this, &ReadCounter::Read)); }

    int Reads = 0;
    long Bytes = 0;

private:
    void Read(TObject*, const std::uint8_t*, std::uint32_t, std::uint32_t Transferred, TCommErrorMask, std::uint32_t)
    {
        Reads += Transferred != 0;
        Bytes += Transferred;
    }

    TCommPort& FPort;
};

TEST_F(LinkOverPty, ThePortAnnouncesEchoesAndRepliesInChunksNotByteByByte)
{
    ReadCounter counter(*link->GetCommPort());
    QueueReads(*link, 5, 3);
    ASSERT_TRUE(WaitFor([&] { return EndingsOf(*recorder).Problems(5).isEmpty(); }, 10000));
    EXPECT_TRUE(recorder->ReplyLosses.empty()) << recorder->Events.join("\n").toStdString();
    // The link tells the port how many bytes it awaits: the echo of its
    // request, the rest of a header, the rest of a packet. A byte at a time
    // would be one read a byte; a line that pauses now and then splits a
    // chunk, so the bound leaves room.
    EXPECT_GT(counter.Bytes, 2000);
    EXPECT_LT(counter.Reads * 8, counter.Bytes) << counter.Reads << " reads for " << counter.Bytes << " bytes";
}

TEST_F(LinkOverPty, RetriesLostRepliesAndEndsEachRequestOnce)
{
    line.WithController([](SimController& sim) {
        sim.Faults().Next(SimFaultScript::TFault::Drop);
        sim.Faults().Next(SimFaultScript::TFault::Corrupt);
        sim.Faults().Next(SimFaultScript::TFault::Truncate);
    });
    QueueReads(*link, 4, 3); // the three faults hit the first request in turn
    ASSERT_TRUE(WaitFor([&] { return EndingsOf(*recorder).Problems(4).isEmpty(); }, 15000))
        << EndingsOf(*recorder).Problems(4).join("; ").toStdString();
    EXPECT_EQ(EndingsOf(*recorder).replies.size(), 4u);
    EXPECT_EQ(recorder->ReplyLosses.size(), 3u) << recorder->Events.join("\n").toStdString();
}

TEST_F(LinkOverPty, ClosingMidReplySettlesItOnce)
{
    QueueReads(*link, 3, 5);
    ASSERT_TRUE(WaitFor([&] { return link->RxBuffer().size() > 100; }, 3000)) << "a reply is arriving";
    link->Close();
    EXPECT_FALSE(link->IsValid());
    ASSERT_EQ(recorder->ReplyLosses.size(), 1u);
    EXPECT_EQ(recorder->ReplyLosses[0].Reason, ptrPortClosed);
    EXPECT_TRUE(link->GetTxQue().empty());
    EXPECT_TRUE(link->RxBuffer().empty());
    EXPECT_TRUE(recorder->Events.filter(QStringLiteral("closed")).size() == 1);
}

} // namespace
