/*
 * Checks what the model puts into the link's transmit queue and how a new request meets those
 * already waiting. A repeated command, write or live request updates its waiting item, while fuel
 * switches each get an item of their own; panel packets share one controller pass-through with a
 * return request behind them. The line stays quiet, so the tests can read Queue() after each call,
 * and some take an item out or deliver a packet themselves to play the link's part.
 */
#include "link/MorvPacketHeader2_t_.h"
#include "tests/controller/ModelOnQuietLine.h"

#include <cstring>

namespace {

class Transmitter : public ModelOnQuietLine {
protected:
    static const MorvPacketHeader1_t_* Header(const TTxQueItem& item, unsigned at = 0)
    {
        // An item can hold two packets in a row; at is the byte where the wanted header starts, 6
        // when a return request stands in front.
        return reinterpret_cast<const MorvPacketHeader1_t_*>(item.Packet.constData() + at);
    }
    // The plain data of a queued protocol-1 packet.
    static QByteArray PlainData(const TTxQueItem& item) { return PlainPacket(item).mid(6); }
};

TEST_F(Transmitter, RepeatedCommandsMergeButEveryFuelSwitchGoes)
{
    ASSERT_TRUE(Model.SendShortCommand(11, 160, 250, 11));
    const std::int64_t firstStamp = Queue().back().TimeStamp;
    ASSERT_TRUE(Model.SendShortCommand(11, 0, 250, 11));
    ASSERT_EQ(Queue().size(), 1u);
    EXPECT_EQ(PlainData(Queue().back()), QByteArray(1, '\0'));
    EXPECT_GE(Queue().back().TimeStamp, firstStamp);
    EXPECT_EQ(Queue().back().Retries, 11u);

    Model.SendFuelSwitch();
    Model.SendFuelSwitch();
    EXPECT_EQ(Queue().size(), 3u);
    EXPECT_FALSE(Model.SendSound(0));
    EXPECT_EQ(Queue().size(), 3u);
}

TEST_F(Transmitter, WritesTakeTheirAddressFormAndTheNewestDataWins)
{
    std::array<uint8_t, 256> image{};
    image[31] = 5;
    // One byte at address 31 goes out as 0x8F with address and length before the data, low byte
    // first: 1F 00 is 31, 01 00 is 1, then the value 5. The whole block needs no such prefix and
    // goes as 0x80 below.
    ASSERT_TRUE(Model.WriteBlock(8, image.data(), 256, 256, 1, 31));
    ASSERT_EQ(Queue().size(), 1u);
    EXPECT_EQ(Header(Queue().back())->Msg, 0x8F);
    EXPECT_EQ(PlainData(Queue().back()), QByteArray("\x1F\x00\x01\x00\x05", 5));

    image[31] = 6;
    ASSERT_TRUE(Model.WriteBlock(8, image.data(), 256, 256, 1, 31));
    ASSERT_EQ(Queue().size(), 1u);
    EXPECT_EQ(PlainData(Queue().back()), QByteArray("\x1F\x00\x01\x00\x06", 5));
    // The data in a waiting packet was replaced, so its checksum has to be renewed with it.
    EXPECT_TRUE(Header(Queue().back())->IsCheckSumValid());

    ASSERT_TRUE(Model.WriteBlock(8, image.data(), 256, 256, 256, 0));
    ASSERT_EQ(Queue().size(), 2u);
    EXPECT_EQ(Header(Queue().back())->Msg, 0x80);
    EXPECT_EQ(Header(Queue().back())->GetDataLength(), 256);

    // A range of 2 from 255 ends at 257, past the block, and a length of 0 is refused as well.
    EXPECT_FALSE(Model.WriteBlock(8, image.data(), 256, 256, 2, 255));
    EXPECT_FALSE(Model.WriteBlock(8, image.data(), 256, 256, 0, 10));
    // In 32 bits 0xFFFFFFF0 + 0x20 wraps to 0x10, which a plain check of the sum against 256 would
    // accept.
    EXPECT_FALSE(Model.WriteData(2, 0x8F, image.data(), 256, 256, 0xFFFFFFF0u, 0x20));
    EXPECT_EQ(Queue().size(), 2u);
}

TEST_F(Transmitter, OneLiveDataRequestFollowsTheRequestByte)
{
    for (int tick = 0; tick < 5; ++tick)
        ASSERT_TRUE(Model.PollLiveData());
    ASSERT_EQ(Queue().size(), 1u);
    EXPECT_EQ(Header(Queue().back())->Msg, 10);
    EXPECT_EQ(Model.PollPhase(), TSterownik::ppPolling);

    // 10 | 0x40 is 0x4A. The waiting request takes the new byte, and its checksum and expected
    // reply have to change with it, or the reply slot would still name the old request.
    Model.SetLiveRequestByte(10 | 0x40);
    ASSERT_TRUE(Model.PollLiveData());
    ASSERT_EQ(Queue().size(), 1u);
    EXPECT_EQ(Header(Queue().back())->Msg, 0x4A);
    EXPECT_TRUE(Header(Queue().back())->IsCheckSumValid());
    EXPECT_EQ(Queue().back().Reply.Reply.Slot[0], 0x4A26); // first controller, context 3
}

TEST_F(Transmitter, ReturnRequestOvertakesControllerRequestsOnce)
{
    Model.SendRequest(8, 0);
    Model.SendRequest(5, 0);
    ASSERT_TRUE(Model.QueueRequest(1, 241, nullptr, 0, 0, 0, 0));
    ASSERT_EQ(Queue().size(), 3u);
    EXPECT_EQ(Header(Queue().front())->Msg, 241);
    ASSERT_TRUE(Model.QueueRequest(1, 241, nullptr, 0, 0, 0, 0));
    EXPECT_EQ(Queue().size(), 3u);
}

TEST_F(Transmitter, PanelPacketsShareOnePassThrough)
{
    ASSERT_TRUE(Model.SendDeviceCommand(4, 7, 250, 0, true, 1, 0));
    ASSERT_EQ(Queue().size(), 2u);
    const TTxQueItem& first = Queue().front();
    // 6 bytes of controller header, the 4 of MORV and a 10-byte panel packet make 20. The next
    // panel packet goes without that lead-in, 10 bytes alone, and is placed before the return
    // request.
    EXPECT_EQ(first.Packet.size(), 20);
    EXPECT_EQ(first.UserData, 3u);
    EXPECT_EQ(Header(first)->Msg, 240);
    EXPECT_EQ(std::memcmp(first.Packet.constData() + 6, "MORV", 4), 0);
    EXPECT_EQ(first.Reply.Type, 1);
    EXPECT_EQ(Header(Queue().back())->Msg, 241);

    ASSERT_TRUE(Model.SendDeviceCommand(4, 5, 250, 0, true, 1, 9));
    ASSERT_EQ(Queue().size(), 3u);
    const TTxQueItem& second = Queue()[1];
    EXPECT_EQ(second.Packet.size(), 10);
    EXPECT_EQ(second.UserData, 1u);
    EXPECT_EQ(reinterpret_cast<const MorvPacketHeader2_t_*>(second.Packet.constData())->Session, 9);
    EXPECT_EQ(Header(Queue().back())->Msg, 241);
}

TEST_F(Transmitter, PanelPacketFollowsALeadInThatAwaitsNoReply)
{
    ASSERT_TRUE(Model.SendDeviceCommand(4, 0, 250, 0, false, 1, 0));
    ASSERT_TRUE(Model.SendDeviceCommand(4, 7, 250, 0, true, 1, 0));
    ASSERT_EQ(Queue().size(), 3u);
    EXPECT_EQ(Queue()[0].UserData, 3u) << "the lead-in stays first";
    EXPECT_EQ(Queue()[1].UserData, 1u);
    EXPECT_EQ(Queue()[1].Packet.size(), 10);
    EXPECT_EQ(reinterpret_cast<const MorvPacketHeader2_t_*>(Queue()[1].Packet.constData())->Msg, 7);
    EXPECT_EQ(Header(Queue().back())->Msg, 241);
}

TEST_F(Transmitter, RetriedLiveRequestStaysTheOnlyOne)
{
    ASSERT_TRUE(Model.PollLiveData());
    TTxQueItem item = Queue().front();
    Queue().clear();
    // As the link retries a lost reply: the model puts a return request in
    // front, the item goes back to the head with one retry less.
    Model.HandleReplyLoss(nullptr, item, ptrTxTimeOut);
    // The lost item comes back changed: a return request of 6 bytes now stands in front, so the
    // live request starts at byte 6 and later updates have to reach it there.
    ASSERT_EQ(item.RequestOffset, 6u);
    --item.Retries;
    Queue().push_front(item);

    Model.SetLiveRequestByte(10 | 0x40);
    ASSERT_TRUE(Model.PollLiveData());
    ASSERT_EQ(Queue().size(), 1u);
    EXPECT_EQ(Header(Queue().front())->Msg, 241);
    EXPECT_EQ(Header(Queue().front(), 6)->Msg, 0x4A);
    EXPECT_TRUE(Header(Queue().front(), 6)->IsCheckSumValid());
    EXPECT_EQ(Queue().front().Reply.Reply.Slot[0], 0x4A26);
}

TEST_F(Transmitter, SettingsReplyIsDroppedWhileAWriteOfTheBlockWaits)
{
    Model.WriteSettingRouted(40, 130, TWriteName::OfModel());
    ASSERT_EQ(Queue().size(), 1u);
    // This reply holds 0x11 at address 40; taking it would lose the 130 that is still waiting to
    // be written.
    Deliver(TestPackets::Make1(1, 0, 1, 0x80, QByteArray(256, '\x11')));
    EXPECT_EQ(Model.Settings[40], 130);
    EXPECT_FALSE(Recorder.Has(ceSettingsRead));
    ASSERT_EQ(Queue().size(), 2u);
    EXPECT_TRUE(Model.IsSettingsReadItem(Queue().back())) << "the block asked for again behind the write";

    Queue().clear();
    Deliver(TestPackets::Make1(1, 0, 1, 0x80, QByteArray(256, '\x11')));
    EXPECT_EQ(Model.Settings[40], 0x11);
    EXPECT_TRUE(Recorder.Has(ceSettingsRead));
    // The first read chains the other pages and starts polling.
    EXPECT_GE(Queue().size(), 7u);
    EXPECT_TRUE(Model.RequestSettings());
    EXPECT_FALSE(Model.RequestSettings());
}

TEST_F(Transmitter, ControllerTalkingWhileConnectingRestartsOnlyOnAnIdleQueue)
{
    Model.StartConnectProcedure(true, true);
    ASSERT_EQ(Model.PollPhase(), TSterownik::ppConnecting);
    // A notification acts on nothing else: a restart is the rule's alone.
    const QByteArray notice = TestPackets::Make1(1, 0, 4, 77, QByteArray(1, '\0'));
    // The identification request in flight awaits this controller's answer.
    Link.GetCurTxItem() = Queue().back();
    // The queue is now empty but a request is still in flight, so looking at the queue alone would
    // start the connection again.
    Queue().clear();
    Deliver(notice);
    EXPECT_TRUE(Queue().empty()) << "nothing started again";

    Link.GetCurTxItem().Clear();
    Deliver(notice);
    EXPECT_EQ(Queue().size(), 3u) << "a new session and both identification requests";
    EXPECT_EQ(Model.PollPhase(), TSterownik::ppConnecting);
}

} // namespace
