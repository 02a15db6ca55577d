/*
 * Pins down the protocol-2 packet: a ten-byte header with a 16-bit total length, a scrambling key
 * that is not zero, a checksum over the whole packet, and the match between a reply and its
 * request. Packets come from TestPackets::Make2 and are viewed through a header pointer into their
 * buffer. The checksum itself is computed by the protocol-1 header's CheckSum8Calc, so a change
 * there affects both protocols.
 */
#include "link/MorvPacketHeader1_t_.h"
#include "link/MorvPacketHeader2_t_.h"
#include "link/MorvPacketMsg2_t_.h"
#include "link/PacketKey.h"
#include "tests/support/TestPackets.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using H2 = MorvPacketHeader2_t_;

// The pointer lives no longer than the packet's buffer. Passing a temporary works where the result
// is used within the same expression, as the reply test does.
const H2* Header(const QByteArray& packet)
{
    return reinterpret_cast<const H2*>(packet.constData());
}

TEST(MorvPacketHeader2, InitializeAndLengths)
{
    // The 0xEE filler shows that Initialize clears the bytes it does not fill with an argument.
    // The message goes to byte 1, ahead of the two device numbers, and the length 10 to byte 4.
    uint8_t bytes[10];
    std::fill(bytes, bytes + 10, 0xEE);
    H2* h = reinterpret_cast<H2*>(bytes);
    h->Initialize(1, 4, 127, 10);
    const uint8_t expected[10] = { 0x55, 127, 1, 4, 10, 0, 0, 0, 0, 0 };
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 10), std::vector<uint8_t>(expected, expected + 10));
    EXPECT_TRUE(h->IsValid());
    EXPECT_EQ(h->GetDataLength(), 0);

    struct Case {
        uint16_t n, packetLength, dataLength;
    };
    // The stored length includes the ten header bytes, so the data can have at most 65535 - 10 =
    // 65525. Asking for 65535 is cut to that limit; a plain 16-bit sum would wrap round to 9.
    const Case cases[]
        = { { 0, 10, 0 }, { 7, 17, 7 }, { 65524, 65534, 65524 }, { 65525, 65535, 65525 }, { 65535, 65535, 65525 } };
    for (const Case& c : cases) {
        h->SetDataLength(c.n);
        EXPECT_EQ(h->GetPacketLength(), c.packetLength) << c.n;
        EXPECT_EQ(h->GetDataLength(), c.dataLength) << c.n;
    }
    // A length below the header size makes the packet invalid, and the data length is then 0 and
    // not a wrapped difference.
    for (uint16_t shortLength : { 0, 1, 9 }) {
        h->SetPacketLength(shortLength);
        EXPECT_FALSE(h->IsValid()) << shortLength;
        EXPECT_EQ(h->GetDataLength(), 0);
    }
}

TEST(MorvPacketHeader2, ScramblingRoundTripsAndADamagedByteSpreadsToOneMore)
{
    QByteArray plain(200, '\0');
    for (int i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<char>(i * 7);
    for (int key : { 1, 0x80, 255 }) {
        QByteArray scrambled(200, '\0');
        H2::Encode(scrambled.data(), plain.constData(), 200, static_cast<uint8_t>(key));
        EXPECT_NE(scrambled, plain);
        QByteArray back(200, '\0');
        H2::Decode(back.data(), scrambled.constData(), 200, static_cast<uint8_t>(key));
        EXPECT_EQ(back, plain) << key;

        for (int at : { 0, 50, 199 }) {
            QByteArray damaged = scrambled;
            damaged[at] = static_cast<char>(damaged[at] ^ 0x20);
            H2::Decode(damaged.data(), damaged.constData(), 200, static_cast<uint8_t>(key));
            // Besides its own position, a wrong byte upsets just the decoding of the next one, so
            // the stream recovers by itself. At 199, the last byte, there is no next one and a
            // single byte differs.
            for (int i = 0; i < 200; ++i)
                EXPECT_EQ(damaged[i] != plain[i], i == at || i == at + 1)
                    << "key " << key << " at " << at << " i " << i;
        }
    }
}

TEST(MorvPacketHeader2, PreparedPacketCarriesKeyChecksumAndScrambledData)
{
    const QByteArray plain("\x01\x02\x03\x04\x05\x06\x07", 7);
    // Seeded: from the entropy source, 3000 draws miss a key about once in
    // 500 runs.
    PacketKey::Seed(17);
    std::set<int> keys;
    for (int i = 0; i < 3000; ++i) {
        QByteArray packet = TestPackets::Make2(1, 4, 127, plain);
        const H2* h = Header(packet);
        ASSERT_NE(h->Key, 0);
        keys.insert(h->Key);
        ASSERT_TRUE(h->IsCheckSumValid());
        ASSERT_EQ(TestPackets::Data2(packet), plain);
    }
    EXPECT_EQ(keys.size(), 255u);

    QByteArray packet = TestPackets::Make2(1, 4, 127, plain, 0x33);
    for (int i = 0; i < packet.size(); ++i) {
        QByteArray broken = packet;
        // Adding one to a byte moves the sum by one modulo 256, even when 0xFF becomes 0. The sum
        // runs over the buffer size and not the length in the header, which may be the damaged
        // byte.
        broken[i] = static_cast<char>(broken[i] + 1);
        EXPECT_FALSE(H2::IsCheckSumValid(MorvPacketHeader1_t_::CheckSum8Calc(broken.constData(), broken.size()))) << i;
    }
    std::vector<uint8_t> small(5, 0xEE);
    EXPECT_TRUE(Header(packet)->RetrieveData(small.data(), 3));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(small.data()), 3), plain.left(3));
    EXPECT_EQ(small[3], 0xEE);
}

// A reply swaps the two device numbers and keeps the message: the request 1 to 4 with message 127
// is answered by 4 to 1 with 127. A reply addressed to 0 is accepted too, one addressed to 2 is
// not.
TEST(MorvPacketHeader2, ReplyBelongsToItsRequest)
{
    const QByteArray request = TestPackets::Make2(1, 4, 127, QByteArray(7, 'x'));
    struct Case {
        TDevType2 first, second;
        TDevContext2 msg;
        bool valid;
    };
    // clang-format off
    const Case cases[] = {
        { 4, 1, 127, true }, { 4, 0, 127, true }, { 4, 1, 128, false }, { 5, 1, 127, false }, { 4, 2, 127, false },
    };
    // clang-format on
    for (const Case& c : cases) {
        const QByteArray reply = TestPackets::Make2(c.first, c.second, c.msg);
        EXPECT_EQ(Header(reply)->IsReplyValid(*Header(request)), c.valid)
            << int(c.first) << ">" << int(c.second) << " " << int(c.msg);
    }
    // A request to any device accepts an answer from any device.
    const QByteArray broadcast = TestPackets::Make2(1, 0, 5);
    EXPECT_TRUE(Header(TestPackets::Make2(9, 1, 5))->IsReplyValid(*Header(broadcast)));

    MorvPacketMsg2_t_ empty;
    empty.Initialize();
    EXPECT_EQ(empty.Msg, 255);
    MorvPacketReply2_t_ r;
    r.Initialize(4, 127);
    // The slot is built from 4 and 127 alone and still equals the identity of a packet from 4 to
    // 1, so the receiver plays no part in this match.
    EXPECT_EQ(r.Slot[0], Header(TestPackets::Make2(4, 1, 127))->Identity());
    EXPECT_EQ(r.Count(), 1);
}

} // namespace
