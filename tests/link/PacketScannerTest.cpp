// The receive scanner on streams with garbage, split, damaged and
// back-to-back packets, for both protocols.
#include "link/TMorvPacket1.h"
#include "link/TMorvPacket2.h"
#include "tests/support/TestPackets.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using S = TMorvPacketState;
using H1 = MorvPacketHeader1_t_;

// What one scan gave back. The scanner uses position and awaited both ways: they go in as the
// start offset and the reply waited for, and come out as the packet's start and the reply that
// packet itself awaits.
struct Scan {
    unsigned end = 0;
    unsigned position = 0;
    unsigned length = 0;
    TMorvPacketState state;
    TMorvPacketsMsg awaited;
};

// The scanner is a parameter so that one helper serves both protocols. With the default awaited,
// which names no protocol, the packets in these tests are not marked NotAwaited.
Scan ScanWith(TRetrievePacketMethod scanner, const QByteArray& bytes, unsigned start = 0, TMorvPacketsMsg awaited = {},
    TMorvMsgStatusMask mask = 0xFF)
{
    Scan r;
    r.position = start;
    r.awaited = awaited;
    r.end = scanner(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<unsigned>(bytes.size()),
        r.position, r.length, r.state, r.awaited, mask);
    return r;
}

Scan Run1(const QByteArray& bytes, unsigned start = 0, TMorvPacketsMsg awaited = {}, TMorvMsgStatusMask mask = 0xFF)
{
    return ScanWith(TMorvPacket1::RetrievePacket, bytes, start, awaited, mask);
}

// Packets the scanner knows: an identification request (awaits the
// controller's answer) and its answer (awaits nothing).
const QByteArray Request = TestPackets::Make1(0, 0, 0, 0, QByteArray(1, 0x21), 5);
// All 94 data bytes equal the start byte 0x55, so each could be mistaken for a packet start. With
// 6 header bytes the packet is 100 bytes long.
const QByteArray Answer = TestPackets::Make1(1, 0, 0, 0, QByteArray(94, 0x55), 9);

QByteArray Damaged(QByteArray packet, int at)
{
    packet[at] = static_cast<char>(packet[at] ^ 0x40);
    return packet;
}

TEST(PacketScanner, ShortBuffersFindNothingAndKeepAStartByte)
{
    // Each row gives the bytes, the start offset and the offset where the scan must stop: the
    // first start byte from there on, or else the end. In 55 01 55 00 scanned from 1, the 55 at
    // offset 0 is already behind and the answer is 2; a start of 7 in a two-byte buffer stays 7.
    struct Case {
        QByteArray bytes;
        unsigned start, position;
    };
    // clang-format off
    const Case cases[] = {
        { "", 0, 0 }, { QByteArray("\x01\x02", 2), 0, 2 }, { QByteArray("\x01\x55\x02", 3), 0, 1 },
        { QByteArray("\x55\x01\x55\x00", 4), 1, 2 }, { QByteArray("\x01\x02\x03\x04\x05", 5), 0, 5 },
        { QByteArray("\x01\x02", 2), 7, 7 },
    };
    // clang-format on
    for (const Case& c : cases) {
        Scan r = Run1(c.bytes, c.start);
        EXPECT_EQ(r.state.Status, S::NothingFound) << c.bytes.toHex().constData();
        EXPECT_EQ(r.length, 0u);
        EXPECT_EQ(r.position, c.position) << c.bytes.toHex().constData();
        EXPECT_EQ(r.end, c.position);
        EXPECT_EQ(r.awaited.Type, TMorvPacketsMsg::NoProtocol);
    }
    unsigned position = 3, length = 9;
    TMorvPacketState state;
    TMorvPacketsMsg awaited;
    EXPECT_EQ(TMorvPacket1::RetrievePacket(nullptr, 100, position, length, state, awaited, 0xFF), 3u);
    EXPECT_EQ(state.Status, S::NothingFound);
}

TEST(PacketScanner, FindsOnePacketBehindGarbage)
{
    for (int garbage : { 0, 1, 7, 300 }) {
        QByteArray bytes(garbage, '\x13');
        bytes += Request;
        bytes += QByteArray(4, '\x77');
        Scan r = Run1(bytes);
        EXPECT_EQ(r.position, static_cast<unsigned>(garbage));
        // A request is 6 header bytes and 1 data byte, so the end is 7 past the start and the four
        // bytes of 0x77 are left for the next scan.
        EXPECT_EQ(r.length, 7u);
        EXPECT_EQ(r.end, garbage + 7u);
        EXPECT_EQ(r.state.Status, 0) << "expected, complete, good, awaits a reply";
        EXPECT_EQ(r.state.CheckSum, 0);
        EXPECT_EQ(r.awaited.Type, 0);
        EXPECT_EQ(r.awaited.Reply.Slot[0], MorvPacketMsg1_t_::Make(1, 0, 0, 0, 0));
    }
    Scan answer = Run1(Answer);
    EXPECT_EQ(answer.state.Status, S::NoReply) << "a start byte inside the data is not a packet start";
    EXPECT_EQ(answer.end, static_cast<unsigned>(Answer.size()));
}

TEST(PacketScanner, ConsumesAnExpectedPacketWithABadChecksumWhole)
{
    // Byte 40 lies in the data, so the header still names a known packet with its true length and
    // only the sum is wrong.
    const QByteArray bad = Damaged(Answer, 40);
    Scan r = Run1(bad + Request.left(3));
    EXPECT_EQ(r.state.Status, S::NoReply | S::BadCheckSum);
    EXPECT_EQ(r.position, 0u);
    EXPECT_EQ(r.end, static_cast<unsigned>(bad.size()));
    EXPECT_EQ(r.state.CheckSum, H1::CheckSum8Calc(bad.constData(), bad.size()));
    EXPECT_NE(r.state.CheckSum, 0);
}

TEST(PacketScanner, WaitsForTheRestOfACutOffPacket)
{
    for (int have : { 6, 7, 50, 99 }) {
        QByteArray bytes = QByteArray(3, '\x01') + Answer.left(have);
        Scan r = Run1(bytes);
        EXPECT_TRUE(r.state.Status & S::Incomplete) << have;
        EXPECT_FALSE(r.state.Status & S::NotExpected);
        EXPECT_EQ(r.position, 3u);
        EXPECT_EQ(r.length, 100u);
        // The end is the first offset where a 6-byte header no longer fits: with 6 bytes of the
        // answer the buffer holds 9, and the end is 4. That is already past the packet's start at
        // 3, so a caller must resume from position, not from end.
        EXPECT_EQ(r.end, static_cast<unsigned>(bytes.size()) - 5) << have;
    }
}

TEST(PacketScanner, PrefersAGoodPacketInsideADamagedCandidate)
{
    // A damaged answer that hides a good request in its data: the request
    // starts inside the span of the earlier candidate and wins.
    QByteArray data(94, '\x00');
    data.replace(20, Request.size(), Request);
    QByteArray outer = TestPackets::Make1(1, 0, 0, 0, data, 11);
    // Byte 60 is clear of the hidden request, which fills bytes 26 to 32: 6 header bytes and 20
    // data bytes stand before it.
    outer = Damaged(outer, 60);
    Scan r = Run1(outer);
    EXPECT_EQ(r.state.Status, 0);
    EXPECT_EQ(r.position, 26u);
    EXPECT_EQ(r.end, 26u + 7u);
}

TEST(PacketScanner, MaskDecidesWhichStatusBitsRank)
{
    const QByteArray bytes0 = QByteArray(2, '\x01') + Request;
    Scan none = Run1(bytes0, 0, {}, 0);
    EXPECT_EQ(none.state.Status, S::NothingFound);
    EXPECT_EQ(none.length, 0u);
    EXPECT_GT(none.end, 3u) << "every start position was examined";
    EXPECT_TRUE(none.end == bytes0.size() || bytes0[none.end] == 0x55);

    // With the checksum bit masked out, a damaged candidate ranks as good
    // as a sound one, and an equal status never replaces the first.
    QByteArray bytes = Damaged(Request, 6) + Request;
    // 0xFB is 0xFF without 0x04, the checksum bit. The mask changes only the ranking; the reported
    // status still carries BadCheckSum.
    Scan masked = Run1(bytes, 0, {}, 0xFB);
    EXPECT_EQ(masked.position, 0u);
    EXPECT_TRUE(masked.state.Status & S::BadCheckSum);
    // The damaged packet covers offsets 0 to 6 and the sound one starts at 7, so the two do not
    // compete and the second is left for a scan from 7.
    Scan full = Run1(bytes, 0, {}, 0xFF);
    EXPECT_EQ(full.position, 0u) << "the second packet lies outside the first one's span";
    EXPECT_EQ(full.end, 7u);
}

TEST(PacketScanner, MarksPacketsTheLinkDoesNotWaitFor)
{
    TMorvPacketsMsg waiting;
    waiting.Type = 0;
    waiting.Reply.Slot[0] = MorvPacketMsg1_t_::Make(1, 0, 0, 0, 0);
    EXPECT_EQ(Run1(Answer, 0, waiting).state.Status, S::NoReply);
    EXPECT_EQ(Run1(Request, 0, waiting).state.Status, S::NotAwaited);
    waiting.Type = 1;
    EXPECT_EQ(Run1(Answer, 0, waiting).state.Status, S::NoReply | S::NotAwaited) << "awaited of the other protocol";

    // Garbage that is not a known packet, then the awaited answer.
    // An unknown packet first: it is reported, and the scan does not look
    // beyond it; the next scan from its end finds the awaited answer.
    QByteArray unknown = TestPackets::Make1(3, 0, 0, 9, QByteArray(4, '\0'), 2);
    waiting.Type = 0;
    Scan first = Run1(unknown + Answer, 0, waiting);
    EXPECT_EQ(first.position, 0u);
    EXPECT_EQ(first.state.Status, S::NotExpected | S::NotAwaited | S::NoReply);
    EXPECT_EQ(first.end, static_cast<unsigned>(unknown.size()));
    Scan next = Run1(unknown + Answer, first.end, waiting);
    EXPECT_EQ(next.position, static_cast<unsigned>(unknown.size()));
    EXPECT_EQ(next.state.Status, S::NoReply);
}

TEST(PacketScanner, ReportsAnUnknownPacketWithItsSum)
{
    QByteArray unknown = TestPackets::Make1(3, 0, 0, 9, QByteArray(4, '\0'), 2);
    Scan r = Run1(unknown);
    EXPECT_EQ(r.state.Status, S::NotExpected | S::NoReply);
    EXPECT_EQ(r.position, 0u);
    EXPECT_EQ(r.state.CheckSum, 0);
    // The packet is 10 bytes long, yet the end is 5: with nothing behind it, the search inside its
    // span stops where a 6-byte header no longer fits. In MarksPacketsTheLinkDoesNotWaitFor more
    // bytes follow, and the same packet ends at 10.
    EXPECT_EQ(r.end, static_cast<unsigned>(unknown.size()) - 5);
}

TEST(PacketScanner, FindsTheLongestPackets)
{
    // The counting pattern brings up the start byte 0x55 four times, at data offsets 85, 341, 597
    // and 853.
    QByteArray data(1023, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i);
    QByteArray longest = TestPackets::Make1(1, 0, 0, 2, data, 7); // error lists: any length from 9
    ASSERT_EQ(longest.size(), 1029);
    Scan r = Run1(QByteArray(5, '\x55') + longest);
    EXPECT_EQ(r.position, 5u);
    EXPECT_EQ(r.length, 1029u);
    EXPECT_EQ(r.state.Status, S::NoReply);

    QByteArray longest2 = TestPackets::Make2(4, 1, 8, QByteArray(1014, '\x55'), 77);
    ASSERT_EQ(longest2.size(), 1024);
    Scan r2 = ScanWith(TMorvPacket2::RetrievePacket, QByteArray(3, '\x55') + longest2);
    EXPECT_EQ(r2.position, 3u);
    EXPECT_EQ(r2.length, 1024u);
    EXPECT_EQ(r2.state.Status, S::NoReply);
    EXPECT_EQ(r2.awaited.Type, 1);
}

TEST(PacketScanner, ProtocolTwoNeedsAHeaderOfTenAndAValidLength)
{
    const QByteArray request = TestPackets::Make2(1, 4, 127, QByteArray(7, '\x55'), 6);
    Scan r = ScanWith(TMorvPacket2::RetrievePacket,
        QByteArray("\x55\x01\x02\x03\x04\x05\x00\x00\x00\x00\x00", 11) + request);
    EXPECT_EQ(r.position, 11u) << "a start byte with a length below 10 is no start";
    EXPECT_EQ(r.end, 11u + 17u);
    EXPECT_EQ(r.state.Status, 0);
    EXPECT_EQ(r.awaited.Reply.Slot[0], MorvPacketMsgS2_t_::Make(4, 127));

    Scan shortScan = ScanWith(TMorvPacket2::RetrievePacket, request.left(9));
    EXPECT_EQ(shortScan.state.Status, S::NothingFound);
    EXPECT_EQ(shortScan.position, 0u);

    Scan cut = ScanWith(TMorvPacket2::RetrievePacket, request.left(12));
    EXPECT_TRUE(cut.state.Status & S::Incomplete);
    // The rule for a cut-off packet holds here with a 10-byte header: of 12 bytes, offset 3 is the
    // first with fewer than 10 left.
    EXPECT_EQ(cut.end, 12u - 9u);

    Scan bad = ScanWith(TMorvPacket2::RetrievePacket, Damaged(request, 12));
    EXPECT_EQ(bad.state.Status, S::BadCheckSum);
    EXPECT_EQ(bad.end, 17u);
}

TEST(PacketScanner, LeadInEchoIsOneGoodTenByteUnit)
{
    QByteArray frame(10, '\0');
    reinterpret_cast<H1*>(frame.data())->MakeHeader1Msg240(0);
    reinterpret_cast<H1*>(frame.data())->PrepareSend(false);
    const QByteArray inner = TestPackets::Make2(1, 4, 127, QByteArray(7, '\x01'), 3);
    // A packet of the second protocol follows directly; the unit must end at 10 and not swallow
    // it.
    Scan r = Run1(frame + inner);
    EXPECT_EQ(r.position, 0u);
    EXPECT_EQ(r.length, 10u);
    EXPECT_EQ(r.end, 10u);
    EXPECT_EQ(r.state.Status, S::NoReply);

    Scan partial = Run1(frame.left(8));
    EXPECT_TRUE(partial.state.Status & S::Incomplete);
    EXPECT_EQ(partial.length, 10u);
}

// A minimal consumer, as the link uses the scanner: take good packets, drop
// damaged and unknown ones, keep a cut-off tail for the next bytes.
class Consumer {
public:
    std::vector<QByteArray> received;

    // Scans the buffer from its beginning again and again. Each pass either consumes a packet up
    // to its end or trims the buffer and waits for more bytes.
    void Feed(const QByteArray& bytes)
    {
        buffer += bytes;
        for (;;) {
            Scan r = Run1(buffer);
            if (r.state.Status == S::NothingFound || (r.state.Status & S::Incomplete)) {
                // Only the bytes before position go. That is where a cut-off packet or a lone
                // start byte begins, or the buffer's end if there is neither; cutting at end would
                // lose the head of an incomplete packet.
                buffer.remove(0, r.position);
                return;
            }
            if (!(r.state.Status & (S::NotExpected | S::BadCheckSum)))
                received.push_back(buffer.mid(r.position, r.length));
            // Damaged and unknown packets are removed as well, only not recorded; left in place,
            // the next pass would find them again and the loop would not finish.
            buffer.remove(0, r.end);
        }
    }

private:
    QByteArray buffer;
};

TEST(PacketScanner, StreamInAnyChunkingGivesTheSamePackets)
{
    const QByteArray live = TestPackets::Make1(1, 0, 3, 0x40, QByteArray(120, '\x55'), 3);
    const QByteArray read = TestPackets::Make1(1, 0, 1, 0x80, QByteArray(256, '\x55'), 4);
    QByteArray stream;
    // The length is given because the first byte is zero, where a plain C string would end. The
    // last byte is a false start directly before a real packet.
    stream += QByteArray("\x00\x55\xAA\x55", 4);
    stream += Request;
    stream += Answer; // back to back
    stream += QByteArray(13, '\x55');
    stream += Damaged(live, 30);
    stream += live;
    stream += QByteArray("\x99", 1);
    stream += read;
    stream += Request;
    // The damaged copy of live is missing here, while the sound one right behind it must survive.
    const std::vector<QByteArray> expected{ Request, Answer, live, read, Request };

    // The stream has 646 bytes, so the largest size feeds it in one piece and the smallest takes
    // 646 calls.
    for (int chunk : { 1, 2, 7, 64, 100000 }) {
        Consumer consumer;
        for (int at = 0; at < stream.size(); at += chunk)
            consumer.Feed(stream.mid(at, chunk));
        EXPECT_EQ(consumer.received, expected) << "chunk " << chunk;
    }
}

} // namespace
