/*
 * Pins down the wire format of protocol-1 packets: the six header bytes, the checksum, the two
 * scrambling schemes, who receives a packet, and the records of awaited replies. Most tests build
 * a packet with Initialize or TestPackets::Make1, view the raw buffer through a header pointer,
 * and compare single bytes or the data read back. The order on the sending side is to lay out the
 * header, set key and lengths, and then prepare the packet, which scrambles the data where the
 * kind calls for it and makes the byte sum zero. Later changes to a prepared packet break that
 * sum.
 */
#include "link/MorvPacketHeader1_t_.h"
#include "tests/support/TestPackets.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using H1 = MorvPacketHeader1_t_;

// data() detaches a shared QByteArray, so writing through this pointer changes just the given
// packet and not the one it was copied from. The in-place tests rely on that when they compare a
// copy with its source.
H1* Header(QByteArray& packet)
{
    return reinterpret_cast<H1*>(packet.data());
}
const H1* Header(const QByteArray& packet)
{
    return reinterpret_cast<const H1*>(packet.constData());
}

// 37 is odd, so the first 256 bytes all differ (11, 48, 85 and so on) and a shifted or swapped
// byte shows up in a comparison.
QByteArray Pattern(int n)
{
    QByteArray data(n, '\0');
    for (int i = 0; i < n; ++i)
        data[i] = static_cast<char>(i * 37 + 11);
    return data;
}

// The data length has ten bits, so 1023 is the ceiling for both setters. SetPacketLength takes off
// the six header bytes first: 1029 gives 1023, and 5 gives 0 instead of wrapping round to a huge
// value.
TEST(MorvPacketHeader1, LengthFieldsClampAndKeepTheKey)
{
    struct Case {
        bool packetLength;
        uint16_t n;
        uint16_t dataLength;
    };
    // clang-format off
    const Case cases[] = {
        { false, 0, 0 }, { false, 1022, 1022 }, { false, 1023, 1023 }, { false, 2000, 1023 },
        { true, 5, 0 }, { true, 6, 0 }, { true, 7, 1 }, { true, 1028, 1022 }, { true, 1029, 1023 },
        { true, 60000, 1023 },
    };
    // clang-format on
    for (const Case& c : cases) {
        uint8_t bytes[6] = {};
        H1* h = reinterpret_cast<H1*>(bytes);
        // Key 45 shares byte 1 with the top two length bits, so a setter that overwrites the whole
        // byte would lose it.
        h->Initialize(1, 0, 0, 1, 0x12, 0, 45);
        c.packetLength ? h->SetPacketLength(c.n) : h->SetDataLength(c.n);
        EXPECT_EQ(h->GetDataLength(), c.dataLength) << c.n;
        EXPECT_EQ(h->GetPacketLength(), c.dataLength + 6) << c.n;
        EXPECT_EQ(h->Key(), 45) << "length bits must not reach the key";
        EXPECT_EQ(h->Dev.Value, MorvPacketDev1_t_::Make(1, 0, 0, 1));
    }
}

// The bytes start with values unlike the expected ones, so bits that Initialize fails to set or
// clear show up. Length 0x305 is split: its top bits, 3, join key 17 in byte 1 as 17 << 2 | 3 =
// 71, and 0x05 goes to byte 3. Byte 4 is 2 << 5 for the type, 3 << 1 for the context, and 0x10 and
// 1 for the two flags. Byte 2, the checksum, starts at zero.
TEST(MorvPacketHeader1, InitializeLaysOutTheHeader)
{
    uint8_t bytes[6] = { 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };
    H1* h = reinterpret_cast<H1*>(bytes);
    h->Initialize(2, 1, 1, 3, 0x5A, 0x305, 17);
    const uint8_t expected[6] = { 0x55, static_cast<uint8_t>(17 << 2 | 3), 0, 0x05, 0x40 | 0x10 | 0x06 | 1, 0x5A };
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 6), std::vector<uint8_t>(expected, expected + 6));
    h->Initialize();
    EXPECT_EQ(h->GetPacketLength(), 6u);
    EXPECT_TRUE(h->IsValid());
    bytes[0] = 0x54;
    EXPECT_FALSE(h->IsValid());
}

TEST(MorvPacketHeader1, CreateKeyDrawsEveryKeyAndNeverZero)
{
    uint8_t bytes[6] = {};
    H1* h = reinterpret_cast<H1*>(bytes);
    // In this short form the fourth argument is the data length, not the context. 0x303 sets both
    // length bits beside the key, so a CreateKey that disturbs them is caught.
    h->Initialize(0, 1, 0, 0x303);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        h->CreateKey();
        ASSERT_GE(h->Key(), H1::Key_MIN);
        ASSERT_LE(h->Key(), H1::Key_MAX);
        ASSERT_EQ(h->GetDataLength(), 0x303);
        seen.insert(h->Key());
    }
    // Six bits without zero leave 63 keys. With 5000 even draws the chance of missing one is
    // negligible.
    EXPECT_EQ(seen.size(), 63u);
}

// The checksum byte is chosen so that all bytes add up to 0 modulo 256. Flipping the lowest bit of
// a byte moves the sum by exactly one up or down, so it cannot come out as zero again.
TEST(MorvPacketHeader1, PreparedPacketSumsToZeroAndAnyChangedByteBreaksIt)
{
    QByteArray packet = TestPackets::Make1(0, 0, 2, 0x80, Pattern(40));
    ASSERT_EQ(H1::CheckSum8Calc(packet.constData(), packet.size()), 0);
    EXPECT_TRUE(Header(packet)->IsCheckSumValid());
    for (int i = 0; i < packet.size(); ++i) {
        QByteArray broken = packet;
        broken[i] = static_cast<char>(broken[i] ^ 0x01);
        // A changed length byte would make the header sum past the buffer.
        EXPECT_NE(H1::CheckSum8Calc(broken.constData(), broken.size()), 0) << "byte " << i;
    }
}

// Every kind of packet: which travel scrambled, in which direction, and that
// the receiver gets the plain data back.
TEST(MorvPacketHeader1, DataRoundTripsForEveryKind)
{
    // Write applies to type 0 in context 2 with messages below 240, and Read to the answering
    // types in context 1. The remaining rows travel unchanged, among them messages 240 and 255 in
    // context 2.
    enum Kind { Plain, Write, Read };
    struct Case {
        TDevType1 type;
        TDevContext1 context;
        uint8_t msg;
        Kind kind;
    };
    // clang-format off
    const Case cases[] = {
        { 0, 2, 0x80, Write }, { 0, 2, 239, Write }, { 0, 2, 240, Plain }, { 0, 2, 255, Plain },
        { 0, 1, 0x80, Plain }, { 0, 0, 0, Plain }, { 0, 3, 0, Plain }, { 0, 4, 1, Plain }, { 0, 6, 139, Plain },
        { 1, 1, 0x80, Read }, { 2, 1, 0x17, Read }, { 4, 1, 0, Read }, { 7, 1, 0, Read },
        { 1, 2, 0x80, Plain }, { 1, 0, 0, Plain }, { 1, 3, 0, Plain }, { 4, 6, 129, Plain },
    };
    // clang-format on
    const QByteArray plain = Pattern(300);
    for (const Case& c : cases) {
        SCOPED_TRACE(
            testing::Message() << "type " << int(c.type) << " context " << int(c.context) << " msg " << int(c.msg));
        QByteArray packet = TestPackets::Make1(c.type, 0, c.context, c.msg, plain, 9);
        const H1* h = Header(packet);
        EXPECT_TRUE(h->IsCheckSumValid());
        EXPECT_EQ(h->Encoded(), c.kind != Plain);
        const QByteArray wire = packet.mid(6);
        // The table index is the whole second byte, length bits included. With key 9 and 300 data
        // bytes (0x12C) it is 9 << 2 | 1 = 37. A sender must therefore fix the length before
        // scrambling. The mask keeps a signed char from giving a negative index.
        uint8_t k = H1::KeyTranslator[packet[1] & 0xFF];
        uint8_t counter = H1::ReadCounterStart;
        // The counter is one byte wide and wraps; 300 data bytes are enough to take it past that
        // point.
        for (int i = 0; i < plain.size(); ++i, ++counter) {
            uint8_t p = static_cast<uint8_t>(plain[i]);
            uint8_t expected = c.kind == Plain ? p : c.kind == Write ? p ^ k : p ^ k ^ counter;
            ASSERT_EQ(static_cast<uint8_t>(wire[i]), expected) << "data byte " << i;
            // Both schemes chain on the byte before: Write uses the previous plain byte as the
            // next key, Read the previous plain byte combined with its counter. Decoding must
            // therefore run from the front.
            k = c.kind == Read ? p ^ counter : p;
        }
        QByteArray copy = packet;
        EXPECT_EQ(Header(copy)->RetrieveData(), c.kind != Plain);
        EXPECT_EQ(copy.mid(6), plain);
        EXPECT_EQ(TestPackets::Data1(packet), plain);
    }
}

// The plain variants look their key up in KeyTranslator, while the ExKey variants take the running
// key as it is. Translating 0x9C by hand must thus give the same bytes, and data encoded by one
// form can be decoded by the other.
TEST(MorvPacketHeader1, StaticScramblersTakeTableKeyOrRunningKey)
{
    const QByteArray plain = Pattern(64);
    std::vector<uint8_t> a(64), b(64), back(64);
    using Fn = void (*)(void*, const void*, size_t, uint8_t);
    const struct {
        Fn encode, decode, encodeEx, decodeEx;
        // clang-format off
    } directions[] = {
        { H1::WriteEncode, H1::WriteDecode, H1::WriteEncodeExKey, H1::WriteDecodeExKey },
        { H1::ReadEncode, H1::ReadDecode, H1::ReadEncodeExKey, H1::ReadDecodeExKey },
    };
    // clang-format on
    for (const auto& d : directions) {
        d.encode(a.data(), plain.constData(), 64, 0x9C);
        d.encodeEx(b.data(), plain.constData(), 64, H1::KeyTranslator[0x9C]);
        EXPECT_EQ(a, b);
        d.decodeEx(back.data(), a.data(), 64, H1::KeyTranslator[0x9C]);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(back.data()), 64), plain);
        // In place, and null buffers do nothing.
        d.decode(a.data(), a.data(), 64, 0x9C);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(a.data()), 64), plain);
        d.encode(nullptr, plain.constData(), 64, 1);
        d.decode(a.data(), nullptr, 64, 1);
    }
}

// The copy stops at the smaller of the buffer size and the data length from the header. A 50-byte
// buffer gets 20 bytes and keeps its 0xEE filler from there on.
TEST(MorvPacketHeader1, RetrieveDataCopiesAtMostWhatFits)
{
    const QByteArray plain = Pattern(20);
    const QByteArray packet = TestPackets::Make1(1, 0, 1, 0x70, plain);
    for (size_t size : { size_t(0), size_t(7), size_t(20), size_t(50) }) {
        std::vector<uint8_t> dest(60, 0xEE);
        EXPECT_TRUE(Header(packet)->RetrieveData(dest.data(), size));
        size_t filled = std::min<size_t>(size, 20);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(dest.data()), filled), plain.left(filled));
        for (size_t i = filled; i < dest.size(); ++i)
            ASSERT_EQ(dest[i], 0xEE) << "size " << size << " wrote byte " << i;
    }
    const QByteArray plainKind = TestPackets::Make1(1, 0, 3, 0, plain);
    std::vector<uint8_t> dest(20);
    // The result tells whether the data was scrambled, not whether the copy worked: it is false
    // here and the bytes are still delivered.
    EXPECT_FALSE(Header(plainKind)->RetrieveData(dest.data(), dest.size()));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(dest.data()), 20), plain);
}

// The size passed in is the room in the destination and may be shorter than the packet. Message
// 0xA3 in context 2 is a scrambled write, so this also shows that the source is not scrambled
// along the way.
TEST(MorvPacketHeader1, PrepareSendIntoAnotherBufferStaysInsideIt)
{
    QByteArray source(6, '\0');
    source += Pattern(30);
    Header(source)->Initialize(0, 0, 0, 2, 0xA3, 30, 21);
    QByteArray inPlace = source;
    Header(inPlace)->PrepareSend(false);

    QByteArray whole(36, '\0');
    H1::PrepareSend(Header(source), Header(whole), 36, false);
    // The in-place and the copying form must agree byte for byte, which requires both to work with
    // the same key.
    EXPECT_EQ(whole, inPlace);
    EXPECT_EQ(source.mid(6), Pattern(30)) << "the source keeps its plain data";

    for (size_t size : { size_t(0), size_t(1), size_t(2), size_t(5), size_t(6), size_t(10) }) {
        QByteArray dest(40, '\xEE');
        H1::PrepareSend(Header(source), Header(dest), size, true);
        EXPECT_EQ(dest.mid(static_cast<int>(size)), QByteArray(40 - static_cast<int>(size), '\xEE')) << size;
        // The checksum sits at index 2, so a destination shorter than three bytes has no place for
        // it. From three on, the shortened packet itself adds up to zero.
        if (size >= 3) {
            EXPECT_EQ(H1::CheckSum8Calc(dest.constData(), size), 0) << size;
        }
    }
}

// For type 0 the flag picks receiver 1 or 2, but contexts 6 and 7 override it with 4 and 6. For
// type 4 the flag decides too, while the type 1 rows give 2 with either flag.
TEST(MorvPacketHeader1, ReceiverIsNamedByTypeContextAndFlag)
{
    struct Case {
        TDevType1 type;
        TBool8 flag;
        TDevContext1 context;
        uint8_t receiver;
    };
    // clang-format off
    const Case cases[] = {
        { 0, 0, 6, 4 }, { 0, 1, 6, 4 }, { 0, 0, 7, 6 }, { 0, 0, 1, 1 }, { 0, 1, 1, 2 },
        { 1, 0, 0, 2 }, { 1, 1, 3, 2 }, { 2, 1, 0, 1 }, { 4, 0, 6, 1 }, { 4, 1, 6, 2 },
    };
    // clang-format on
    for (const Case& c : cases) {
        uint8_t bytes[6];
        reinterpret_cast<H1*>(bytes)->Initialize(c.type, c.flag, 0, c.context, 0, 0, 1);
        EXPECT_EQ(reinterpret_cast<H1*>(bytes)->GetReceiverID(), c.receiver)
            << int(c.type) << "/" << int(c.flag) << "/" << int(c.context);
    }
}

// The lead-in counts no data in its header although four marker bytes follow, so its buffer needs
// 10 bytes while GetPacketLength says 6. The lock code does count as data, three bytes XORed with
// LockCodeMask, and applying the mask again restores it.
TEST(MorvPacketHeader1, SpecialPacketsOfTheProgram)
{
    uint8_t lead[10] = {};
    reinterpret_cast<H1*>(lead)->MakeHeader1Msg240(0);
    EXPECT_EQ(reinterpret_cast<H1*>(lead)->GetPacketLength(), 6u);
    EXPECT_EQ(reinterpret_cast<H1*>(lead)->Identity(), MorvPacketMsg1_t_::Make(0, 0, 0, 1, 240));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(lead + 6), 4), "MORV");

    uint8_t lock[9] = {};
    const uint8_t code[3] = { 1, 2, 3 };
    H1::MakeLockCodePacket(reinterpret_cast<H1*>(lock), code, 0);
    const H1* h = reinterpret_cast<H1*>(lock);
    EXPECT_EQ(h->GetDataLength(), 3);
    EXPECT_EQ(h->Identity(), MorvPacketMsg1_t_::Make(0, 0, 0, 1, 243));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lock[6 + i] ^ H1::LockCodeMask[i], code[i]);
}

TEST(MorvPacketHeader1, ReplyRecordsCountTheirSlots)
{
    MorvPacketReply1_t_ r;
    r.Initialize();
    EXPECT_TRUE(r.IsEmpty());
    EXPECT_EQ(r.Count(), 0);
    r.Initialize(1, 0, 1, 0x17);
    EXPECT_EQ(r.Count(), 1);
    EXPECT_EQ(r.Slot[0], 0x1700 | 0x22);
    r.Initialize(1, 0, 1, 0x17, 4, 0, 6, 129);
    EXPECT_EQ(r.Count(), 2);
    MorvPacketReply1_t_ copy;
    copy.Set(r);
    EXPECT_TRUE(copy == r);
    copy.Slot[1] = TMorvReplySlots::EmptySlot;
    EXPECT_TRUE(copy != r);
    // Count and IsEmpty part ways in this state: Count stops at an empty slot 0, while IsEmpty
    // also looks at slot 1. One cannot stand in for the other.
    copy.Slot[0] = TMorvReplySlots::EmptySlot;
    copy.Slot[1] = 0x1234;
    EXPECT_EQ(copy.Count(), 0) << "slot 0 empty counts as none";
    EXPECT_FALSE(copy.IsEmpty());
}

} // namespace
