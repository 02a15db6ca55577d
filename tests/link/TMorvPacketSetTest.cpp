// Awaited-reply descriptors, the link's reply set and the protocol-2 rule.
#include "link/TMorvPacketSet.h"
#include "link/MorvPacketHeader2_t_.h"
#include "link/MorvPacketMsg1_t_.h"
#include "link/TMorvPacketType.h"
#include "tests/support/TestPackets.h"

#include <gtest/gtest.h>

namespace {

using namespace TMorvPacketSet;
constexpr uint16_t None = TMorvReplySlots::EmptySlot;
constexpr uint16_t X = 0x1122, Y = 0x3344, Z = 0x5566;

// Writes both slots directly instead of going through PacketSetAdd, so a case can start from a set
// with a gap in slot 0 or with the same id twice.
TMorvReplySlots Slots(uint16_t a, uint16_t b)
{
    TMorvReplySlots s;
    s.Slot[0] = a;
    s.Slot[1] = b;
    return s;
}

TEST(TMorvPacketSet, AddFindRemove)
{
    // The newest id goes to slot 0 and the one already held ends in slot 1: adding Y to (X, None)
    // gives (Y, X), and so does adding it to (None, X). A full set refuses a third id and keeps
    // its two; the empty-slot marker is refused even when there is room.
    struct AddCase {
        TMorvReplySlots before;
        uint16_t id;
        bool added;
        TMorvReplySlots after;
    };
    // clang-format off
    const AddCase adds[] = {
        { Slots(None, None), X, true, Slots(X, None) },
        { Slots(X, None), Y, true, Slots(Y, X) },
        { Slots(None, X), Y, true, Slots(Y, X) },
        { Slots(X, Y), Z, false, Slots(X, Y) },
        { Slots(X, None), None, false, Slots(X, None) },
    };
    // clang-format on
    for (const AddCase& c : adds) {
        // A copy, since the call changes the set in place and the table is const.
        TMorvReplySlots s = c.before;
        EXPECT_EQ(PacketSetAdd(s, c.id), c.added);
        EXPECT_TRUE(s == c.after) << std::hex << s.Slot[0] << " " << s.Slot[1];
    }

    EXPECT_EQ(PacketSetFind(Slots(X, Y), Y), 1);
    // With the id in both slots, the higher index is reported.
    EXPECT_EQ(PacketSetFind(Slots(X, X), X), 1);
    EXPECT_EQ(PacketSetFind(Slots(X, Y), X), 0);
    EXPECT_EQ(PacketSetFind(Slots(X, Y), Z), -1);

    // The result counts the replies still awaited, not whether the id was found: removing the
    // absent Z from (X, Y) gives 2. Slot order matters. Taking out slot 1 also drops slot 0, so
    // (X, Y) without Y is empty, while taking out X moves Y to the front and leaves 1.
    struct RemoveCase {
        TMorvReplySlots before;
        uint16_t id;
        int left;
        TMorvReplySlots after;
    };
    // clang-format off
    const RemoveCase removes[] = {
        { Slots(X, Y), Y, 0, Slots(None, None) },
        { Slots(X, Y), X, 1, Slots(Y, None) },
        { Slots(X, Y), Z, 2, Slots(X, Y) },
        { Slots(X, None), X, 0, Slots(None, None) },
        { Slots(None, None), X, 0, Slots(None, None) },
        // The empty-slot marker is no reply: nothing is removed.
        { Slots(X, None), None, 1, Slots(X, None) },
        { Slots(X, Y), None, 2, Slots(X, Y) },
    };
    // clang-format on
    for (const RemoveCase& c : removes) {
        TMorvReplySlots s = c.before;
        EXPECT_EQ(PacketSetRemove(s, c.id), c.left);
        EXPECT_TRUE(s == c.after);
    }
}

TEST(TMorvPacketSet, DescriptorsFollowTheirProtocol)
{
    const QByteArray liveReply = TestPackets::Make1(1, 0, 3, 0x40, QByteArray(120, 0));
    const QByteArray obdNotice = TestPackets::Make1(4, 0, 6, 129, QByteArray(5, 0));
    const QByteArray second = TestPackets::Make1(2, 1, 0, 1, QByteArray(7, 0));
    auto bytes = [](const QByteArray& a) { return reinterpret_cast<const uint8_t*>(a.constData()); };

    // The live reply awaits the second controller, then the OBD notice; when
    // the notice comes first both are done.
    TMorvPacketsMsg msg;
    PacketsMsgFromHeader1(msg, bytes(liveReply), static_cast<unsigned>(liveReply.size()), ProgModeAny);
    EXPECT_EQ(msg.Type, mptProtocol1);
    EXPECT_EQ(PacketsMsgFindReply1(msg, bytes(second)), 0);
    EXPECT_EQ(PacketsMsgFindReply1(msg, bytes(obdNotice)), 1);
    // The slots hold this very notice at index 1, but a protocol-1 descriptor answers protocol-2
    // lookups as if it were empty.
    EXPECT_EQ(PacketsMsgFindReply2(msg, bytes(obdNotice)), -1);
    EXPECT_TRUE(PacketsMsgGetReply2(msg).IsEmpty());
    EXPECT_TRUE(PacketsMsgGetReply1(msg) == msg.Reply);
    // The notice sits in slot 1, so receiving it clears both slots of this copy. The original must
    // keep its two replies for the other-protocol check that follows.
    TMorvPacketsMsg set = msg;
    EXPECT_EQ(PacketSetReceived(set, bytes(obdNotice), mptProtocol1), 0);
    EXPECT_EQ(PacketSetReceived(msg, bytes(obdNotice), mptProtocol2), 2) << "other protocol: unchanged";

    // A packet that awaits nothing gives no protocol; a header cut short too.
    PacketsMsgFromHeader1(msg, bytes(obdNotice), static_cast<unsigned>(obdNotice.size()), ProgModeAny);
    // The descriptor still held a protocol and two replies from the live reply, so this also shows
    // that filling it again discards the old contents.
    EXPECT_EQ(msg.Type, TMorvPacketsMsg::NoProtocol);
    EXPECT_TRUE(msg.Reply.IsEmpty());
    // Three bytes are fewer than the 6 of a protocol-1 header, whatever the buffer behind them
    // holds.
    PacketsMsgFromHeader1(msg, bytes(liveReply), 3, ProgModeAny);
    EXPECT_EQ(msg.Type, TMorvPacketsMsg::NoProtocol);

    // Expecting the echo of a written request puts it in front.
    const QByteArray request = TestPackets::Make1(0, 0, 0, 0, QByteArray(1, 7));
    TMorvPacketsMsg link;
    // The 7 is the whole packet: a 6-byte header and one data byte.
    PacketsMsgFromHeader1(link, bytes(request), 7, ProgModeAny);
    EXPECT_TRUE(PacketSetExpect(link, bytes(request), mptProtocol1));
    EXPECT_EQ(link.Reply.Slot[0], MorvPacketMsg1_t_::Make(0, 0, 0, 0, 0));
    // The echo was in slot 0, so only it goes; the reply that the request itself awaits moves up
    // and is the 1 still counted.
    EXPECT_EQ(PacketSetReceived(link, bytes(request), mptProtocol1), 1);
    const QByteArray panel = TestPackets::Make2(1, 4, 127, QByteArray(7, 0));
    // One reply is left in the set, so there is room for another; the refusal comes from the
    // protocol, as one set never mixes the two.
    EXPECT_FALSE(PacketSetExpect(link, bytes(panel), mptProtocol2)) << "holds replies of the other protocol";
    TMorvPacketsMsg empty;
    // A descriptor that awaits nothing takes on the protocol of the first packet expected.
    EXPECT_TRUE(PacketSetExpect(empty, bytes(panel), mptProtocol2));
    EXPECT_EQ(empty.Type, mptProtocol2);
    EXPECT_FALSE(PacketSetAddPacket(empty.Reply, nullptr, mptProtocol1));
    EXPECT_FALSE(PacketSetAddPacket(empty.Reply, bytes(panel), 7));
    EXPECT_EQ(PacketSetRemovePacket(empty.Reply, nullptr, mptProtocol2), 0);

    // A packet whose identity bytes read as the empty-slot marker settles
    // nothing that is awaited.
    const QByteArray stray(10, '\xFF');
    for (const TMorvPacketType protocol : { mptProtocol1, mptProtocol2 }) {
        TMorvPacketsMsg awaiting;
        awaiting.Type = protocol;
        // The half-filled set is the telling case: if the marker were matched against the empty
        // slot 1, removal would clear slot 0 with it and return 0 instead of 1.
        awaiting.Reply = Slots(X, None);
        EXPECT_EQ(PacketSetReceived(awaiting, bytes(stray), protocol), 1);
        awaiting.Reply = Slots(X, Y);
        EXPECT_EQ(PacketSetReceived(awaiting, bytes(stray), protocol), 2);
        EXPECT_TRUE(awaiting.Reply == Slots(X, Y));
    }

    PacketsMsgFromHeader2(msg, bytes(panel), static_cast<unsigned>(panel.size()), ProgModeAny);
    EXPECT_EQ(msg.Type, mptProtocol2);
    // The request went from 1 to 4, so its answer carries the two device numbers the other way
    // round, with the same message number.
    const QByteArray answer = TestPackets::Make2(4, 1, 127);
    EXPECT_EQ(PacketsMsgFindReply2(msg, bytes(answer)), 0);
}

// Being expected and naming a reply are separate results. From 1 to 4, message 127 with 10 bytes
// is refused for its length yet still names its reply, while a status of 1 on the 17-byte form
// gives neither. Some rows differ only in mode, or sit on either side of a length limit, such as
// 1024 and 1025.
TEST(IsPacketExpected2, Table)
{
    struct Case {
        int first, second, msg, length, status, mode;
        bool expected;
        uint16_t slot0;
    };
    // A reply is identified by the device that sends it and the message number, so the rows pass
    // the second device of the request here.
    auto S2 = [](int device, int msg) { return MorvPacketMsgS2_t_::Make(uint8_t(device), uint8_t(msg)); };
    // clang-format off
    const Case cases[] = {
        { 1, 4, 127, 17, 0, 255, true, S2(4, 127) },
        { 1, 4, 127, 10, 0, 255, false, S2(4, 127) },
        { 1, 4, 127, 17, 1, 255, false, None },
        { 1, 4, 128, 11, 0, 255, true, S2(4, 128) },
        { 1, 8, 127, 10, 0, 255, true, S2(8, 127) },
        { 1, 4, 0, 10, 0, 0, true, S2(4, 0) },
        { 1, 4, 0, 10, 0, 1, false, S2(4, 0) },
        { 1, 4, 1, 10, 0, 0, false, S2(4, 1) },
        { 1, 4, 1, 10, 0, 1, true, S2(4, 1) },
        { 1, 4, 2, 1024, 0, 255, true, S2(4, 2) },
        { 1, 4, 2, 1025, 0, 255, false, S2(4, 2) },
        { 1, 4, 5, 10, 0, 0, true, S2(4, 5) },
        { 1, 4, 8, 11, 0, 255, false, S2(4, 8) },
        { 1, 4, 8, 12, 0, 255, true, S2(4, 8) },
        { 0, 4, 0, 10, 0, 255, false, None },
        { 1, 12, 0, 10, 0, 255, false, None },
        { 4, 0, 5, 10, 0, 255, true, S2(0, 5) },
        { 4, 0, 8, 10, 0, 255, false, S2(0, 8) },
        { 4, 0, 5, 10, 1, 255, false, None },
        { 4, 1, 127, 10, 0, 255, true, None },
        { 4, 1, 129, 11, 2, 255, true, None },
        { 4, 1, 127, 10, 3, 255, false, None },
        { 4, 1, 7, 11, 0, 255, true, None },
        { 9, 1, 7, 20, 0, 255, true, None },
        { 5, 1, 7, 30, 0, 255, true, None },
        { 5, 1, 7, 10, 0, 255, false, None },
        { 4, 1, 5, 65, 0, 0, true, None },
        { 4, 1, 6, 53, 0, 0, false, None },
        { 4, 1, 8, 11, 0, 255, true, None },
        { 4, 4, 5, 65, 0, 255, false, None },
    };
    // clang-format on
    for (const Case& c : cases) {
        // A row's length is that of the whole packet, 10 header bytes included, so no row may
        // state less than 10.
        QByteArray packet
            = TestPackets::Make2(uint8_t(c.first), uint8_t(c.second), uint8_t(c.msg), QByteArray(c.length - 10, '\0'));
        auto* h = reinterpret_cast<MorvPacketHeader2_t_*>(packet.data());
        h->Status = static_cast<uint8_t>(c.status);
        unsigned length = 0;
        MorvPacketReply2_t_ replies;
        // Filled beforehand, so that an empty slot found after the call was emptied by the call
        // and not merely left alone.
        replies.Initialize(9, 9, 9, 9);
        EXPECT_EQ(h->IsPacketExpected(&length, &replies, static_cast<unsigned>(packet.size()), uint8_t(c.mode)),
            c.expected)
            << c.first << ">" << c.second << " m" << c.msg << " L" << c.length << " st" << c.status << " mode "
            << c.mode;
        // The length is reported for refused packets too.
        EXPECT_EQ(length, static_cast<unsigned>(c.length));
        EXPECT_EQ(replies.Slot[0], c.slot0) << c.first << ">" << c.second << " m" << c.msg;
        EXPECT_EQ(replies.Slot[1], None);
    }
}

} // namespace
