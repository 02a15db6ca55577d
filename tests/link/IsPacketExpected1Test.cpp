// Which protocol-1 packets are expected and what they await, as tables.
#include "link/MorvPacketHeader1_t_.h"
#include "tests/support/TestPackets.h"

#include <gtest/gtest.h>

namespace {

using H1 = MorvPacketHeader1_t_;
// Marks a slot that awaits nothing. A row with None in both places therefore says that the
// exchange ends with this packet, or that the packet was refused without naming a follow-up.
constexpr uint16_t None = TMorvReplySlots::EmptySlot;
// Builds the 16-bit identity a reply slot holds: the message in the high byte, and in the low byte
// the type shifted left by five and the context shifted left by one. Id(1, 0, 1, 0x17) is thus
// 0x1700 | 0x20 | 0x02 = 0x1722. The fixed 0 is the second flag, which no row in these tables
// sets.
constexpr uint16_t Id(int type, int flag, int context, int msg)
{
    return MorvPacketMsg1_t_::Make(static_cast<uint8_t>(type), static_cast<uint8_t>(flag), 0,
        static_cast<uint8_t>(context), static_cast<uint8_t>(msg));
}
// 4 << 5 is 0x80, 6 << 1 is 0x0C and 129 is 0x81, so this is 0x818C. The tables expect it in slot
// 0 after many type 1 answers, refused ones included.
constexpr uint16_t Obd = Id(4, 0, 6, 129);

// One row holds the packet to build, the mode to ask with and the outcome. Both slots are compared
// even when expected is false, because a refused packet may still name the reply it would have
// awaited. A new row must state the slots for that case too.
struct Case {
    int type, flag, context, msg;
    // Plain data, before any scrambling. Its size plus the six header bytes gives the packet
    // length.
    QByteArray data;
    int mode;
    bool expected;
    uint16_t slot0, slot1;
};

QByteArray Bytes(int n)
{
    return QByteArray(n, '\0');
}
// Lays out offset and count as 16-bit values, low byte first, followed by extra filler bytes.
// Address(495, 5, 5) gives EF 01 05 00 and then five 5A bytes. Since extra is independent of
// count, a row can claim more data than it carries, as Address(0, 1, 0) does.
QByteArray Address(int offset, int count, int extra)
{
    QByteArray data;
    data += char(offset & 0xFF);
    data += char(offset >> 8);
    data += char(count & 0xFF);
    data += char(count >> 8);
    return data + QByteArray(extra, '\x5A');
}

// Builds the packet of a row, asks about it once and compares all four results. The record is
// filled beforehand with Id(7, 1, 7, 7) in both slots, so a row with None, None passes only if the
// call clears them.
void Check(const Case& c)
{
    QByteArray packet = TestPackets::Make1(static_cast<uint8_t>(c.type), static_cast<uint8_t>(c.flag),
        static_cast<uint8_t>(c.context), static_cast<uint8_t>(c.msg), c.data);
    // The header is a view into the buffer of packet, so packet must stay alive and unchanged
    // while h is in use.
    const H1* h = reinterpret_cast<const H1*>(packet.constData());
    unsigned length = 0;
    MorvPacketReply1_t_ replies;
    replies.Initialize(7, 1, 7, 7, 7, 1, 7, 7); // a previous value that must not leak through
    bool expected
        = h->IsPacketExpected(&length, &replies, static_cast<unsigned>(packet.size()), static_cast<uint8_t>(c.mode));
    // Many rows share the same four checks below, so a failure is traceable to its row only
    // through this text. It has to stand before the first EXPECT.
    SCOPED_TRACE(testing::Message() << "T" << c.type << " F" << c.flag << " C" << c.context << " M" << c.msg << " L"
                                    << packet.size() << " mode " << c.mode);
    EXPECT_EQ(expected, c.expected);
    // The length is reported for refused packets as well, so this check is not tied to c.expected.
    EXPECT_EQ(length, static_cast<unsigned>(packet.size()));
    EXPECT_EQ(replies.Slot[0], c.slot0);
    EXPECT_EQ(replies.Slot[1], c.slot1);
}

// A type 0 request awaits its own context and message from type 1, or from type 2 with flag 1 if
// the request had flag 1. Acceptance and slots are separate results: with mode 1 the flag 1
// request is refused but still fills slot 0. Answers to message 0 are judged by size and mode: 94
// bytes pass with mode 255 and 95 do not, while mode 1 takes 44 and refuses 94. A 20-byte answer
// is refused yet leaves Obd, whereas the refused 95-byte one leaves nothing.
TEST(IsPacketExpected1, Identification)
{
    // clang-format off
    const Case cases[] = {
        { 0, 0, 0, 0, Bytes(1), 255, true, Id(1, 0, 0, 0), None },
        { 0, 1, 0, 0, Bytes(1), 255, true, Id(2, 1, 0, 0), None },
        { 0, 0, 0, 0, Bytes(1), 1, true, Id(1, 0, 0, 0), None },
        { 0, 1, 0, 0, Bytes(1), 1, false, Id(2, 1, 0, 0), None },
        { 0, 0, 0, 0, Bytes(2), 255, false, Id(1, 0, 0, 0), None },
        { 0, 0, 0, 2, Bytes(0), 0, true, Id(1, 0, 0, 2), None },
        { 0, 0, 0, 2, Bytes(0), 1, false, Id(1, 0, 0, 2), None },
        { 0, 0, 0, 5, Bytes(0), 255, false, None, None },
        { 1, 0, 0, 0, Bytes(94), 255, true, None, None },
        { 1, 0, 0, 0, Bytes(93), 0, true, None, None },
        { 1, 0, 0, 0, Bytes(95), 255, false, None, None },
        { 1, 0, 0, 0, Bytes(44), 1, true, None, None },
        { 1, 0, 0, 0, Bytes(94), 1, false, None, None },
        { 1, 1, 0, 0, Bytes(94), 255, false, None, None },
        { 2, 1, 0, 0, Bytes(94), 255, true, None, None },
        { 1, 0, 0, 0, Bytes(20), 255, false, Obd, None },
        { 1, 0, 0, 1, Bytes(7), 255, true, Id(2, 1, 0, 1), None },
        { 1, 1, 0, 1, Bytes(7), 255, false, Obd, None },
        { 1, 0, 0, 2, Bytes(3), 255, true, Obd, None },
        { 1, 0, 0, 2, Bytes(600), 255, true, None, None },
        { 1, 0, 0, 3, Bytes(0), 255, false, Obd, None },
        { 3, 0, 0, 0, Bytes(94), 255, false, None, None },
    };
    // clang-format on
    for (const Case& c : cases)
        Check(c);
}

// Neighbouring rows fix the upper edges of the message ranges: 0x17, 0x33, 0x62 and 0xB0 pass,
// while 0x18, 0x34, 0x63 and 0xB1 are refused without a slot. Message 0x41 is refused but names
// its answer under context 2 although the request has context 1, so that slot is not simply the
// request's identity with another type. 0xF1 and 0xF3 are accepted and await nothing. Answers are
// tied to a block size: for 0x80, 256 bytes pass and 255 do not.
TEST(IsPacketExpected1, MemoryReads)
{
    // clang-format off
    const Case cases[] = {
        { 0, 0, 1, 0x17, Bytes(0), 255, true, Id(1, 0, 1, 0x17), None },
        { 0, 1, 1, 0x17, Bytes(0), 255, true, Id(2, 1, 1, 0x17), None },
        { 0, 0, 1, 0x18, Bytes(0), 255, false, None, None },
        { 0, 0, 1, 0x41, Bytes(0), 255, false, Id(1, 0, 2, 0x41), None },
        { 0, 0, 1, 0x40, Bytes(0), 255, true, Id(1, 0, 1, 0x40), None },
        { 0, 0, 1, 0x00, Bytes(0), 255, false, None, None },
        { 0, 0, 1, 0x33, Bytes(0), 255, true, Id(1, 0, 1, 0x33), None },
        { 0, 0, 1, 0x34, Bytes(0), 255, false, None, None },
        { 0, 0, 1, 0x62, Bytes(0), 255, true, Id(1, 0, 1, 0x62), None },
        { 0, 0, 1, 0x63, Bytes(0), 255, false, None, None },
        { 0, 0, 1, 0xB0, Bytes(0), 255, true, Id(1, 0, 1, 0xB0), None },
        { 0, 0, 1, 0xB1, Bytes(0), 255, false, None, None },
        { 0, 0, 1, 0x80, Bytes(1), 255, false, Id(1, 0, 1, 0x80), None },
        { 0, 0, 1, 0xF1, Bytes(0), 255, true, None, None },
        { 0, 0, 1, 0xF3, Bytes(3), 255, true, None, None },
        { 0, 0, 1, 0xF2, Bytes(0), 255, false, None, None },
        { 1, 0, 1, 0x80, Bytes(256), 255, true, Obd, None },
        { 1, 0, 1, 0x80, Bytes(255), 255, false, Obd, None },
        { 1, 0, 1, 0x50, Bytes(512), 255, true, None, None },
        { 1, 0, 1, 0x33, Bytes(500), 255, true, Obd, None },
        { 1, 0, 1, 0x20, Bytes(75), 255, true, Obd, None },
        { 1, 0, 1, 0x97, Bytes(256), 1, false, Obd, None },
        { 2, 1, 1, 0x80, Bytes(256), 255, true, None, None },
        { 2, 0, 1, 0x80, Bytes(256), 255, false, None, None },
        { 1, 0, 1, 0xF0, Bytes(0), 255, false, Obd, None },
        { 4, 0, 1, 0x80, Bytes(256), 255, false, None, None },
    };
    // clang-format on
    for (const Case& c : cases)
        Check(c);
}

// Whole-block writes need the size of their block, such as 256 bytes for 0x80 and 500 for 0x33.
// Addressed writes must end inside the block: for 0xAF, 495 + 5 = 500 passes and 496 + 5 = 501
// fails; for 0x8F, 250 + 6 = 256 passes; for 0xBF, 250 + 7 = 257 fails. A count of zero, or a
// count without its data, is refused too. With 0x5F, offsets 64 and 480 pass with count 32 but 48
// does not. Addressed answers repeat just the four address bytes, under the same limits.
TEST(IsPacketExpected1, MemoryWrites)
{
    // clang-format off
    const Case cases[] = {
        { 0, 0, 2, 0x80, Bytes(256), 255, true, Id(1, 0, 2, 0x80), None },
        { 0, 1, 2, 0x80, Bytes(256), 255, true, Id(2, 1, 2, 0x80), None },
        { 0, 0, 2, 0x80, Bytes(255), 255, false, None, None },
        { 0, 0, 2, 0x80, Bytes(600), 255, false, None, None },
        { 0, 0, 2, 0x80, Bytes(256), 1, false, Id(1, 0, 2, 0x80), None },
        { 0, 0, 2, 0x33, Bytes(500), 255, true, Id(1, 0, 2, 0x33), None },
        { 0, 0, 2, 0x33, Bytes(10), 255, false, Id(1, 0, 2, 0x33), None },
        { 0, 0, 2, 0x34, Bytes(500), 255, false, None, None },
        { 0, 0, 2, 0x41, Bytes(500), 255, false, Id(1, 0, 2, 0x41), None },
        { 0, 0, 2, 0x40, Bytes(500), 255, true, Id(1, 0, 2, 0x40), None },
        { 0, 0, 2, 0xA0, Bytes(500), 255, true, Id(1, 0, 2, 0xA0), None },
        { 0, 0, 2, 0xA1, Bytes(500), 255, false, None, None },
        { 0, 0, 2, 0x97, Bytes(256), 255, true, Id(1, 0, 2, 0x97), None },
        { 0, 0, 2, 0x98, Bytes(256), 255, false, None, None },
        { 0, 0, 2, 0x70, Bytes(256), 255, true, Id(1, 0, 2, 0x70), None },
        { 0, 0, 2, 0xB0, Bytes(256), 255, true, Id(1, 0, 2, 0xB0), None },
        { 0, 0, 2, 0xE0, Bytes(500), 255, true, Id(1, 0, 2, 0xE0), None },
        { 0, 0, 2, 0x10, Bytes(256), 255, false, None, None },
        // Addressed writes: (offset, count) travel scrambled and are checked plain.
        { 0, 0, 2, 0xAF, Address(0, 10, 10), 255, true, Id(1, 0, 2, 0xAF), None },
        { 0, 0, 2, 0xAF, Address(495, 5, 5), 255, true, Id(1, 0, 2, 0xAF), None },
        { 0, 0, 2, 0xAF, Address(496, 5, 5), 255, false, Id(1, 0, 2, 0xAF), None },
        { 0, 0, 2, 0xAF, Address(0, 0, 1), 255, false, Id(1, 0, 2, 0xAF), None },
        { 0, 0, 2, 0xAF, Address(0, 1, 0), 255, false, Id(1, 0, 2, 0xAF), None },
        { 0, 0, 2, 0x8F, Address(250, 6, 6), 255, true, Id(1, 0, 2, 0x8F), None },
        { 0, 0, 2, 0xBF, Address(250, 7, 7), 255, false, Id(1, 0, 2, 0xBF), None },
        { 0, 0, 2, 0x5F, Address(64, 32, 32), 255, true, Id(1, 0, 2, 0x5F), None },
        { 0, 0, 2, 0x5F, Address(48, 32, 32), 255, false, Id(1, 0, 2, 0x5F), None },
        { 0, 0, 2, 0x5F, Address(480, 32, 32), 255, true, Id(1, 0, 2, 0x5F), None },
        { 0, 0, 2, 0x5F, Address(64, 32, 31), 255, false, None, None },
        // Firmware pieces to the boot loader.
        { 0, 0, 2, 0xFF, Bytes(257), 255, true, Id(1, 0, 2, 0xFF), None },
        { 0, 0, 2, 0xFF, QByteArray(1, char(240)) + Bytes(256), 255, false, None, None },
        { 0, 0, 2, 0xFF, Address(495, 0, 254), 255, true, Id(1, 0, 2, 0xFF), None },
        { 0, 0, 2, 0xFF, Address(496, 0, 254), 255, false, None, None },
        { 0, 0, 2, 0xFF, Bytes(257), 0, false, None, None },
        // Replies.
        { 1, 0, 2, 0x80, Bytes(0), 255, true, Obd, None },
        { 2, 1, 2, 0x80, Bytes(0), 255, true, None, None },
        { 1, 1, 2, 0x80, Bytes(0), 255, false, Obd, None },
        { 1, 0, 2, 0x33, Bytes(0), 255, true, Obd, None },
        { 1, 0, 2, 0x34, Bytes(0), 255, false, Obd, None },
        { 1, 0, 2, 0x10, Bytes(0), 255, false, Obd, None },
        { 1, 0, 2, 0xAF, Address(0, 5, 0), 255, true, Obd, None },
        { 1, 0, 2, 0xAF, Address(0, 0, 0), 255, false, Obd, None },
        { 1, 0, 2, 0x4F, Address(499, 1, 0), 255, true, Obd, None },
        { 1, 0, 2, 0x8F, Address(256, 1, 0), 255, false, Obd, None },
        { 1, 0, 2, 0x5F, Address(64, 32, 0), 255, true, Obd, None },
        { 1, 0, 2, 0xFF, Bytes(2), 255, true, Obd, None },
        { 1, 0, 2, 0xFF, Bytes(2), 0, false, Obd, None },
        { 2, 1, 2, 0xFF, Bytes(2), 255, false, None, None },
    };
    // clang-format on
    for (const Case& c : cases)
        Check(c);
}

// These are the rows that fill both slots: a type 1 answer in context 3 with message 0x40 awaits
// Id(2, 1, 0, 1) first and Obd after it, while message 0x00 leaves the second slot empty. Mode can
// change the awaited reply as well as the verdict: command 12 with flag 0 is accepted in modes
// 255, 1 and 0, but only mode 0 awaits an answer. Command data is exactly one byte here; two bytes
// are refused with the slot still filled.
TEST(IsPacketExpected1, LiveDataAndCommands)
{
    // clang-format off
    const Case cases[] = {
        { 0, 0, 3, 0x40, Bytes(0), 255, true, Id(1, 0, 3, 0x40), None },
        { 0, 0, 3, 0x40, Bytes(1), 255, false, Id(1, 0, 3, 0x40), None },
        { 0, 1, 3, 0x40, Bytes(0), 1, false, Id(2, 1, 3, 0x40), None },
        { 1, 0, 3, 0x40, Bytes(120), 255, true, Id(2, 1, 0, 1), Obd },
        { 1, 0, 3, 0x40, Bytes(1), 255, false, Id(2, 1, 0, 1), Obd },
        { 1, 0, 3, 0x40, Bytes(120), 1, true, Id(2, 1, 0, 1), Obd },
        { 1, 0, 3, 0x00, Bytes(120), 255, true, Id(2, 1, 0, 1), None },
        { 2, 1, 3, 0x40, Bytes(120), 255, true, Id(1, 0, 0, 1), None },
        { 2, 1, 3, 0x40, Bytes(120), 1, false, Id(1, 0, 0, 1), None },
        { 0, 0, 4, 1, Bytes(1), 255, true, Id(1, 0, 4, 1), None },
        { 0, 0, 4, 1, Bytes(2), 255, false, Id(1, 0, 4, 1), None },
        { 0, 0, 4, 1, Bytes(1), 1, false, Id(1, 0, 4, 1), None },
        { 0, 0, 4, 5, Bytes(1), 255, true, None, None },
        { 0, 0, 4, 12, Bytes(1), 255, true, None, None },
        { 0, 0, 4, 12, Bytes(1), 1, true, None, None },
        { 0, 0, 4, 12, Bytes(1), 0, true, Id(1, 0, 4, 12), None },
        { 0, 1, 4, 12, Bytes(1), 255, true, Id(2, 1, 4, 12), None },
        { 1, 0, 4, 1, Bytes(1), 255, true, Obd, None },
        { 2, 1, 4, 1, Bytes(1), 255, true, None, None },
        { 1, 1, 4, 1, Bytes(1), 255, false, Obd, None },
    };
    // clang-format on
    for (const Case& c : cases)
        Check(c);
}

// Context 5 requests are answered by type 1 or 2 like the earlier ones, but accepted context 6
// requests with a reply await type 4. Content counts as well as size: message 134 takes a first
// byte of 3 and refuses 4. The addressed message 140 must end by 255, so 250 + 5 passes and 250 +
// 6 fails, one less than the 256 that 0x8F allows. Mode 1 refuses context 6 messages 3 and 4 but
// takes 241 and 242, and mode 0 refuses 242.
TEST(IsPacketExpected1, ObdContexts)
{
    // The explicit length 2 keeps the literal to its two bytes. With five zeros the answer is
    // seven bytes long and begins 02 05; the refused row beside it has the pair reversed and
    // nothing after it.
    const QByteArray selection = QByteArray("\x02\x05", 2) + Bytes(5);
    // clang-format off
    const Case cases[] = {
        { 0, 0, 5, 3, Bytes(0), 255, true, Id(1, 0, 5, 3), None },
        { 0, 0, 5, 7, Bytes(0), 255, true, Id(1, 0, 5, 7), None },
        { 0, 1, 5, 7, Bytes(0), 255, true, Id(2, 1, 5, 7), None },
        { 0, 0, 5, 3, Bytes(0), 1, false, Id(1, 0, 5, 3), None },
        { 0, 0, 5, 10, Bytes(0), 255, true, None, None },
        { 0, 0, 5, 4, Bytes(50), 255, true, None, None },
        { 0, 0, 5, 133, Bytes(0), 255, true, Id(1, 0, 5, 133), None },
        { 0, 0, 5, 134, QByteArray(1, 3) + Bytes(3), 255, true, Id(1, 0, 5, 134), None },
        { 0, 0, 5, 134, QByteArray(1, 4) + Bytes(3), 255, false, Id(1, 0, 5, 134), None },
        { 0, 0, 5, 135, Bytes(0), 255, true, Id(1, 0, 5, 135), None },
        { 0, 0, 5, 9, Bytes(0), 255, false, None, None },
        { 1, 0, 5, 133, selection, 255, true, Obd, None },
        { 1, 0, 5, 133, QByteArray("\x05\x02", 2), 255, false, Obd, None },
        { 1, 0, 5, 135, Bytes(49), 255, true, Obd, None },
        { 2, 1, 5, 134, Bytes(0), 255, true, None, None },
        { 3, 0, 5, 3, Bytes(0), 255, false, None, None },
        { 0, 0, 6, 3, Bytes(0), 255, true, Id(4, 0, 6, 3), None },
        { 0, 0, 6, 7, Bytes(0), 255, true, Id(4, 0, 6, 7), None },
        { 0, 0, 6, 3, Bytes(0), 1, false, None, None },
        { 0, 0, 6, 4, Bytes(0), 255, true, Id(4, 0, 6, 4), None },
        { 0, 0, 6, 4, Bytes(0), 1, false, None, None },
        { 0, 1, 6, 4, Bytes(0), 255, false, None, None },
        { 0, 0, 6, 241, Bytes(1), 1, true, Id(4, 0, 6, 241), None },
        { 0, 0, 6, 242, Bytes(257), 1, true, Id(4, 0, 6, 242), None },
        { 0, 0, 6, 242, Bytes(257), 0, false, None, None },
        { 0, 0, 6, 243, Bytes(1), 255, true, None, None },
        { 0, 0, 6, 140, Address(250, 5, 5), 255, true, Id(4, 0, 6, 140), None },
        { 0, 0, 6, 140, Address(250, 6, 6), 255, false, Id(4, 0, 6, 140), None },
        { 0, 0, 6, 129, Bytes(5), 255, false, None, None },
        { 4, 0, 6, 129, Bytes(5), 255, true, None, None },
        { 4, 0, 6, 241, Bytes(64), 255, true, None, None },
        { 4, 0, 6, 241, Bytes(50), 1, true, None, None },
        { 4, 0, 6, 241, Bytes(50), 0, false, None, None },
        { 4, 0, 6, 139, Bytes(255), 255, true, None, None },
        { 4, 0, 6, 243, Bytes(1), 255, false, None, None },
        { 4, 0, 6, 254, Bytes(35), 255, true, None, None },
        { 1, 1, 6, 4, Bytes(0), 255, false, Obd, None },
        { 1, 0, 7, 0, Bytes(0), 255, false, Obd, None },
        { 0, 0, 7, 0, Bytes(0), 255, false, None, None },
    };
    // clang-format on
    for (const Case& c : cases)
        Check(c);
}

// Starts from a packet that the Identification table accepts with mode 255, then spoils one header
// property at a time. Either output pointer may be null.
TEST(IsPacketExpected1, SecondFlagAndBadStartAreNeverExpected)
{
    QByteArray packet = TestPackets::Make1(0, 0, 0, 0, Bytes(1));
    // Bit 0x10 of byte 4 is the second flag, which Make1 offers no argument for, so it is set by
    // hand.
    packet[4] = static_cast<char>(packet[4] | 0x10);
    MorvPacketReply1_t_ replies;
    const H1* h = reinterpret_cast<const H1*>(packet.constData());
    EXPECT_FALSE(h->IsPacketExpected(nullptr, &replies, 7, 255));
    EXPECT_TRUE(replies.IsEmpty());
    // Clearing the flag first leaves the start byte as the property under test in the last call.
    // The buffer already belongs to packet alone after the first write, so h still points at the
    // bytes being changed.
    packet[4] = static_cast<char>(packet[4] & ~0x10);
    packet[0] = 0x54;
    EXPECT_FALSE(h->IsPacketExpected(nullptr, nullptr, 7, 255));
}

// Here the record is input as well as output. The starting pair is what a type 1 answer in context
// 3 with message 0x40 leaves behind; once the type 2 answer arrives, the second slot moves to the
// front and the exchange goes on waiting for Obd. The 13 is six header bytes plus seven data
// bytes.
TEST(IsPacketExpected1, SecondControllerAnswerTakesThePreviousSecondSlot)
{
    const QByteArray packet = TestPackets::Make1(2, 1, 0, 1, Bytes(7));
    const H1* h = reinterpret_cast<const H1*>(packet.constData());
    MorvPacketReply1_t_ replies;
    replies.Slot[0] = Id(2, 1, 0, 1);
    replies.Slot[1] = Obd;
    EXPECT_TRUE(h->IsPacketExpected(nullptr, &replies, 13, 255));
    EXPECT_EQ(replies.Slot[0], Obd);
    EXPECT_EQ(replies.Slot[1], None);

    // Slot 1 is already empty from the first call, so nothing is left to move up and the record
    // must come out empty.
    replies.Slot[0] = Id(1, 0, 0, 1);
    h->IsPacketExpected(nullptr, &replies, 13, 255);
    EXPECT_TRUE(replies.IsEmpty());
}

// The header of this packet gives a length of 6, yet four marker bytes follow it. With at least
// one marker byte present and matching, the call reports 10, even if just 7 or 8 bytes have
// arrived; with 6 it cannot tell and reports the plain header length.
TEST(IsPacketExpected1, LeadInIsATenByteUnitRecognisedByItsMarker)
{
    uint8_t frame[10];
    reinterpret_cast<H1*>(frame)->MakeHeader1Msg240(0);
    reinterpret_cast<H1*>(frame)->PrepareSend(true);
    const H1* h = reinterpret_cast<const H1*>(frame);
    struct Case {
        unsigned available;
        bool expected;
    };
    for (Case c : { Case{ 6, false }, Case{ 7, true }, Case{ 8, true }, Case{ 10, true } }) {
        unsigned length = 0;
        MorvPacketReply1_t_ replies;
        EXPECT_EQ(h->IsPacketExpected(&length, &replies, c.available, 255), c.expected) << c.available;
        EXPECT_EQ(length, c.expected ? 10u : 6u);
        EXPECT_TRUE(replies.IsEmpty());
    }
    // Index 7 is the second marker byte. With 10 bytes available the mismatch is seen, with 7 the
    // comparison ends at index 6.
    frame[7] = 'X';
    EXPECT_FALSE(h->IsPacketExpected(nullptr, nullptr, 10, 255));
    EXPECT_TRUE(h->IsPacketExpected(nullptr, nullptr, 7, 255)) << "only the bytes present are compared";
}

} // namespace
