// The OBD model against the simulated OBD side, through the packet link on
// the in-process port: status frames with PID values, supported PIDs and the
// answering ECUs, the reading list and a new selection, trouble codes read
// and erased, both through the OBD module and through the controller.
#include "controller/TSterownik.h"
#include "foundation/TroubleCode.h"
#include "link/MorvPacketHeader1_t_.h"
#include "link/TMorvConnection.h"
#include "tests/support/SimCommPort.h"
#include "tests/support/SimController.h"
#include "tests/support/SimObdModule.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Runs each test once per parameter, the device context the simulated module is built with: 6 for
// the OBD module, 5 for the controller. Requests go from the model through the link to the
// in-process port; answers come back through Received into the model, whose events the tests wait
// for.
class ObdEndToEnd : public ::testing::TestWithParam<std::uint8_t> {
protected:
    void SetUp() override
    {
        Sim.SetObdModule(&Module);
        Port = new SimCommPort(&Link, &Sim);
        Link.SetCommPort(Port);
        Link.OnPacketReceived = TMorvPacketEvent(this, &ObdEndToEnd::Received);
        // The packet handler is set before the open, and the model gets the link only once the
        // receive timer has stopped.
        ASSERT_TRUE(Link.Open());
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Link.IsRxTimerEnabled(); }, 30000));
        Model.SetLink(&Link);

        // Raw values as OBD sends them, high byte first: 0x1AF8 is 6904 quarter turns, so 1726
        // rpm, and 0x58 is 88 km/h. PIDs given no value here, such as 0x0E, count as unsupported.
        Module.SetPid(0x05, QByteArray("\x7B", 1));
        Module.SetPid(0x0C, QByteArray("\x1A\xF8", 2));
        Module.SetPid(0x0D, QByteArray("\x58", 1));
        Module.StoredCodes = QStringList{ QStringLiteral("P0133"), QStringLiteral("C0300") };
        Module.PendingCodes = QStringList{ QStringLiteral("U0100") };
    }
    void TearDown() override
    {
        // The model lets go of the link before the link closes.
        Model.SetLink(nullptr);
        Link.Close();
    }

    // The link hands packets over as received; the model gets the plain data.
    void Received(TObject*, const std::uint8_t* Buffer, std::uint32_t, std::uint32_t PacketLength, TMorvPacketType Type,
        TCommErrorMask, const TMorvPacketState& State, const TMorvPacketReplyMsg&, bool&)
    {
        // Only complete protocol-1 packets with a good checksum reach the model.
        if (Type != mptProtocol1 || (State.Status & (TMorvPacketState::Incomplete | TMorvPacketState::BadCheckSum)))
            return;
        // RetrieveData works in place and the link's buffer is const, so a copy is decoded.
        QByteArray packet(reinterpret_cast<const char*>(Buffer), PacketLength);
        reinterpret_cast<MorvPacketHeader1_t_*>(packet.data())->RetrieveData();
        Model.ProcessReply(reinterpret_cast<const std::uint8_t*>(packet.constData()), PacketLength);
    }
    void OnEvent(TControllerEvent Code, std::intptr_t, std::intptr_t) { Events.push_back(Code); }
    bool Saw(int Code) const { return std::find(Events.begin(), Events.end(), Code) != Events.end(); }
    // An empty queue is not enough: the last request may still be in transmission, or bytes may
    // still be pending in the port.
    bool Idle() { return !Link.GetTxBusy() && Link.GetTxQue().empty() && Port->Pending() == 0; }
    bool Settle()
    {
        return QTest::qWaitFor([this] { return Idle(); }, 30000);
    }
    // Gives each code as its kind and text, in list order; the 16-bit code is split low byte
    // first. Kind 47 marks the stored codes and 48 the pending ones.
    QStringList CodeTexts() const
    {
        QStringList texts;
        for (const TBladObd& code : Model.Obd().TroubleCodes) {
            const std::uint8_t bytes[2]
                = { static_cast<std::uint8_t>(code.Code), static_cast<std::uint8_t>(code.Code >> 8) };
            texts << QStringLiteral("%1 %2").arg(code.Kind).arg(TroubleCode::TroubleCodeToStr(bytes));
        }
        return texts;
    }

    // The order of the members matters: they are destroyed in reverse, so the model goes before
    // the link, and the link with its port before the simulated devices they use.
    SimObdModule Module{ GetParam() };
    SimController Sim;
    TMorvConnection Link{ nullptr };
    SimCommPort* Port = nullptr; // owned by the link
    std::vector<int> Events;
    TSterownik Model{ TControllerEventHandler(this, &ObdEndToEnd::OnEvent) };
};

TEST_P(ObdEndToEnd, TroubleCodesAreReadStoredFirstAndEmptyAfterAnErase)
{
    // Mode 1 goes through the controller and mode 2 through the module, so the mode has to match
    // the context the simulator answers on.
    Model.Obd().SetMode(GetParam() == 5 ? 1 : 2);
    Model.Obd().ReadTroubleCodes();
    // The pending codes are the second answer of a read, so their event means the stored ones are
    // in the list as well.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Saw(ceObdPendingCodes); }, 30000));
    EXPECT_EQ(CodeTexts(),
        (QStringList{ QStringLiteral("47 P0133"), QStringLiteral("47 C0300"), QStringLiteral("48 U0100") }));

    // Without this the wait below would end at once on the first read's event. The erase reads the
    // codes again by itself, which is why that event comes a second time.
    Events.clear();
    ASSERT_TRUE(Model.Obd().ClearTroubleCodes());
    ASSERT_TRUE(QTest::qWaitFor([this] { return Saw(ceObdPendingCodes); }, 30000));
    EXPECT_EQ(Module.Erased, 1);
    EXPECT_TRUE(Model.Obd().TroubleCodes.empty());
}

TEST_P(ObdEndToEnd, SupportedPidsEcusAndTheReadingList)
{
    Model.Obd().SetMode(GetParam() == 5 ? 1 : 2);
    Model.Obd().RequestSupportInfo();
    Model.Obd().RequestPidSelection();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Saw(ceObdSupportInfo) && Saw(ceObdPidSelection); }, 30000));
    for (int pid : { 0x05, 0x0C, 0x0D })
        EXPECT_TRUE(Model.Obd().Pid(pid)->Supported) << pid;
    EXPECT_FALSE(Model.Obd().Pid(0x0E)->Supported);
    // The brackets mark the ECU address stored in the settings, still zero here; 7E8 is the one
    // that answered.
    EXPECT_EQ(Model.Obd().EcuList, QStringLiteral("$7E8, [ $00 ]")) << "the stored address did not answer";
    EXPECT_TRUE(Model.Obd().Pid(0x0C)->Fixed);
    EXPECT_TRUE(Model.Obd().Pid(0x0D)->Listed);
    EXPECT_FALSE(Model.Obd().Pid(0x0D)->Fixed);

    // A new selection is stored and read back.
    Events.clear();
    ASSERT_TRUE(Model.Obd().SendPidSelection({ 0x05, 0x0E }));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Saw(ceObdPidSelection); }, 30000));
    // The fixed PID 0x0C keeps its place at the front although the selection leaves it out, while
    // 0x0D, listed but not fixed, drops off.
    EXPECT_EQ(Module.ReadingList, (std::vector<std::uint8_t>{ 0x0C, 0x05, 0x0E }));
    EXPECT_TRUE(Model.Obd().Pid(0x05)->Listed);
    EXPECT_FALSE(Model.Obd().Pid(0x0D)->Listed);
    EXPECT_TRUE(Model.Obd().Pid(0x0C)->Fixed);
}

// The bare numbers become readable suffixes in the test names.
INSTANTIATE_TEST_SUITE_P(ThroughModuleAndController, ObdEndToEnd, ::testing::Values(6, 5),
    [](const auto& info) { return info.param == 6 ? std::string("Module") : std::string("Controller"); });

using ObdModuleEndToEnd = ObdEndToEnd;

// The alias gives these tests a suite name of their own, so they are instantiated separately, with
// context 6 only.
TEST_P(ObdModuleEndToEnd, StatusFramesBringTheVehicleLinkUpAndCarryPidValues)
{
    Model.Obd().SetMode(2);
    // Stored low byte first, this is address 0x07E8, the ECU that answers, so the list shows one
    // bracketed entry instead of two.
    Model.Obd().Module().Settings[200] = 0xE8;
    Model.Obd().Module().Settings[201] = 0x07;
    Port->Feed(Module.StatusFrame());
    // The link coming up asks for the supported PIDs and the reading list.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Saw(ceObdSupportInfo) && Saw(ceObdPidSelection); }, 30000));
    EXPECT_TRUE(Model.Obd().IsConnected());
    EXPECT_EQ(Model.Obd().Pid(0x0C)->PidValueText(false), QStringLiteral("1,726"));
    EXPECT_EQ(Model.Obd().Pid(0x0D)->PidValueText(false), QStringLiteral("88"));
    EXPECT_EQ(Model.Obd().EcuList, QStringLiteral("[ $7E8 ]"));
    ASSERT_TRUE(Settle());

    // While it stays up nothing more is asked; when it drops the ECUs go.
    Events.clear();
    // 0x2000 is 8192 quarter turns, which reads as 2,048 rpm.
    Module.SetPid(0x0C, QByteArray("\x20\x00", 2));
    Port->Feed(Module.StatusFrame());
    ASSERT_TRUE(QTest::qWaitFor([this] { return Saw(ceObdStatusFrame); }, 30000));
    EXPECT_EQ(Model.Obd().Pid(0x0C)->PidValueText(false), QStringLiteral("2,048"));
    EXPECT_FALSE(Saw(ceObdSupportInfo));
    EXPECT_EQ(Model.Obd().EcuList, QStringLiteral("[ $7E8 ]"));

    Events.clear();
    // Both fields travel in the next status frame. The drop empties the ECU list, but the last PID
    // values are kept.
    Module.LinkState = 3;
    Module.ErrorFlags = 0x08;
    Port->Feed(Module.StatusFrame());
    ASSERT_TRUE(QTest::qWaitFor([this] { return Saw(ceObdStatusFrame); }, 30000));
    EXPECT_FALSE(Model.Obd().IsConnected());
    EXPECT_EQ(Model.Obd().ErrorFlags, 0x08);
    EXPECT_TRUE(Model.Obd().EcuList.isEmpty());
    EXPECT_EQ(Model.Obd().Pid(0x0C)->PidValueText(false), QStringLiteral("2,048")) << "values stay";
}

TEST_P(ObdModuleEndToEnd, ASelectionOfMoreThan255PidsSendsTheFirst255)
{
    Model.Obd().SetMode(2);
    // The PIDs repeat from 0 after 255, as each is cast to a byte.
    std::vector<std::uint8_t> pids(300);
    for (std::size_t i = 0; i < pids.size(); ++i)
        pids[i] = static_cast<std::uint8_t>(i);
    ASSERT_TRUE(Model.Obd().SendPidSelection(pids));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Port->Writes().empty(); }, 30000));
    QByteArray packet = Port->Writes().front();
    // The count is a single byte at offset 6, so 255 is the most it can say. The PIDs follow from
    // offset 7, the last at 7 + 254 = 261, and the packet ends there with 262 bytes.
    ASSERT_EQ(packet.size(), 255 + 7);
    auto* header = reinterpret_cast<MorvPacketHeader1_t_*>(packet.data());
    // The write is recorded as it went out, so it has to be decoded before the count and the PIDs
    // can be compared.
    header->RetrieveData();
    EXPECT_EQ(header->Dev.Context(), 6);
    EXPECT_EQ(header->Msg, 134);
    EXPECT_EQ(static_cast<std::uint8_t>(packet[6]), 255);
    EXPECT_EQ(static_cast<std::uint8_t>(packet[7 + 254]), 254);

    Model.Obd().SetMode(3);
    EXPECT_FALSE(Model.Obd().SendPidSelection(pids)) << "no OBD way chosen";
}

TEST_P(ObdModuleEndToEnd, TheModulesAutoEraseListIsLoadedEditedAndWrittenBack)
{
    // Mode -1 and one code stored at address 216 of the module's block.
    Module.Settings[216] = static_cast<char>(0xFF);
    // Entries are 16-bit, low byte first: FF FF is -1 and 00 03 is 0x0300.
    Module.Settings[217] = static_cast<char>(0xFF);
    Module.Settings[218] = 0x00;
    Module.Settings[219] = 0x03;
    Model.Obd().SetMode(2);
    // The first status frame opens a session; the module's identity brings
    // its settings block.
    Port->Feed(Module.StatusFrame());
    ASSERT_TRUE(QTest::qWaitFor([this] { return Saw(ceDtcReactionListChanged); }, 30000));
    // The mode entry is counted along with the code.
    ASSERT_EQ(Model.Obd().SpecialDtcCodeCount(), 2);
    Model.Obd().NormalizeDtcLists(Model.Obd().SpecialDtcCodeCount() + 1);

    std::int16_t* list = nullptr;
    std::int32_t size = 0;
    TObdSide::TDtcWriteBack writeBack;
    // The list is edited in place through the pointer; writeBack takes no arguments and sends what
    // the list then holds.
    ASSERT_TRUE(Model.Obd().GetDtcList(list, size, &writeBack));
    ASSERT_EQ(size, 16);
    EXPECT_EQ(list[0], -1);
    EXPECT_EQ(list[1], 0x0300);
    list[1] = 0;
    // Entry 3 lies at 216 + 3 * 2 = 222 in the module's block, so 0x0171 shows up as 71 01 after
    // three entries.
    list[3] = 0x0171;
    writeBack();
    ASSERT_TRUE(Settle());
    // The list fits: its empty entries stay where they are.
    EXPECT_EQ(Module.Settings.mid(216, 10), QByteArray("\xFF\xFF\0\0\0\0\x71\x01\0\0", 10));
}

INSTANTIATE_TEST_SUITE_P(Module, ObdModuleEndToEnd, ::testing::Values(6));

} // namespace
