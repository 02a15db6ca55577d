/*
 * Checks the objects that hold one packet of either protocol, from construction to sending and
 * reading back. A packet is built from received bytes or from a header with data, and input that
 * is null or cut short leaves the default empty header. PrepareSend scrambles the data under a key
 * and makes the packet valid, in the object itself or in a copy; RetrieveData turns it back into
 * plain data.
 */
#include "link/TMorvPacket1.h"
#include "link/TMorvPacket2.h"
#include "tests/support/TestPackets.h"

#include <gtest/gtest.h>

namespace {

TEST(TMorvPacket, DefaultPacketsAreEmptyHeaders)
{
    TMorvPacket1 p1;
    EXPECT_EQ(p1.Bytes(), QByteArray("\x55\0\0\0\0\0", 6));
    TMorvPacket2 p2;
    // The sizes are passed because the literals contain zero bytes. The 0x0A is the stated length:
    // protocol 2 counts its own 10-byte header, while an empty protocol-1 packet states 0.
    EXPECT_EQ(p2.Bytes(), QByteArray("\x55\xFF\0\0\x0A\0\0\0\0\0", 10));
    EXPECT_EQ(p2.GetBuffer()->Msg, 255);
}

TEST(TMorvPacket, BuiltFromReceivedBytesOnlyWhenTheWholePacketIsThere)
{
    const QByteArray packet = TestPackets::Make1(1, 0, 1, 0x80, QByteArray(20, 'a'));
    TMorvPacket1 whole(packet.constData(), static_cast<unsigned>(packet.size() + 5));
    EXPECT_EQ(whole.Bytes(), packet) << "exactly the packet, not what follows";
    EXPECT_TRUE(whole.IsValid());
    TMorvPacket1 cut(packet.constData(), static_cast<unsigned>(packet.size() - 1));
    EXPECT_EQ(cut.Bytes(), TMorvPacket1().Bytes());
    TMorvPacket1 null(nullptr, 100);
    EXPECT_EQ(null.Bytes(), TMorvPacket1().Bytes());

    const QByteArray packet2 = TestPackets::Make2(4, 1, 127);
    EXPECT_EQ(TMorvPacket2(packet2.constData(), 10).Bytes(), packet2);
    // Four is less than the header alone, so the stated length cannot be true even though all 10
    // bytes are there.
    const QByteArray lying("\x55\x01\x02\x03\x04\x00\x00\x00\x00\x00", 10); // states 4 bytes
    EXPECT_EQ(TMorvPacket2(lying.constData(), 10).Bytes(), TMorvPacket2().Bytes());
}

TEST(TMorvPacket, HeaderWithDataAndItsLimits)
{
    MorvPacketHeader1_t_ h;
    // The stated 999 gives way to the real count when data is passed along, but stays in the
    // packet built from the header alone.
    h.Initialize(0, 2, 0x80, 999);
    TMorvPacket1 p(h, "abc", 3);
    EXPECT_EQ(p.GetBuffer()->GetDataLength(), 3);
    EXPECT_EQ(p.Bytes().mid(6), "abc");
    TMorvPacket1 tooLong(h, nullptr, 1024);
    EXPECT_EQ(tooLong.Bytes().size(), 6);

    // A header alone that states more data than it holds: nothing reads or
    // scrambles past the held bytes.
    TMorvPacket1 headerOnly(h);
    EXPECT_EQ(headerOnly.Bytes().size(), 6);
    EXPECT_FALSE(headerOnly.IsCheckSumValid());
    EXPECT_FALSE(headerOnly.IsValid());
    EXPECT_FALSE(headerOnly.PrepareSend());
    QByteArray out;
    EXPECT_FALSE(headerOnly.PrepareSend(out));
    EXPECT_FALSE(headerOnly.CheckSumNegCalc());
    EXPECT_TRUE(headerOnly.RetrieveData());
    char dest[4];
    EXPECT_TRUE(headerOnly.RetrieveData(dest, sizeof dest));
}

TEST(TMorvPacket, PrepareSendCopyDrawsANewKeyAndLeavesTheObject)
{
    MorvPacketHeader1_t_ h;
    h.Initialize(0, 2, 0x80, 0);
    TMorvPacket1 p(h, "plain data", 10);
    const QByteArray before = p.Bytes();
    QByteArray a, b;
    int same = 0;
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(p.PrepareSend(a));
        ASSERT_TRUE(p.PrepareSend(b));
        // Two draws may agree by chance, so a few equal pairs out of 20 are tolerated.
        same += a[1] == b[1];
        EXPECT_EQ(TestPackets::Data1(a), "plain data");
        EXPECT_TRUE(TMorvPacket1(a.constData(), static_cast<unsigned>(a.size())).IsValid());
    }
    EXPECT_LT(same, 5) << "keys are drawn anew";
    EXPECT_EQ(p.Bytes(), before);

    // This form scrambles the object itself, so it has to come after the check that the copying
    // form left it unchanged.
    ASSERT_TRUE(p.PrepareSend());
    EXPECT_TRUE(p.IsValid());
    EXPECT_TRUE(p.RetrieveData());
    EXPECT_EQ(p.Bytes().mid(6), "plain data");

    MorvPacketHeader2_t_ h2;
    h2.Initialize(1, 4, 127, 10);
    TMorvPacket2 p2(h2, "1234567", 7);
    ASSERT_TRUE(p2.PrepareSend());
    EXPECT_TRUE(p2.IsValid());
    char data[7];
    // Copies the plain data into the caller's buffer, which gets no terminator; hence the explicit
    // 7 below.
    EXPECT_TRUE(p2.RetrieveData(data, sizeof data));
    EXPECT_EQ(QByteArray(data, 7), "1234567");
}

} // namespace
