// The packet link's receive side: delivery, reply matching with the echo,
// waits for missing bytes, lost bytes and lost replies.
#include "tests/link/packetlink/LinkFixture.h"

#include "link/MorvPacketHeader1_t_.h"
#include "link/MorvPacketMsg1_t_.h"
#include "link/TMorvPacketSet.h"

#include <QRegularExpression>

using namespace LinkFixture;
using S = TMorvPacketState;

namespace {

// Peer() stays null here, so nothing answers by itself: each test feeds the echo and the reply
// bytes, and decides where they are split or damaged.
class ReceiveMatch : public Fixture {};

// The first four values are those IdentifyReply gives its packet, so this is the identity the link
// must await after sending Identify.
const std::uint16_t IdentifyAnswer = MorvPacketMsg1_t_::Make(1, 0, 0, 0, 0);

TEST_F(ReceiveMatch, EchoAndReplyInOneReadAreDeliveredAndTheNextRequestLeaves)
{
    for (bool busyLine : { false, true }) {
        // The first round ends with the page read still awaiting its answer. Without this reset
        // the next round's Identify would have to wait behind it.
        link->QueInit();
        recorder->Packets.clear();
        ASSERT_TRUE(link->SendPacketData(Identify(), 500, nullptr, 0, 3, 0, false));
        ASSERT_TRUE(link->SendPacketData(ReadPage(1, 2), 500, nullptr, 0, 3, 0, false));
        port->SetReportSpeed(busyLine);
        // Taken after both sends: Identify has been written by now and the page read is still
        // queued, so exactly one more write is due once the answer is in. The port's list of
        // writes also runs on from round to round, which rules out a fixed count.
        const std::size_t writes = port->Writes().size();
        // The echo and the answer arrive together; on a busy line the reply
        // completes while the port still measures a receive speed.
        port->Feed(Identify() + IdentifyReply());
        ASSERT_EQ(recorder->Packets.size(), 2u) << "busy " << busyLine;
        EXPECT_EQ(recorder->Packets[0].Bytes, Identify());
        EXPECT_EQ(recorder->Packets[0].Expected.Slot[0], IdentifyAnswer) << "the echo awaits the answer";
        // The echo must not free the line, since the answer is still to come; only the answer
        // allows the next request to leave.
        EXPECT_FALSE(recorder->Packets[0].CanTransmit);
        EXPECT_EQ(recorder->Packets[1].Bytes, IdentifyReply());
        EXPECT_TRUE(recorder->Packets[1].CanTransmit);
        EXPECT_FALSE(recorder->Packets[0].Matched) << "the echo is the link's, not the request's";
        EXPECT_TRUE(recorder->Packets[1].Matched);
        ASSERT_EQ(port->Writes().size(), writes + 1) << "busy " << busyLine;
        EXPECT_EQ(port->Writes().back(), ReadPage(1, 2));
        EXPECT_TRUE(recorder->ReplyLosses.empty());
        port->SetReportSpeed(false);
    }
}

TEST_F(ReceiveMatch, AReplySplitOverTwoReadsWaitsForItsRest)
{
    ASSERT_TRUE(link->SendPacketData(Identify(), 500, nullptr, 0, 3, 0, false));
    const QByteArray reply = IdentifyReply();
    // The reply carries 94 data bytes, so its first 40 bytes cannot be a whole packet. The link
    // must hold them back rather than deliver them, and the receive timer limits how long it waits
    // for the rest.
    port->Feed(Identify() + reply.left(40));
    ASSERT_EQ(recorder->Packets.size(), 1u) << "only the echo";
    EXPECT_TRUE(link->IsRxTimerEnabled()) << "waiting for the missing bytes";
    port->Feed(reply.mid(40));
    ASSERT_EQ(recorder->Packets.size(), 2u);
    EXPECT_EQ(recorder->Packets[1].Bytes, reply);
    EXPECT_EQ(recorder->Packets[1].State & (S::Incomplete | S::BadCheckSum), 0);
    EXPECT_TRUE(link->GetCurTxItem().NoReply()) << "settled";
    EXPECT_TRUE(recorder->PacketLosses.empty());
}

// Two waits run here: the request's 2000 ms for a reply and the receive timer's for the missing
// bytes. WaitFor allows 3000 ms, so either could bring the second write; the reason ptrRxTimeOut
// shows that the receive timer ended the attempt. The retry takes one from the count, 3 to 2.
TEST_F(ReceiveMatch, AReplyThatNeverCompletesIsDeliveredCutOffAndTheRequestRetried)
{
    ASSERT_TRUE(link->SendPacketData(Identify(), 2000, nullptr, 0, 3, 0, false));
    port->Feed(Identify() + IdentifyReply().left(30));
    ASSERT_TRUE(WaitFor([&] { return port->Writes().size() == 2; }));
    ASSERT_EQ(recorder->Packets.size(), 2u);
    EXPECT_TRUE(recorder->Packets[1].State & S::Incomplete);
    EXPECT_EQ(recorder->Packets[1].Bytes.size(), 30);
    ASSERT_EQ(recorder->ReplyLosses.size(), 1u);
    EXPECT_EQ(recorder->ReplyLosses[0].Reason, ptrRxTimeOut);
    EXPECT_EQ(link->GetCurTxItem().Retries, 2u);
}

TEST_F(ReceiveMatch, ACorruptReplyIsMarkedAndTheRequestSentAgain)
{
    ASSERT_TRUE(link->SendPacketData(Identify(), 2000, nullptr, 0, 3, 0, false));
    QByteArray damaged = IdentifyReply();
    // Flips a single bit and keeps the length, so the loop at the end can pick out the damaged
    // copy as the packet of equal size but different bytes.
    damaged[50] = static_cast<char>(damaged[50] ^ 0x40);
    port->Feed(Identify() + damaged);
    ASSERT_TRUE(WaitFor([&] { return port->Writes().size() == 2; }));
    ASSERT_EQ(recorder->ReplyLosses.size(), 1u);
    // The retry was written to the line like the first attempt, so it has an echo of its own,
    // which must come before the reply.
    port->Feed(Identify() + IdentifyReply());
    const auto good = recorder->GoodPackets();
    ASSERT_EQ(good.size(), 3u) << "two echoes and the sound reply";
    EXPECT_EQ(good[2].Bytes, IdentifyReply());
    for (const auto& p : recorder->Packets)
        if (p.Bytes.size() == damaged.size() && p.Bytes != IdentifyReply()) {
            EXPECT_TRUE(p.State & S::BadCheckSum) << "the damaged reply is never passed as sound";
        }
}

TEST_F(ReceiveMatch, GarbageBeforeAPacketIsReportedOnceAsLost)
{
    const QByteArray garbage("\x01\x02\x03\x54\x04\x05\x06\x07\x08", 9);
    // No request is pending: the packet is found and delivered all the same. The nine bytes before
    // it come out as one loss, not as one for each byte.
    port->Feed(garbage + IdentifyReply());
    ASSERT_EQ(recorder->PacketLosses.size(), 1u);
    EXPECT_EQ(recorder->PacketLosses[0], garbage);
    EXPECT_TRUE(recorder->Events.contains(QStringLiteral("loss 9 result 13")));
    ASSERT_EQ(recorder->Packets.size(), 1u);
    EXPECT_EQ(recorder->Packets[0].Bytes, IdentifyReply());
    // The loss has to be reported before the packet that follows it on the line. Should no packet
    // event be recorded, indexOf gives -1 and the comparison fails as well.
    EXPECT_LT(recorder->Events.indexOf(QStringLiteral("loss 9 result 13")),
        recorder->Events.indexOf(QRegularExpression(QStringLiteral("packet.*"))));
}

TEST_F(ReceiveMatch, ProtocolTwoIsIgnoredWhenOnlyProtocolOneIsScanned)
{
    const QByteArray p2 = TestPackets::Make2(3, 0, 0x21, QByteArray(4, 7), 5);
    link->SetPacketTypes({ mptProtocol1 });
    port->Feed(p2);
    // Once the receive timer has stopped, the link waits for no further bytes, and what it could
    // not use must have left the buffer.
    ASSERT_TRUE(WaitFor([&] { return !link->IsRxTimerEnabled(); }));
    for (const auto& p : recorder->Packets) {
        EXPECT_EQ(p.Type, mptProtocol1);
        // How many packets the link makes of these bytes is left open, even none; each one
        // delivered must be marked cut short or not expected.
        EXPECT_NE(p.State & (S::Incomplete | S::NotExpected), 0) << "read as protocol 1, it is no sound packet";
    }
    EXPECT_TRUE(link->RxBuffer().empty());

    recorder->Packets.clear();
    // The same bytes with both protocols allowed give one protocol 2 packet, so it was the type
    // setting that kept it out before.
    link->SetPacketTypes(TMorvPacketTypeSet::Both());
    port->Feed(p2);
    ASSERT_TRUE(WaitFor([&] { return !recorder->Packets.empty(); }));
    ASSERT_EQ(recorder->Packets.size(), 1u);
    EXPECT_EQ(recorder->Packets[0].Type, mptProtocol2);
}

// A packet whose identity reads FF FF, the marker of an empty reply slot.
QByteArray Stray()
{
    QByteArray packet(static_cast<qsizetype>(MorvPacketHeader1_t_::DataOffset), '\0');
    packet += QByteArray(1, '\0');
    // The pointer is taken after the data byte is appended, because appending may move the array's
    // storage and leave an earlier pointer dangling.
    auto* header = reinterpret_cast<MorvPacketHeader1_t_*>(packet.data());
    header->Initialize(7, 1, 1, 7, 255, 1, 14);
    header->PrepareSend(false);
    return packet;
}

TEST_F(ReceiveMatch, AStrayPacketNamedLikeAnEmptySlotSettlesNothing)
{
    // Makes sure of the premise first: if the packet's identity were not the empty marker, the
    // rest of the test would show nothing.
    ASSERT_EQ(TMorvPacketSet::PacketIdentity(reinterpret_cast<const uint8_t*>(Stray().constData()), mptProtocol1),
        TMorvReplySlots::EmptySlot);
    // No retries, so the reply at the end can only settle this first and only attempt.
    ASSERT_TRUE(link->SendPacketData(Identify(), 2000, nullptr, 0, 0, 0, false));
    port->Feed(Identify());
    // The echo has come, so the link now compares packets with the awaited reply. A comparison
    // that took in unused slots as well would accept this packet and end the request too early.
    port->Feed(Stray());
    EXPECT_TRUE(link->GetTxBusy()) << "the answer is still awaited";
    port->Feed(IdentifyReply());
    ASSERT_FALSE(recorder->Packets.empty());
    EXPECT_TRUE(recorder->Packets.back().Matched);
    EXPECT_TRUE(link->GetCurTxItem().NoReply()) << "settled by its answer";
    EXPECT_TRUE(recorder->ReplyLosses.empty());
}

TEST_F(ReceiveMatch, AnUnsolicitedPacketChangesNothingInTheQueue)
{
    ASSERT_TRUE(link->SendPacketData(Identify(), 2000, nullptr, 0, 3, 0, false));
    ASSERT_TRUE(link->SendData(Notice(), 0, false));
    // A copy, not a reference, so that a change to the current item shows in the comparison below.
    const TTxQueItem before = link->GetCurTxItem();
    // Answers a page read that was never sent. The packet is delivered, but Identify stays the
    // current request and the notice remains the one item queued behind it.
    port->Feed(PageReply(1, 3, 256));
    ASSERT_EQ(recorder->Packets.size(), 1u);
    EXPECT_FALSE(recorder->Packets[0].Matched);
    EXPECT_TRUE(link->GetCurTxItem().Reply == before.Reply);
    EXPECT_EQ(link->GetTxQue().size(), 1u);
    EXPECT_TRUE(link->GetTxBusy());
}

TEST_F(ReceiveMatch, ALossHandlerMayStopTheRetries)
{
    struct Stopper : TObject {
        // The item comes by reference, so setting Retries to 0 here reaches the link, which reads
        // the count after the handler returns to decide on a retry.
        void Stop(TObject*, TTxQueItem& Item, TPacketTxReason) { Item.Retries = 0, ++calls; }
        int calls = 0;
    } stopper;
    link->OnReplyLoss = TMorvTransmitTxEvent(&stopper, &Stopper::Stop);
    // Five retries are granted and the time-out is short, so without the handler Identify would
    // soon be written again.
    ASSERT_TRUE(link->SendPacketData(Identify(), 30, nullptr, 0, 5, 0, false));
    ASSERT_TRUE(WaitFor([&] { return stopper.calls == 1; }));
    // A notice queued now leaves after any retry the link still had in mind.
    ASSERT_TRUE(link->SendData(Notice(), 0, false));
    ASSERT_TRUE(WaitFor([&] { return port->Writes().size() >= 2; }));
    // A retry still pending would have been written ahead of the notice, making Identify the
    // second entry.
    EXPECT_EQ(port->Writes(), std::vector<QByteArray>({ Identify(), Notice() }));
    EXPECT_TRUE(link->GetTxQue().empty());
}

// Closing ends the awaited request with a single loss report and sends nothing more. The 20 bytes
// already received are delivered as a cut-off packet first, and the notice still queued is dropped
// unsent.
TEST_F(ReceiveMatch, ClosingSettlesTheBufferAndReportsTheAwaitedReplyWithoutRetry)
{
    ASSERT_TRUE(link->SendPacketData(Identify(), 2000, nullptr, 0, 5, 0, false));
    ASSERT_TRUE(link->SendData(Notice(), 0, false));
    port->Feed(Identify() + IdentifyReply().left(20));
    link->Close();
    ASSERT_EQ(recorder->ReplyLosses.size(), 1u);
    EXPECT_EQ(recorder->ReplyLosses[0].Reason, ptrPortClosed);
    // The count is untouched: a close uses up no retry, unlike a time-out.
    EXPECT_EQ(recorder->ReplyLosses[0].Item.Retries, 5u);
    ASSERT_EQ(recorder->Packets.size(), 2u) << "the echo, then the cut-off reply";
    EXPECT_TRUE(recorder->Packets[1].State & S::Incomplete);
    EXPECT_EQ(recorder->Events.filter(QStringLiteral("reply loss")).size(), 1);
    EXPECT_TRUE(recorder->Events.contains(QStringLiteral("closed 0 queue 1"))) << "closed before the queue empties";
    EXPECT_TRUE(link->GetTxQue().empty());
    EXPECT_EQ(port->Writes().size(), 1u);
    EXPECT_FALSE(link->GetTxBusy());
}

// Closes the link (or opens it again) from its packet handler, on the first
// packet, after the recorder has seen it.
class CloseOnFirstPacket : public TObject {
public:
    // The present handler is copied before the body puts this object's own in its place; Received
    // passes every packet on to that copy.
    CloseOnFirstPacket(TMorvConnection& Link, bool Reopen) : link(Link), recorded(Link.OnPacketReceived), reopen(Reopen)
    {
        Link.OnPacketReceived = TMorvPacketEvent(this, &CloseOnFirstPacket::Received);
    }
    // Puts the former handler back, since the link outlives this object and would otherwise call
    // into a destroyed one.
    ~CloseOnFirstPacket() override { link.OnPacketReceived = recorded; }

private:
    void Received(TObject* Sender, const std::uint8_t* Buffer, std::uint32_t BufferSize, std::uint32_t PacketLength,
        TMorvPacketType PacketType, TCommErrorMask CommErrors, const TMorvPacketState& Result,
        const TMorvPacketReplyMsg& ExpectedReply, bool& CanTransmit)
    {
        // Passed on before the close, so the recorder has the first packet ahead of anything that
        // closing brings about.
        recorded(Sender, Buffer, BufferSize, PacketLength, PacketType, CommErrors, Result, ExpectedReply, CanTransmit);
        // Only the first packet closes or re-opens. The later ones of the same read come through
        // here too and are just passed on.
        if (++calls != 1)
            return;
        // Calling Open on a link that is already open ends the old session first, which is why the
        // test expects one "closed" event in this round as well.
        if (reopen)
            link.Open();
        else
            link.Close();
    }

    TMorvConnection& link;
    TMorvPacketEvent recorded;
    bool reopen;
    int calls = 0;
};

TEST_F(ReceiveMatch, AHandlerThatClosesGetsTheRestOfTheReadBeforeTheCloseAndNothingAfter)
{
    for (const bool reopen : { false, true }) {
        SCOPED_TRACE(reopen ? "re-opens" : "closes");
        // The first round leaves the link closed, so the second has to open it and sit out the
        // quiet wait before it can send.
        if (!link->IsValid()) {
            ASSERT_TRUE(link->Open());
            ASSERT_TRUE(WaitFor([this] { return !link->IsRxTimerEnabled(); }));
        }
        recorder->Events.clear();
        recorder->Packets.clear();
        ASSERT_TRUE(link->SendPacketData(Identify(), 2000, nullptr, 0, 3, 0, false));
        // A parity error reported for bytes past this read.
        port->ReportErrors(Bit(cErrRxParity), 200);
        {
            CloseOnFirstPacket closer(*link, reopen);
            // Echo, answer and notice come in one read and the handler acts on the echo. The close
            // must wait until the other two are delivered; otherwise the answer would be lost and
            // the request reported as unanswered.
            port->Feed(Identify() + IdentifyReply() + Notice());
        }
        const QStringList order = recorder->Events.filter(QRegularExpression(QStringLiteral("^(packet|closed)")));
        // Three packets and one close. The close has to be last, which shows that no packet is
        // delivered after it.
        ASSERT_EQ(order.size(), 4) << recorder->Events.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(order.back(), QStringLiteral("closed %1 queue 0").arg(reopen));
        ASSERT_EQ(recorder->Packets.size(), 3u);
        EXPECT_EQ(recorder->Packets[1].Bytes, IdentifyReply());
        EXPECT_TRUE(recorder->Packets[1].Matched);
        EXPECT_EQ(recorder->Packets[2].Bytes, Notice());
        EXPECT_TRUE(recorder->ReplyLosses.empty()) << "answered before the close";
        EXPECT_TRUE(link->RxBuffer().empty());
        if (reopen) {
            // The new session starts clean: no bytes, no line errors of the old one.
            ASSERT_TRUE(link->IsValid());
            // Removing bytes moves the positions of kept errors forward, so one left over from the
            // old session could land on this packet.
            port->Feed(IdentifyReply());
            ASSERT_EQ(recorder->Packets.size(), 4u);
            EXPECT_EQ(recorder->Packets.back().Errors, 0u);
        }
    }
}

TEST(PacketErrors, AreKeptByPositionAndPassedWithTheBytesTheyConcern)
{
    TMorvConnection link(nullptr);
    link.AddPacketErrors(0, 4);
    // Neither of these two entries shows in a result below: the first carries no errors, and
    // position 0 is the very start of the ranges that reach it.
    link.AddPacketErrors(1, 0);
    link.AddPacketErrors(Bit(cErrRxParity), 15);
    // A second error at the same position adds to the first; a range that covers 15 returns both
    // bits.
    link.AddPacketErrors(Bit(cErrRxFrame), 15);
    link.AddPacketErrors(Bit(cErrRxOverrun), 30);
    struct Case {
        std::uint32_t pos, length;
        TCommErrorMask errors;
    };
    // An error counts when it lies strictly between the start and the end of the range. Position
    // 15 is inside 6+15, which runs from 6 to 21, but is missed by 15+5, which starts there, and
    // by 0+15, which ends there.
    for (const Case& c : { Case{ 6, 15, Bit(cErrRxParity) | Bit(cErrRxFrame) }, Case{ 15, 5, 0 }, Case{ 0, 15, 0 },
             Case{ 0, 100, Bit(cErrRxParity) | Bit(cErrRxFrame) | Bit(cErrRxOverrun) } })
        EXPECT_EQ(link.GetPacketErrors(c.pos, c.length), c.errors) << c.pos << "+" << c.length;
    // Taking 20 bytes off the front drops the errors at 15 and moves the one at 30 to 10, so they
    // stay in step with the bytes left in the buffer.
    link.RemovePacketErrors(20);
    EXPECT_EQ(link.GetPacketErrors(0, 100), Bit(cErrRxOverrun));
    EXPECT_EQ(link.GetPacketErrors(9, 2), Bit(cErrRxOverrun)) << "moved to 10";
}

TEST_F(ReceiveMatch, LineErrorsReachThePacketTheyConcern)
{
    port->Hold({});
    // Position 5 falls inside the reply, which starts at 0. The packet is still delivered, with
    // the parity error handed over beside it.
    port->ReportErrors(Bit(cErrRxParity), 5);
    const QByteArray reply = IdentifyReply();
    port->Feed(reply);
    ASSERT_EQ(recorder->Packets.size(), 1u);
    EXPECT_EQ(recorder->Packets[0].Errors, Bit(cErrRxParity));
}

} // namespace
