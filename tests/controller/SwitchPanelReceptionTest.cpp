// What the model does with the switch panel's packets and their losses,
// through the simulated panel behind the controller: the messages it then
// sends, the events it raises and the state it keeps.
#include "tests/controller/ModelOnSimPort.h"
#include "tests/support/FirmImageBuilder.h"
#include "tests/support/TestPackets.h"

#include "link/MorvPacketHeader2_t_.h"

#include <optional>

namespace {

using Fault = SimFaultScript::TFault;
// Controller commands are recorded as 1000 plus their number, clear of the panel's message bytes,
// which end at 255.
constexpr int FuelSwitch = 1001; // the controller's command 1, among the panel's messages

class SwitchPanelReception : public ModelOnSimPort {
protected:
    void SetUp() override
    {
        ModelOnSimPort::SetUp();
        Link.OnTransmit = TMorvTransmitTxEvent(this, &SwitchPanelReception::Transmitted);
    }
    // The panel's messages and the controller's commands as they go out.
    void Transmitted(TObject*, TTxQueItem& Item, TPacketTxReason)
    {
        const std::uint8_t* packet;
        // An item can carry a panel packet inside a controller packet, so the model is asked first
        // to find it. Byte 1, the message, is recorded only when byte 3 is 4; other device packets
        // are passed over.
        if (Model.GetItemDevicePacket(Item, packet) != 0) {
            if (packet[3] == 4)
                Sent.push_back(packet[1]);
        } else if (Item.Packet.size() >= 6 && (Item.Packet[4] >> 1 & 7) == 4) {
            // The size test above keeps bytes 4 and 5 within the packet. Bits 1 to 3 of byte 4
            // must hold 4, so 0x08 passes: 0x08 >> 1 is 4. The cast keeps a command above 127 from
            // turning negative where char is signed and landing below 1000.
            Sent.push_back(1000 + static_cast<std::uint8_t>(Item.Packet[5]));
        }
    }
    static QByteArray FromPanel(std::uint8_t Message, const QByteArray& Data = {}, std::uint8_t Session = 0)
    {
        QByteArray packet = TestPackets::Make2(4, 1, Message, Data);
        auto* header = reinterpret_cast<MorvPacketHeader2_t_*>(packet.data());
        // The packet is complete when the session byte is changed, so its checksum has to be
        // computed again afterwards.
        header->Session = Session;
        header->CheckSumNegCalc();
        return packet;
    }
    static QByteArray SwitchImage(qsizetype Payload)
    {
        // The image is 75 bytes longer than the payload: the short-block row below expects the
        // payload from byte 59, which leaves 16 bytes behind it.
        QByteArray image = FirmImageBuilder::SwitchImage(75 + Payload);
        image[16] = image[18] = 0x21;
        FirmImageBuilder::ResignSwitchImage(image);
        return image;
    }

    std::vector<int> Sent;
};

TEST_F(SwitchPanelReception, PacketsAndLossesOfThePanel)
{
    // One case: Setup brings the model and panel to the starting state, Trigger is the action
    // whose traffic and events are compared, Check looks at what is left behind. Blocks is
    // compared in every row; -1 in States or Data leaves that count unchecked.
    struct Row {
        const char* Name;
        std::function<void()> Setup;
        std::function<void()> Trigger;
        std::optional<std::vector<int>> Sent; // none: not compared
        int Blocks, States, Data;             // events 71, 73 and 74
        std::function<void()> Check;
    };
    // The rows run in order on one model and one simulated panel, not on a fresh fixture each.
    const std::vector<Row> rows = {
        { "hello: the session starts anew", [this] { Model.SwitchPanel().ClearInfo(); },
            [this] { Port->Feed(FromPanel(0)); }, std::vector<int>{ 5, 6, 8 }, 0, 1, 1,
            [this] {
                EXPECT_EQ(Model.SwitchPanel().SessionNumber(), Sim.Panel().Session());
                EXPECT_NE(Model.SwitchPanel().PacketTime(), 0u);
            } },
        { "another session byte: a new session, the packet still handled", [] {},
            [this] { Port->Feed(FromPanel(7, QByteArray(1, '\0'))); }, std::vector<int>{ 5, 6, 8 }, 0, 1, 1,
            [this] { EXPECT_EQ(Model.SwitchPanel().SessionNumber(), Sim.Panel().Session()); } },
        { "a stray packet while the session request is out starts no second session", [] {},
            [this] {
                // The request has to be still out when the packet with session byte 0x77 comes in,
                // hence the busy check. The single 5 in the expected list shows that no second
                // session request followed.
                ASSERT_TRUE(Model.SwitchPanel().StartSession(true, 1));
                ASSERT_TRUE(Link.GetTxBusy()) << "the request is on its way";
                Port->Feed(FromPanel(7, QByteArray(1, '\0'), 0x77));
            },
            std::vector<int>{ 5, 6, 8 }, 0, 1, 1, [] {} },
        { "the panel's button asks the controller to switch fuel", [] {},
            [this] { Port->Feed(FromPanel(7, QByteArray(1, '\x02'))); }, std::vector<int>{ FuelSwitch, 5, 6, 8 }, 0, 1,
            1, [] {} },
        { "a session request lost twice: offline, event 74", [this] { Sim.Faults().Next(Fault::Drop, 2); },
            [this] { ASSERT_TRUE(Model.SwitchPanel().StartSession(true, 1)); }, std::vector<int>{ 5, 5 }, 0, 0, 1,
            [this] {
                EXPECT_FALSE(Model.SwitchPanel().Online());
                EXPECT_EQ(Model.SwitchPanel().LostReplies(), 2u);
            } },
        { "a lost read of the whole block asks for it in pieces", [this] { Sim.Faults().Next(Fault::Drop); },
            [this] { ASSERT_TRUE(Model.SwitchPanel().RequestBlock(false)); }, std::vector<int>{ 8, 8, 8, 8, 8 }, 0, 0,
            1,
            [this] {
                // Of the five reads the first is the lost one for the whole block; the other four
                // fetch its 229 bytes in pieces.
                EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(Model.SwitchPanel().Settings.data()), 229),
                    Sim.Panel().Settings);
            } },
        { "level display: light state", [this] { DigitalPanelController(30); },
            [this] { ASSERT_TRUE(Model.SwitchPanel().SendLevel(3, true, false, 0, true)); }, std::nullopt, 0, 0, 0,
            [this] { EXPECT_FALSE(Sim.Panel().LastLights.isEmpty() && Sim.Panel().LastFrame.isEmpty()); } },
        { "status display", [this] { DigitalPanelController(30); },
            [this] { ASSERT_TRUE(Model.SwitchPanel().SendStatus(0, true, false, false, false, true)); }, std::nullopt,
            0, 0, 0, [this] { EXPECT_FALSE(Sim.Panel().LastLights.isEmpty() && Sim.Panel().LastFrame.isEmpty()); } },
        { "a dropped brightness write is tried again",
            [this] {
                DigitalPanelController(30);
                Sim.Faults().Next(Fault::Drop);
            },
            [this] { Model.SwitchPanel().SetBrightness(0x33, TWriteName(QStringLiteral("brightness"))); },
            std::vector<int>{ 8, 8 }, 0, 0, 1,
            [this] {
                EXPECT_EQ(Sim.Panel().Settings[0], '\x33');
                EXPECT_EQ(Model.SwitchPanel().Settings[0], 0x33);
            } },
        { "a brightness write lost twice reads the block back",
            [this] {
                DigitalPanelController(30);
                // Both writes are dropped; the six messages expected are these two and four reads,
                // as many as a block read in pieces takes above.
                Sim.Faults().Next(Fault::Drop, 2);
            },
            [this] { Model.SwitchPanel().SetBrightness(0x44, TWriteName(QStringLiteral("brightness"))); },
            std::vector<int>{ 8, 8, 8, 8, 8, 8 }, 0, 0, 2,
            [this] {
                EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(Model.SwitchPanel().Settings.data()), 229),
                    Sim.Panel().Settings);
            } },
        { "a short last firmware block", [] {},
            [this] { ASSERT_TRUE(Model.Upload().Start(SwitchImage(6 * 64 + 10), 4)); }, std::nullopt, 8, -1, -1,
            [this] {
                // The payload is 394 bytes, six times 64 and 10 over, so the last block is short.
                // The panel must end up with those bytes alone, without the image's first 59 and
                // last 16.
                EXPECT_EQ(Sim.Panel().Firmware, SwitchImage(6 * 64 + 10).mid(59, 6 * 64 + 10));
                EXPECT_FALSE(Model.Upload().IsRunning());
            } },
        { "a firmware block that cannot be queued ends the upload with one event",
            [this] {
                DigitalPanelController(41); // no pass-through limit
                Sim.Panel().FirmwareBlockSize = 65535;
                // 65600 bytes are 65 more than one block of 65535, so the payload needs two
                // blocks, the count set here.
                Sim.Panel().FirmwareBlockCount = 2;
                MeetSwitchPanel();
            },
            [this] { ASSERT_TRUE(Model.Upload().Start(SwitchImage(65600), 4)); }, std::nullopt, 1, -1, -1,
            [this] {
                EXPECT_FALSE(Model.Upload().IsRunning());
                EXPECT_TRUE(Sim.Panel().Firmware.isEmpty());
            } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        MeetSwitchPanel();
        row.Setup();
        // The exchange started by Setup must be over before the records are cleared; otherwise its
        // messages and events would be counted as the trigger's.
        ASSERT_TRUE(Settle());
        Sent.clear();
        Events.clear();
        // An ASSERT that fails inside a row's lambda leaves only the lambda; the loop goes on to
        // the comparisons.
        row.Trigger();
        ASSERT_TRUE(Settle());
        if (row.Sent) {
            EXPECT_EQ(Sent, *row.Sent);
        }
        EXPECT_EQ(Count(cePanelFirmwareBlock), row.Blocks);
        if (row.States >= 0) {
            EXPECT_EQ(Count(cePanelState), row.States);
        }
        if (row.Data >= 0) {
            EXPECT_EQ(Count(cePanelData), row.Data);
        }
        row.Check();
    }
}

} // namespace

namespace {

TEST_F(SwitchPanelReception, TheAnsweredFlagFollowsThePanelsPackets)
{
    EXPECT_EQ(Model.DigitalSwitchPanel, 1) << "on until the options are read";
    EXPECT_EQ(Model.SwitchPanel().Answered, 0);
    MeetSwitchPanel();
    EXPECT_EQ(Model.SwitchPanel().Answered, 1);
    Model.StartConnectProcedure(false, false);
    EXPECT_EQ(Model.SwitchPanel().Answered, 0) << "a new connection asks again";
    // Meeting the panel again sets the flag to 1, so the last check sees the closed link clear it
    // and not the zero left by the connect.
    MeetSwitchPanel();
    Link.Close();
    EXPECT_EQ(Model.SwitchPanel().Answered, 0) << "a closed link forgets it";
}

} // namespace
