// Replies on a faulty line: what keeps a repeated, late or cut-short reply
// from ending a request that is not its own.
#include "tests/link/packetlink/LinkFixture.h"

#include "link/MorvPacketHeader1_t_.h"
#include "link/TMorvPacketSet.h"

#include <array>

using namespace LinkFixture;
using S = TMorvPacketState;

namespace {

class LineFaults : public Fixture {};

TEST_F(LineFaults, NothingBeforeTheRequestsOwnEchoIsItsReply)
{
    // Without the echo (a line that gives none back) the rule is off.
    for (bool halfDuplex : { true, false }) {
        link->QueInit();
        link->SetHalfDuplex(halfDuplex);
        recorder->Packets.clear();
        ASSERT_TRUE(link->SendPacketData(ReadPage(1, 2), 2000, nullptr, 0, 3, 7, false));
        port->Feed(PageReply(1, 2, 256)); // a repeated answer to an earlier read
        ASSERT_EQ(recorder->Packets.size(), 1u);
        EXPECT_EQ(recorder->Packets[0].Matched, !halfDuplex) << "half-duplex " << halfDuplex;
        if (!halfDuplex)
            continue;
        port->Feed(ReadPage(1, 2) + PageReply(1, 2, 256));
        ASSERT_EQ(recorder->Packets.size(), 3u);
        EXPECT_FALSE(recorder->Packets[1].Matched) << "the echo";
        EXPECT_TRUE(recorder->Packets[2].Matched);
        EXPECT_TRUE(link->GetCurTxItem().NoReply()) << "settled by its own reply";
    }
    link->SetHalfDuplex(true);
}

// A late reply to a lost request answers its retry, which goes at once: it
// asks the same. A second reply may still be on its way then, and the next
// request waits for a quiet line, so that the reply arrives while nothing is
// awaited.
TEST_F(LineFaults, ALateReplyArrivesWhileNothingIsAwaited)
{
    ASSERT_TRUE(link->SendPacketData(ReadPage(1, 2), 60, nullptr, 0, 3, 7, false));
    ASSERT_TRUE(link->SendPacketData(ReadPage(1, 3), 60, nullptr, 0, 3, 8, false));
    port->Feed(ReadPage(1, 2)); // the echo; the answer is late
    ASSERT_TRUE(WaitFor([&] { return recorder->ReplyLosses.size() == 1; }));
    ASSERT_EQ(port->Writes().size(), 2u) << "the retry goes at once";
    EXPECT_EQ(port->Writes().back(), ReadPage(1, 2));
    port->Feed(ReadPage(1, 2) + PageReply(1, 2, 256));
    ASSERT_EQ(recorder->Packets.size(), 3u);
    EXPECT_TRUE(recorder->Packets[2].Matched) << "the late answer answers the retry";
    EXPECT_EQ(port->Writes().size(), 2u) << "the next request waits for a quiet line";
    port->Feed(PageReply(1, 2, 256));
    ASSERT_EQ(recorder->Packets.size(), 4u);
    EXPECT_FALSE(recorder->Packets[3].Matched) << "late: no request awaits it";
    ASSERT_TRUE(WaitFor([&] { return port->Writes().size() == 3; }));
    EXPECT_EQ(port->Writes().back(), ReadPage(1, 3));
    port->Feed(ReadPage(1, 3) + PageReply(1, 3, 256));
    ASSERT_EQ(recorder->Packets.size(), 6u);
    EXPECT_TRUE(recorder->Packets[5].Matched) << "the next request's own answer";
}

TEST_F(LineFaults, AFrameCutShortIsNotGluedToALateCopy)
{
    ASSERT_TRUE(link->SendPacketData(ReadPage(1, 2), 2000, nullptr, 0, 3, 7, false));
    const QByteArray reply = PageReply(1, 2, 256);
    const QByteArray half = reply.left(reply.size() / 2);
    port->Feed(ReadPage(1, 2) + half);
    EXPECT_FALSE(link->RxBuffer().empty()) << "the rest may still come";
    // A copy begins instead: the first was cut short.
    port->Feed(reply);
    ASSERT_EQ(recorder->ReplyLosses.size(), 1u);
    ASSERT_GE(recorder->Packets.size(), 3u);
    for (const auto& p : recorder->Packets)
        EXPECT_NE(p.Bytes, half + half) << "never glued";
    EXPECT_TRUE(recorder->Packets[recorder->Packets.size() - 2].State & S::Incomplete);
    EXPECT_EQ(recorder->Packets.back().Bytes, reply) << "the copy, whole and by itself";
    EXPECT_FALSE(recorder->Packets.back().Matched) << "its request was given up with the cut frame";

    // The rest of a frame cut by a pause only is still taken.
    recorder->Packets.clear();
    ASSERT_TRUE(WaitFor([&] { return port->Writes().size() == 2; }));
    port->Feed(ReadPage(1, 2) + reply.left(100));
    port->Feed(reply.mid(100));
    ASSERT_FALSE(recorder->Packets.empty());
    EXPECT_EQ(recorder->Packets.back().Bytes, reply);
    EXPECT_TRUE(recorder->Packets.back().Matched);
}

TEST_F(LineFaults, NothingIsWrittenWhileAPacketIsPartlyReceived)
{
    ASSERT_TRUE(link->SendPacketData(ReadPage(1, 2), 2000, nullptr, 0, 3, 7, false));
    const QByteArray reply = PageReply(1, 2, 256);
    port->Feed(ReadPage(1, 2) + reply.left(60));
    link->StopTxTimer(); // the reply time-out has run out mid-reply
    port->Feed(reply.mid(60, 60));
    EXPECT_EQ(port->Writes().size(), 1u) << "a retry would collide with the rest";
    port->Feed(reply.mid(120));
    ASSERT_FALSE(recorder->Packets.empty());
    EXPECT_EQ(recorder->Packets.back().Bytes, reply);
    EXPECT_TRUE(recorder->Packets.back().Matched);
    EXPECT_TRUE(recorder->ReplyLosses.empty());
}

TEST_F(LineFaults, TheEchoOfAPanelFrameIsThatOfTheFrameInsideTheLeadIn)
{
    std::array<std::uint8_t, MorvPacketHeader1_t_::LeadInLength> leadIn{};
    auto* header = reinterpret_cast<MorvPacketHeader1_t_*>(leadIn.data());
    header->MakeHeader1Msg240(0);
    header->PrepareSend(true);
    const QByteArray frame = TestPackets::Make2(1, 4, 127, QByteArray(7, 1), 5);
    TMorvPacketsMsg reply;
    TMorvPacketSet::PacketsMsgFromHeader2(reply, reinterpret_cast<const std::uint8_t*>(frame.constData()),
        static_cast<unsigned>(frame.size()), ProgModeAny);
    const QByteArray item = QByteArray(reinterpret_cast<const char*>(leadIn.data()), leadIn.size()) + frame;
    ASSERT_TRUE(link->SendPacketData(item, 500, &reply, 0, 2, 0, false));
    EXPECT_EQ(link->AwaitedReply().Reply.Slot[0],
        TMorvPacketSet::PacketIdentity(reinterpret_cast<const std::uint8_t*>(frame.constData()), mptProtocol2));
    const QByteArray answer = TestPackets::Make2(4, 1, 127, {}, 6);
    port->Feed(item + answer);
    ASSERT_FALSE(recorder->Packets.empty());
    EXPECT_EQ(recorder->Packets.back().Bytes, answer);
    EXPECT_TRUE(recorder->Packets.back().Matched) << "after the frame's own echo";
    EXPECT_TRUE(link->GetCurTxItem().NoReply());
}

} // namespace
