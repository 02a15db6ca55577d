// The model's handlers of the link's events: the traffic filter, the exact
// log lines, packets with errors, and what a lost reply changes.
#include "link/MorvPacketHeader1_t_.h"
#include "link/TMorvPacketSet.h"
#include "platform/vcl/EOutOfMemory.h"
#include "tests/controller/ModelOnLine.h"

#include <QRegularExpression>

namespace {

// Log takes the lines the model writes and Recorder the events it raises, so a test can hand one
// packet or error straight to a handler, with no port open, and compare both.
class LinkEvents : public ModelFixture {
protected:
    LinkEvents() { Model.SetLogHandler(TControllerLogHandler(&Log, &LogRecorder::On)); }

    // Delivers raw packet bytes as the link's received-packet event does.
    void Receive(const QByteArray& packet, std::uint8_t status = 0)
    {
        // The size goes in twice, as the bytes received and as the packet's length, and no line
        // errors are given. Only the status can therefore mark a packet sent through here as
        // damaged.
        TMorvPacketState state;
        state.Status = status;
        bool canTransmit = false;
        Model.HandlePacketReceived(nullptr, reinterpret_cast<const std::uint8_t*>(packet.constData()),
            static_cast<std::uint32_t>(packet.size()), static_cast<std::uint32_t>(packet.size()), mptProtocol1, 0,
            state, TMorvReplySlots(), canTransmit);
    }
    // A queue item of a protocol-1 request, awaiting its reply.
    static TTxQueItem Item(const QByteArray& request, std::uint32_t retries)
    {
        TTxQueItem item;
        item.Packet = request;
        item.Retries = retries;
        // The expected reply is worked out from the request's own header, so an item always fits
        // the request it carries. Zero retries make the next loss the final one.
        TMorvPacketSet::PacketsMsgFromHeader1(item.Reply, reinterpret_cast<const std::uint8_t*>(request.constData()),
            static_cast<unsigned>(request.size()), ProgModeAny);
        return item;
    }

    LogRecorder Log;
};

TEST_F(LinkEvents, TrafficFilterKeepsItsCategoriesApart)
{
    // Each row names a device and message, the switch to set beforehand and whether the packet
    // should reach the log. Pairs of rows with the same packet show that just that switch makes
    // the difference.
    struct Case {
        const char* name;
        std::uint8_t device, message;
        std::function<void(TSterownik&)> set;
        bool logged;
    };
    const auto none = [](TSterownik&) {};
    // clang-format off
    const Case cases[] = {
        { "controller reply", 0x22, 0x80, none, true },
        { "own request, echo on", 0x02, 0x80, none, true },
        { "own request, echo off", 0x02, 0x80, [](TSterownik& m) { m.SetLogOnWireEcho(false); }, false },
        { "operating state", 0x20, 1, none, false },
        { "operating state on", 0x20, 1, [](TSterownik& m) { m.SetLogOperatingState(true); }, true },
        { "lead-in", 0x22, 240, none, false },
        { "return", 0x02, 241, [](TSterownik& m) { m.SetLogSwitchPanel(true); }, true },
        { "live data", 0x26, 10, none, false },
        { "live data on", 0x26, 10, [](TSterownik& m) { m.SetLogLiveValues(true); }, true },
        { "live 131", 0x26, 131, [](TSterownik& m) { m.SetLogLiveValues(true); }, false },
        { "obd 129", 0x8C, 129, none, false },
        { "obd 129 on", 0x8C, 129, [](TSterownik& m) { m.Obd().SetLogLiveValues(true); }, true },
        { "obd 131", 0x8C, 131, none, false },
        { "obd other", 0x8C, 135, none, true },
    };
    // clang-format on
    for (const auto& c : cases) {
        // A new model for each row keeps a switch set by one row from letting the next row's
        // packet through.
        TSterownik model{ TControllerEventHandler() };
        model.SetLogHandler(TControllerLogHandler(&Log, &LogRecorder::On));
        c.set(model);
        // The device is at index 4 and the message at index 5; the rows vary nothing else in the
        // packet.
        const std::uint8_t packet[6] = { 0x55, 1, 0, 0, c.device, c.message };
        EXPECT_EQ(model.IsTrafficLogged(mptProtocol1, packet), c.logged) << c.name;
    }
    // The two protocol 2 packets differ only at indexes 2 and 3. The first waits for the switch
    // panel's setting, while the second is logged without it.
    const std::uint8_t panel[10] = { 0x55, 7, 4, 1 };
    const std::uint8_t fromPc[10] = { 0x55, 7, 1, 2 };
    EXPECT_FALSE(Model.IsTrafficLogged(mptProtocol2, panel));
    EXPECT_TRUE(Model.IsTrafficLogged(mptProtocol2, fromPc));
    Model.SetLogSwitchPanel(true);
    EXPECT_TRUE(Model.IsTrafficLogged(mptProtocol2, panel));

    // This packet has just passed the filter of the model with a handler, so the missing handler
    // alone explains the refusal.
    TSterownik silent{ TControllerEventHandler() };
    EXPECT_FALSE(silent.IsTrafficLogged(mptProtocol2, fromPc)) << "nothing without a log handler";
}

TEST_F(LinkEvents, ReceivedPacketsAreLoggedAndDispatched)
{
    // The 256 data bytes and the 6 bytes of header make up the 262 bytes that the log line must
    // state.
    const QByteArray reply = TestPackets::Make1(1, 0, 1, 0x70, QByteArray(256, '\x21'), 7);
    Receive(reply);
    ASSERT_EQ(Log.Lines.size(), 2u);
    const QString dump = QString::fromLatin1(reply.toHex(' ').toUpper());
    // The leading field is checked by its shape alone, twelve digits or spaces. The dump holds
    // only hex digits and spaces, so it can stand in the pattern unescaped, and the end anchor
    // rules out bytes logged beyond it.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[ 0-9]{12}\\tR1 \\(262 Bytes\\): ") + dump + QLatin1Char('$'))
                    .match(Log.Lines[0].Text)
                    .hasMatch())
        << Log.Lines[0].Text.left(60).toStdString();
    EXPECT_EQ(Log.Lines[0].Colour, 0xCC0000u);
    // The data were scrambled: the plain data follow in a line of their own.
    EXPECT_EQ(Log.Lines[1].Text,
        QStringLiteral("            \tDat(256 Bytes):                   ")
            + QString::fromLatin1(QByteArray(256, '\x21').toHex(' ').toUpper()));
    EXPECT_EQ(Log.Lines[1].Colour, 0xCC6666u);
    EXPECT_TRUE(Recorder.Has(ceVehicleInfoRead));
    // The block holds the plain 0x21, so the handler stores the data after unscrambling them and
    // not as they came over the line.
    EXPECT_EQ(Model.VehicleBlock[0], 0x21);
}

TEST_F(LinkEvents, DamagedPacketsAreLoggedInRedAndNotDispatched)
{
    // The bytes are those of the good reply in the test before. What marks them as damaged is the
    // status, the error mask and the shorter count passed with them.
    QByteArray reply = TestPackets::Make1(1, 0, 1, 0x70, QByteArray(256, '\x21'), 7);
    TMorvPacketState state;
    state.Status = TMorvPacketState::BadCheckSum | TMorvPacketState::Incomplete;
    bool canTransmit = false;
    // With 100 bytes received of 262, the log line gives both numbers and names each status flag
    // and each line error in turn.
    Model.HandlePacketReceived(nullptr, reinterpret_cast<const std::uint8_t*>(reply.constData()), 100, 262,
        mptProtocol1, Bit(cErrRxParity) | Bit(cErrRxFrame), state, TMorvReplySlots(), canTransmit);
    ASSERT_EQ(Log.Lines.size(), 1u);
    EXPECT_TRUE(Log.Lines[0].Text.contains(
        QStringLiteral("\tR1 (100 Bytes, Err: CS | PL | cErrRxParity | cErrRxFrame, PacketLength: 262): 55 ")))
        << Log.Lines[0].Text.left(90).toStdString();
    EXPECT_EQ(Log.Lines[0].Colour, 0x0000FFu);
    EXPECT_FALSE(Recorder.Has(ceVehicleInfoRead));

    // A wrong check sum alone, at full length and without line errors, is enough to keep the
    // packet from being dispatched.
    Receive(reply, TMorvPacketState::BadCheckSum);
    EXPECT_FALSE(Recorder.Has(ceVehicleInfoRead));
}

TEST_F(LinkEvents, RetriesToTheFirstControllerCarryOneReturnRequest)
{
    // Two losses in a row show that the return request is put in front once: the packet grows from
    // 6 to 12 bytes at the first loss and is still 12 after the second.
    TTxQueItem item = Item(TestPackets::Make1(0, 0, 1, 0x80, {}, 9), 3);
    const QByteArray request = item.Packet;
    Model.HandleReplyLoss(nullptr, item, ptrRxTimeOut);
    Model.HandleReplyLoss(nullptr, item, ptrRxTimeOut);
    ASSERT_EQ(item.Packet.size(), 12);
    EXPECT_EQ(item.Packet.mid(6), request);
    // The offset tells where the original request now starts, behind the 6-byte prefix.
    EXPECT_EQ(item.RequestOffset, 6u);
    const auto* prefix = reinterpret_cast<const MorvPacketHeader1_t_*>(item.Packet.constData());
    EXPECT_EQ(prefix->Dev.Value, 0x02);
    EXPECT_EQ(prefix->Msg, 241);
    // The prefix is a complete packet with its own check sum, which comes to 0 when calculated
    // over an intact header.
    EXPECT_EQ(prefix->CheckSumCalc(), 0);
    // The first loss is logged with the 6 bytes that were sent, not with the 12 that the retry
    // will carry.
    EXPECT_TRUE(Log.Lines[0].Text.contains(QStringLiteral("\tReply Loss \tptrRxTimeOut (  6 Bytes): 55 ")));
    EXPECT_EQ(Log.Lines[0].Colour, 0xFF00FFu);

    TTxQueItem last = Item(TestPackets::Make1(0, 0, 1, 0x80, {}, 9), 0);
    Model.HandleReplyLoss(nullptr, last, ptrRxTimeOut);
    EXPECT_EQ(last.Packet.size(), 6) << "no retry follows";
}

TEST_F(LinkEvents, FinalLossOfTheFirstIdentificationEvaluates)
{
    // With no retries left this loss is final, but the request is addressed to controller 1, and
    // only controller 0 decides the outcome of the identification.
    TTxQueItem second = Item(TestPackets::Make1(0, 1, 0, 0, QByteArray(1, 5), 9), 0);
    Model.HandleReplyLoss(nullptr, second, ptrRxTimeOut);
    EXPECT_EQ(Log.Count(QStringLiteral("Ocena wyników")), 0) << "a silent second controller changes nothing";

    TTxQueItem first = Item(TestPackets::Make1(0, 0, 0, 0, QByteArray(1, 5), 9), 0);
    Model.HandleReplyLoss(nullptr, first, ptrRxTimeOut);
    EXPECT_EQ(Log.Count(QStringLiteral("Ocena wyników")), 1);
    EXPECT_EQ(Log.Count(QStringLiteral("Sterownik\t\t\t-> False")), 1);
}

TEST_F(LinkEvents, LostBytesAreDumpedWithinTheirBuffer)
{
    const std::uint8_t bytes[3] = { 0x55, 0x01, 0xFE };
    // 200 bytes are reported lost but the buffer holds 3. The line states the 200 and dumps just
    // the 3, so the dump must follow the buffer's size.
    Model.HandlePacketLoss(nullptr, bytes, sizeof bytes, 200, Bit(cErrRxOver), 13);
    ASSERT_EQ(Log.Lines.size(), 1u);
    EXPECT_TRUE(Log.Lines[0].Text.endsWith(
        QStringLiteral("\tPacket Loss:\tErr:0x0001 [cErrRxOver] (200 Bytes)\r\nRx: 55 01 FE")))
        << Log.Lines[0].Text.toStdString();
    // 0x8004 is bits 2 and 15, and the line names both of them beside the number.
    Model.HandleCommError(nullptr, Bit(cErrRxParity) | Bit(cErrMode));
    EXPECT_TRUE(Log.Lines[1].Text.endsWith(QStringLiteral("\tComm Error:\t0x8004 [cErrRxParity, cErrMode]")));
}

TEST(InsertBytes, InsertsAnywhereAndRefusesOverflow)
{
    const std::uint8_t two[] = { 0xAA, 0xBB };
    // The literals are split because a hex escape takes in all hex digits that follow it, so the
    // digits of 1234 would become part of \xBB.
    EXPECT_EQ(TSterownik::InsertBytes("1234", 0, two, 2),
        QByteArray("\xAA\xBB"
                   "1234"));
    EXPECT_EQ(TSterownik::InsertBytes("1234", 2, two, 2),
        QByteArray("12\xAA\xBB"
                   "34"));
    // An offset beyond the end, here 99 in 4 bytes, appends instead of failing.
    EXPECT_EQ(TSterownik::InsertBytes("1234", 99, two, 2), QByteArray("1234\xAA\xBB"));
    EXPECT_EQ(TSterownik::InsertBytes({}, 0, two, 0), QByteArray());
    // Four bytes plus the largest qsizetype cannot be represented, so the call has to throw before
    // it reads from the two-byte source.
    EXPECT_THROW(TSterownik::InsertBytes("1234", 0, two, std::numeric_limits<qsizetype>::max()), EOutOfMemory);
}

TEST_F(LinkEvents, ClosedLinkForgetsTheDevicesAndReportsItsReason)
{
    Identify(Identification());
    // Without this check the expectations after the close would also hold for a model that had
    // never identified anything.
    ASSERT_TRUE(Model.Identified());
    Recorder.Events.clear();
    Model.HandleClosed(nullptr, QStringLiteral("/dev/x"), 5, ccReasonError);
    EXPECT_FALSE(Model.Identified());
    EXPECT_EQ(Model.ConnectStage(), 0);
    EXPECT_EQ(Model.LinkResult(), 1);
    ASSERT_TRUE(Recorder.Has(ceLinkClosed));
    // The loop alone would pass on a list without the event, which is why its presence is asserted
    // first.
    for (const auto& e : Recorder.Events) {
        if (e.Code == ceLinkClosed) {
            EXPECT_EQ(e.Argument2, 4);
        }
    }
    EXPECT_FALSE(Model.Switch().IsSwitchPanelOnline());
}

} // namespace
