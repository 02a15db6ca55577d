// The packet link's transmit side, with the test playing the far end.
#include "tests/link/packetlink/LinkFixture.h"

#include "link/MorvPacketMsg1_t_.h"

using namespace LinkFixture;

namespace {

// Drives the link's transmit queue through its send calls and checks two records of the outcome:
// the raw writes that reached the port, and the sent items and lost replies noted by the recorder.
// Items enter the queue through SendData, SendPacketData or a direct push, and leave when a queue
// pass finds the link free. Where a reply timer decides the outcome, the tests wait for it to run
// out. Cases looped inside one test share the fixture, so they reset the link and count writes
// from a remembered start.
class TransmitQueue : public Fixture {};

TEST(LinkTimeOuts, FollowTheLineSpeed)
{
    // No port is needed, as the times depend only on the byte count and the baud rate.
    TMorvConnection link(nullptr);
    struct Case {
        std::uint32_t bytes, time, timeOut, txTimeOut;
    };
    // The times fit 11 bits a byte at 19200 baud, rounded up: 100 bytes are 1100 bits, 57.3 ms, so
    // 58. The time-outs fit 1.2 times that plus 25, held between 40 and 500: 69.6 + 25 gives 95,
    // while 1029 bytes hit the upper bound. The transmit time-out is 40 more, even above that
    // bound (540).
    for (const Case& c : { Case{ 1, 1, 40, 80 }, Case{ 6, 4, 40, 80 }, Case{ 100, 58, 95, 135 },
             Case{ 200, 115, 163, 203 }, Case{ 1029, 590, 500, 540 } }) {
        EXPECT_EQ(link.CalculateTime(c.bytes), c.time) << c.bytes;
        EXPECT_EQ(link.CalculateTimeOut(c.bytes), c.timeOut) << c.bytes;
        EXPECT_EQ(link.CalculateTxTimeOut(c.bytes), c.txTimeOut) << c.bytes;
    }
    // The 64-bit overloads work in units of 100 ns and so round later: 572917 is 57.2917 ms. The
    // transmit time-out again adds 40 ms, here 400000 units.
    std::uint64_t time = 0, timeOut = 0, txTimeOut = 0;
    link.CalculateTime(time, 100);
    link.CalculateTimeOut(timeOut, 100);
    link.CalculateTxTimeOut(txTimeOut, 100);
    EXPECT_EQ(time, 572917u);
    EXPECT_EQ(timeOut, 937501u);
    EXPECT_EQ(txTimeOut, 1337501u);

    link.SetBaudRate(9600);
    EXPECT_EQ(link.CalculateTime(100), 115u) << "twice the time at half the speed";
}

TEST_F(TransmitQueue, MergesWhatAwaitsNothingIntoTheWriteOfTheNextRequest)
{
    for (bool merge : { true, false }) {
        link->SetCanMergeWrites(merge);
        port->Hold({}); // nothing
        // The port keeps its writes across both rounds, so this round's writes are cut out from
        // here on.
        const std::size_t writesBefore = port->Writes().size();
        recorder->Transmitted.clear();
        // Queued while the link is busy, so that they leave in one pass.
        link->SetTxTimeOut(-10'000'000);
        // True means accepted: with the link busy the notice is only queued.
        ASSERT_TRUE(link->SendData(Notice(), TTxQueItem::TimeOutAuto, false));
        ASSERT_TRUE(link->SendData(Notice(), TTxQueItem::TimeOutAuto, false));
        ASSERT_TRUE(link->SendPacketData(Identify(), 200, nullptr, 0, 0, 0, false));
        // Ends the artificial busy state without letting it expire, so that the explicit pass
        // below finds all three items waiting.
        link->StopTxTimer();
        ASSERT_TRUE(link->ProcessQueue(ptrSending));

        // Each item is recorded on its own, even when the three share a single write.
        ASSERT_EQ(recorder->Transmitted.size(), 3u) << "merge " << merge;
        EXPECT_EQ(recorder->Transmitted[0].TimeOut, 0u) << "no reply awaited: no wait";
        EXPECT_EQ(recorder->Transmitted[2].TimeOut, 200u);
        const std::vector<QByteArray> writes(port->Writes().begin() + writesBefore, port->Writes().end());
        if (merge)
            EXPECT_EQ(writes, std::vector<QByteArray>({ Notice() + Notice() + Identify() }));
        else
            EXPECT_EQ(writes, std::vector<QByteArray>({ Notice(), Notice(), Identify() }));
        EXPECT_TRUE(link->GetTxBusy()) << "the reply timer runs for the last item";
        // The last request still awaits its reply; the next round must start from an idle link.
        link->QueInit();
    }
}

TEST_F(TransmitQueue, ComputesAMissingTimeOutFromTheRequestLength)
{
    ASSERT_TRUE(link->SendPacketData(Identify(), TTxQueItem::TimeOutAuto, nullptr, 0, 0, 0, false));
    ASSERT_EQ(recorder->Transmitted.size(), 1u);
    // With TimeOutAuto a request gets a time from its own length, whereas the notices of the test
    // above got 0 from the same constant.
    EXPECT_EQ(recorder->Transmitted[0].TimeOut, link->CalculateTxTimeOut(Identify().size()));
    EXPECT_GT(recorder->Transmitted[0].TimeStamp, 0);
}

TEST_F(TransmitQueue, SendDataAwaitsNothingButPacketDataFindsTheRequestBehindANotice)
{
    // The call decides, not the bytes: the same request sent through SendData is marked as
    // awaiting no reply.
    ASSERT_TRUE(link->SendData(Identify(), 0, false));
    EXPECT_TRUE(recorder->Transmitted.back().NoReply());

    const QByteArray both = Notice() + Identify();
    ASSERT_TRUE(link->SendPacketData(both, 0, nullptr, 0, 0, 0, false));
    const TTxQueItem& item = recorder->Transmitted.back();
    // The offset skips the notice, so the awaited reply is worked out from the request behind it
    // and not from the first packet in the buffer.
    EXPECT_EQ(item.RequestOffset, static_cast<std::uint32_t>(Notice().size()));
    EXPECT_EQ(item.Reply.Type, mptProtocol1);
    EXPECT_EQ(item.Reply.Reply.Slot[0], MorvPacketMsg1_t_::Make(1, 0, 0, 0, 0));
}

TEST_F(TransmitQueue, ARequestWithoutReplyTimeSpendsItsRetriesAtOnce)
{
    ASSERT_TRUE(link->SendPacketData(Identify(), 0, nullptr, 0, 2, 0, false));
    EXPECT_EQ(port->Writes().size(), 3u) << "the first send and two more";
    // Only two losses so far for three sends, because the last one has no retry left to trigger
    // its report. Each report carries the count before it is lowered: 2, then 1.
    ASSERT_EQ(recorder->ReplyLosses.size(), 2u);
    EXPECT_EQ(recorder->ReplyLosses[0].Item.Retries, 2u);
    EXPECT_EQ(recorder->ReplyLosses[1].Item.Retries, 1u);
    // The last send's reply is settled by the next pass.
    ASSERT_TRUE(link->SendData(Notice(), 0, false));
    EXPECT_EQ(recorder->ReplyLosses.size(), 3u);
    // The fourth write is the notice; the request itself is not sent a fourth time.
    EXPECT_EQ(port->Writes().size(), 4u);
}

TEST_F(TransmitQueue, AShortWriteCountsAsALostReply)
{
    // Each write now takes 3 bytes at most, too few for the request.
    port->SetWriteLimit(3);
    ASSERT_TRUE(link->SendPacketData(Identify(), 100, nullptr, 0, 3, 0, false));
    // One first send and three retries, all within the call, although the reply time is 100: a
    // short write does not wait for the timer.
    EXPECT_EQ(port->Writes().size(), 4u);
    // Each send but the last is sent again; the last is reported all the same.
    EXPECT_EQ(recorder->ReplyLosses.size(), 4u);
    EXPECT_FALSE(link->GetTxBusy()) << "no reply is awaited after a short write";
    EXPECT_TRUE(link->AwaitedReply().Reply.IsEmpty());
}

// A request on its last try (identification, session) whose write is cut
// short is reported lost, never passed over in silence nor sent again.
TEST_F(TransmitQueue, ALastTryCutShortIsReportedOnce)
{
    const TMorvPacketTypeSet both = TMorvPacketTypeSet::Both();
    for (const bool followed : { false, true }) {
        SCOPED_TRACE(followed ? "next request queued" : "queue empty");
        link->QueInit();
        recorder->ReplyLosses.clear();
        port->SetWriteLimit(3);
        const std::size_t before = port->Writes().size();
        // Pushed straight into the queue, so nothing leaves before the pass below. The final 5 is
        // the user data by which the loss is recognised.
        link->GetTxQue().push_back(TTxQueItem(Identify(), 100, nullptr, both, mptProtocol1, 0, 0, 5));
        if (followed)
            link->GetTxQue().push_back(TTxQueItem(Notice(), 0, nullptr, both, mptProtocol1, 0, 0, 6));
        ASSERT_TRUE(link->ProcessQueue(ptrSending));
        ASSERT_TRUE(WaitFor([&] { return Idle() && link->GetTxQue().empty(); }));
        // The notice is cut short as well in the second round, yet only the request is reported.
        ASSERT_EQ(recorder->ReplyLosses.size(), 1u);
        EXPECT_EQ(recorder->ReplyLosses[0].Item.UserData, 5u);
        const std::vector<QByteArray> writes(port->Writes().begin() + before, port->Writes().end());
        // One shortened write for each item: a second copy of the request here would mean that it
        // was retried.
        std::vector<QByteArray> expected{ Identify().left(3) };
        if (followed)
            expected.push_back(Notice().left(3));
        EXPECT_EQ(writes, expected);
    }
}

TEST_F(TransmitQueue, ALostReplyIsRetriedAtTheFrontOrReportedAndPassedOver)
{
    struct Case {
        std::uint32_t retries;
        std::size_t writesOfNext; // the queued notice right after the loss
        std::uint32_t retriesLeft;
    };
    // Without retries the notice is the second write. With 11 the request itself is, ahead of the
    // notice already queued, and 10 retries are left.
    for (const Case& c : { Case{ 0, 1, 0 }, Case{ 11, 0, 10 } }) {
        link->QueInit();
        port->SetWriteLimit(-1);
        const std::size_t before = port->Writes().size();
        recorder->ReplyLosses.clear();
        ASSERT_TRUE(link->SendPacketData(Identify(), 60, nullptr, 0, c.retries, 7, false));
        // Queued behind the request, which is still waiting for its reply.
        ASSERT_TRUE(link->SendData(Notice(), 0, false));
        ASSERT_TRUE(WaitFor([&] { return !recorder->ReplyLosses.empty(); }));
        ASSERT_EQ(recorder->ReplyLosses.size(), 1u);
        EXPECT_EQ(recorder->ReplyLosses[0].Reason, ptrTxTimeOut);
        EXPECT_EQ(recorder->ReplyLosses[0].Item.UserData, 7u);
        // A late reply may still come: another request leaves only once the
        // line has been quiet for the longest reply's time; the retry, which
        // the late reply answers as well, at once.
        if (c.writesOfNext) {
            EXPECT_EQ(port->Writes().size() - before, 1u);
            EXPECT_TRUE(link->GetRxBusy());
        }
        // Catches the moment of the second write; with retries left, more writes would follow
        // after further time-outs.
        ASSERT_TRUE(WaitFor([&] { return port->Writes().size() - before == 2; }));
        const std::vector<QByteArray> writes(port->Writes().begin() + before, port->Writes().end());
        ASSERT_EQ(writes.size(), 2u) << "retries " << c.retries;
        EXPECT_EQ(writes[1], c.writesOfNext ? Notice() : Identify()) << "retries " << c.retries;
        if (c.retries) {
            EXPECT_EQ(link->GetCurTxItem().Retries, c.retriesLeft);
        }
    }
}

TEST_F(TransmitQueue, ATimeOutWithoutReplyHoldsTheLineForItsTime)
{
    // SendData awaits no reply, but a time-out other than 0 still keeps the next item back for
    // that long.
    ASSERT_TRUE(link->SendData(Notice(), 150, false));
    ASSERT_TRUE(link->SendData(Notice(), 0, false));
    EXPECT_EQ(port->Writes().size(), 1u);
    port->Feed(IdentifyReply()); // an unsolicited packet does not end the wait
    EXPECT_EQ(port->Writes().size(), 1u);
    EXPECT_TRUE(link->GetTxBusy());
    // Only the timer can release the second notice, since the packet fed above did not.
    ASSERT_TRUE(WaitFor([&] { return port->Writes().size() == 2; }));
    EXPECT_TRUE(recorder->ReplyLosses.empty()) << "nothing was awaited";
}

TEST_F(TransmitQueue, SetTxTimeOutIgnoresTimesThatAreNotRelative)
{
    EXPECT_FALSE(link->GetTxBusy());
    // Zero and positive values leave the state as it is: an idle link stays idle here, and the
    // running timer is not stopped by the zero further down. Only a negative value starts the
    // wait.
    link->SetTxTimeOut(0);
    link->SetTxTimeOut(1000);
    EXPECT_FALSE(link->GetTxBusy());
    link->SetTxTimeOut(-10'000'000);
    EXPECT_TRUE(link->GetTxBusy());
    link->SetTxTimeOut(0);
    EXPECT_TRUE(link->GetTxBusy());
}

TEST_F(TransmitQueue, RepliesWaitingInThePortAtTheTimeOutSettleTheRequestInstead)
{
    // The reply sits in the port when the reply timer runs out: pulled in
    // there, it settles the request and the next one leaves; that one must
    // not be taken for lost by the same expiry.
    ASSERT_TRUE(link->SendPacketData(Identify(), 50, nullptr, 0, 3, 0, false));
    // The long reply time keeps this request from running out by itself during the test, so a loss
    // could only come from the first one's expiry.
    ASSERT_TRUE(link->SendPacketData(ReadPage(1, 0), 2000, nullptr, 0, 3, 0, false));
    // The bytes wait in the port, the request followed by its reply, until the expiring timer has
    // them read.
    port->Hold(Identify() + IdentifyReply());
    ASSERT_TRUE(WaitFor([&] { return port->Writes().size() == 2; }));
    EXPECT_EQ(port->Writes()[1], ReadPage(1, 0));
    EXPECT_TRUE(link->GetTxBusy()) << "the second request's reply timer runs";
    // Its answer, behind whatever the expiry still had queued, settles it.
    QTimer::singleShot(0, [&] { port->Feed(ReadPage(1, 0) + PageReply(1, 0, 256)); });
    ASSERT_TRUE(WaitFor([&] { return !link->GetTxBusy(); }));
    EXPECT_TRUE(recorder->ReplyLosses.empty());
}

TEST_F(TransmitQueue, NothingIsQueuedOnAClosedLink)
{
    link->Close();
    EXPECT_FALSE(link->SendPacketData(Identify(), 100, nullptr, 0, 0, 0, false));
    EXPECT_FALSE(link->SendData(Notice(), 0, false));
    EXPECT_FALSE(link->ProcessQueue(ptrSending));
    // The refused calls left nothing behind that could go out after a later opening.
    EXPECT_TRUE(link->GetTxQue().empty());
    EXPECT_FALSE(link->SendPacket(nullptr, true, 0));
    EXPECT_FALSE(link->SendData(nullptr, 0, 0));
}

} // namespace
