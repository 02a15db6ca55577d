// Writes the controller never confirmed: dropped with the queue when the link
// restarts, or lost as the port closes, they are reported by what they wrote
// (the settings, the maps, the algorithm's command); confirmed ones, also
// several of one address or one answered while the controller connects, are
// not.
#include "tests/controller/ModelOnSimPort.h"

#include "controller/maps/TControllerMaps.h"
#include "link/MorvPacketHeader1_t_.h"
#include "tests/support/TestPackets.h"

#include <QTest>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

class UnwrittenSettings : public ModelOnSimPort {
protected:
    void SetUp() override
    {
        ModelOnSimPort::SetUp();
        ConnectUntilLiveData();
        ClearEvents();
    }

    // Area and offset of what was lost, without the change history the
    // model writes of its own accord.
    std::vector<std::pair<int, int>> Lost()
    {
        constexpr int HistoryArea = 5;
        std::vector<std::pair<int, int>> lost;
        for (const TUnwrittenWrite& write : Model.TakeUnwrittenWrites())
            if (write.Area != HistoryArea)
                lost.emplace_back(write.Area, static_cast<int>(write.Offset));
        return lost;
    }
};

TEST_F(UnwrittenSettings, ConfirmedWritesLeaveNothingUnwritten)
{
    // The second and third writes of 36 meet the first in flight or queued.
    Model.WriteSettingRouted(36, 120, TWriteName(QStringLiteral("edit")));
    Model.WriteSettingRouted(36, 121, TWriteName(QStringLiteral("edit")));
    Model.WriteSettingRouted(36, 122, TWriteName(QStringLiteral("edit")));
    ASSERT_TRUE(Model.WriteSetting9(3, 1, TWriteName(QStringLiteral("edit"))));
    ASSERT_TRUE(Model.Maps().WriteRpmCorrectionBank1(0, 1, TWriteName(QStringLiteral("edit"))));
    ASSERT_TRUE(Model.SendAlgorithm(1, TWriteName(QStringLiteral("edit"))));
    ASSERT_TRUE(Settle());
    ASSERT_EQ(static_cast<unsigned char>(Sim.Page(8, 0).at(36)), 122);
    Model.StartConnectProcedure(false, true);
    EXPECT_EQ(Count(ceSettingsNotWritten), 0);
    EXPECT_TRUE(Lost().empty());
}

TEST_F(UnwrittenSettings, AWriteAnsweredWhileTheControllerConnectsIsNotTold)
{
    // Queued ahead of the identification, as a calibration's restore is.
    Model.WriteSettingRouted(36, 125, TWriteName(QStringLiteral("edit")));
    Model.StartConnectProcedure(false, false);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Model.LinkResult() == 3; }, 60000));
    ASSERT_TRUE(Settle());
    ASSERT_EQ(static_cast<unsigned char>(Sim.Page(8, 0).at(36)), 125);
    Sim.Faults().Next(SimFaultScript::TFault::Silent);
    Model.StartConnectProcedure(false, true);
    EXPECT_TRUE(Lost().empty());
}

TEST_F(UnwrittenSettings, WritesToASilentControllerAreReportedWhenTheLinkRestartsOrCloses)
{
    const struct {
        const char* way;
        bool closePort;
    } cases[] = { { "the tries run out", false }, { "the port closes", true } };
    constexpr int Bank2 = 4, Settings = 8, Bank1 = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        Sim.Faults().Next(SimFaultScript::TFault::Silent);
        Model.WriteSettingRouted(36, 130, TWriteName(QStringLiteral("edit")));
        ASSERT_TRUE(Model.WriteSetting9(4, 1, TWriteName(QStringLiteral("edit"))));
        ASSERT_TRUE(Model.Maps().WriteRpmCorrectionBank1(0, 1, TWriteName(QStringLiteral("edit"))));
        ASSERT_TRUE(Model.Maps().WriteRpmCorrectionBank2(0, 1, TWriteName(QStringLiteral("edit"))));
        ASSERT_TRUE(Model.SendAlgorithm(2, TWriteName(QStringLiteral("edit"))));
        if (c.closePort)
            Link.Close();
        ASSERT_TRUE(QTest::qWaitFor([this] { return Count(ceSettingsNotWritten) > 0; }, 60000));
        EXPECT_EQ(Count(ceSettingsNotWritten), 1);
        EXPECT_EQ(Lost(),
            (std::vector<std::pair<int, int>>{ { Settings, 36 }, { Settings, 9 }, { Bank1, 0 }, { Bank2, 0 },
                { Settings, 63 } }));
        EXPECT_TRUE(Model.TakeUnwrittenWrites().empty()) << "told once";
        if (!c.closePort) {
            Sim.Faults().Recover();
            ASSERT_TRUE(QTest::qWaitFor([this] { return Model.LinkResult() == 3; }, 60000));
            ASSERT_TRUE(Settle());
            ClearEvents();
        }
    }
}

// Two writes of one address but not one length go in two packets: a third
// write like the first joins the first's packet, and is answered with it,
// whatever was queued for that address in between.
TEST_F(UnwrittenSettings, AWriteMergedIntoAQueuedPacketIsAnsweredWithThatPacket)
{
    const auto names = [this] {
        QStringList names;
        for (const TUnwrittenWrite& write : Model.TakeUnwrittenWrites())
            names += write.Names;
        return names;
    };
    Sim.Faults().Next(SimFaultScript::TFault::Silent);
    // In flight, so that the writes below wait in the queue.
    Model.WriteSettingRouted(36, 140, TWriteName(QStringLiteral("first")));
    ASSERT_TRUE(Model.WriteServiceReminder(1, 500, TWriteName(QStringLiteral("reminder"))));
    Model.WriteSettingRouted(120, 0, TWriteName(QStringLiteral("switch")));
    ASSERT_TRUE(Model.WriteServiceReminder(1, 600, TWriteName(QStringLiteral("hours"))));
    const auto atReminder = [](const TTxQueItem& Item) {
        const QByteArray data = TestPackets::Data1(Item.Packet.mid(Item.RequestOffset));
        return data.size() > 2 && data.startsWith(QByteArray("\x78\x00", 2));
    };
    ASSERT_EQ(std::count_if(Link.GetTxQue().begin(), Link.GetTxQue().end(), atReminder), 2)
        << "the hours went into the reminder's packet";

    // The reminder's packet, hours and all, is answered; the switch's is not.
    QByteArray answer = TestPackets::Make1(1, 0, 2, 0x8F, QByteArray("\x78\x00\x03\x00", 4));
    reinterpret_cast<MorvPacketHeader1_t_*>(answer.data())->RetrieveData();
    Model.ProcessReply(reinterpret_cast<const std::uint8_t*>(answer.constData()),
        static_cast<std::uint32_t>(answer.size()));
    Model.StartConnectProcedure(false, true);
    const QStringList lost = names();
    EXPECT_TRUE(lost.contains(QStringLiteral("switch")));
    EXPECT_FALSE(lost.contains(QStringLiteral("hours"))) << "the controller holds the hours";
    EXPECT_FALSE(lost.contains(QStringLiteral("reminder")));
}

} // namespace

// Every call through which a window changes what the controller stores,
// each lost to a silent line and made again while the program searches: the
// first is told as lost, the second refused at once and never queued, each
// by the name the caller gave it.
class UserWrites : public UnwrittenSettings {
protected:
    static bool Names(const std::vector<TUnwrittenWrite>& Writes, const QString& Name)
    {
        return std::any_of(Writes.begin(), Writes.end(),
            [&](const TUnwrittenWrite& Write) { return !Write.Archive && Write.Names.contains(Name); });
    }
};

TEST_F(UserWrites, EachIsToldByItsNameWhenLostOrMadeWhileSearching)
{
    struct TCall {
        const char* name;
        std::function<void(TSterownik& Model, int Step, const TWriteName& Name)> call;
    };
    const TCall calls[] = {
        { "setting", [](TSterownik& M, int S, const TWriteName& N) { M.WriteSettingRouted(36, 120 + S, N); } },
        { "settings range", [](TSterownik& M, int, const TWriteName& N) { M.WriteSettingsRange(64, 32, N); } },
        { "injector type", [](TSterownik& M, int S, const TWriteName& N) { M.WriteSetting9(3 + S, 1, N); } },
        { "algorithm", [](TSterownik& M, int S, const TWriteName& N) { M.SendAlgorithm(S % 2, N); } },
        { "service reminder",
            [](TSterownik& M, int S, const TWriteName& N) { M.WriteServiceReminder(1, 500 + S, N); } },
        { "cylinder flag", [](TSterownik& M, int S, const TWriteName& N) { M.SetCylinderFlag(1, S % 2, N); } },
        { "cylinder bank", [](TSterownik& M, int S, const TWriteName& N) { M.SetCylinderBank(1, 1 + S % 2, N); } },
        { "5-bar correction",
            [](TSterownik& M, int S, const TWriteName& N) { M.SetGasPressureCorrection5Bar(S % 2, N); } },
        { "pressure table", [](TSterownik& M, int S, const TWriteName& N) { M.SetPressureTable(S % 2, N); } },
        { "gas-level sensor", [](TSterownik& M, int S, const TWriteName& N) { M.SelectGasLevelSensor(S % 2, N); } },
        { "factory settings", [](TSterownik& M, int, const TWriteName& N) { M.SendFactorySettings(N); } },
        { "petrol map", [](TSterownik& M, int, const TWriteName& N) { M.Maps().WritePetrolMap(N); } },
        { "gas map", [](TSterownik& M, int, const TWriteName& N) { M.Maps().WriteGasMap(N); } },
        { "multipliers", [](TSterownik& M, int, const TWriteName& N) { M.Maps().WriteMultiplierBlock(N); } },
        { "bank 1 correction",
            [](TSterownik& M, int, const TWriteName& N) { M.Maps().WriteRpmCorrectionBank1(0, 25, N); } },
        { "bank 2 correction",
            [](TSterownik& M, int, const TWriteName& N) { M.Maps().WriteRpmCorrectionBank2(0, 25, N); } },
        { "rpm correction", [](TSterownik& M, int, const TWriteName& N) { M.Maps().WriteRpmCorrection(0, 25, N); } },
        { "correction table", [](TSterownik& M, int, const TWriteName& N) { M.Maps().WriteCorrectionTable(1, N); } },
        { "petrol map deleted", [](TSterownik& M, int, const TWriteName& N) { M.Maps().SendDeletePetrolMap(N); } },
        { "gas map deleted", [](TSterownik& M, int, const TWriteName& N) { M.Maps().SendDeleteGasMap(N); } },
        { "OBD petrol map deleted",
            [](TSterownik& M, int, const TWriteName& N) { M.Maps().SendDeleteObdPetrolMap(N); } },
        { "OBD gas map deleted", [](TSterownik& M, int, const TWriteName& N) { M.Maps().SendDeleteObdGasMap(N); } },
        { "correction cleared", [](TSterownik& M, int, const TWriteName& N) { M.Maps().ClearRpmCorrection(N); } },
        { "flat multiplier",
            [](TSterownik& M, int S, const TWriteName& N) {
                M.Maps().SetFlatMultiplier(static_cast<std::uint8_t>(100 + S), N);
            } },
        { "bank 1 to bank 2", [](TSterownik& M, int, const TWriteName& N) { M.Maps().CopyRpmCorrectionBank1To2(N); } },
        { "bank 2 to bank 1", [](TSterownik& M, int, const TWriteName& N) { M.Maps().CopyRpmCorrectionBank2To1(N); } },
        { "vehicle record", [](TSterownik& M, int, const TWriteName& N) { M.Vehicle().WriteVehicleInfo(N); } },
        { "user PIDs",
            [](TSterownik& M, int S, const TWriteName& N) {
                M.Obd().SetUserPid(0x0D0C0B00u + static_cast<std::uint32_t>(S), N);
            } },
        { "ECU address",
            [](TSterownik& M, int S, const TWriteName& N) {
                M.Obd().SetEcuAddress(0x7E0u + static_cast<std::uint32_t>(S), N);
            } },
        { "OBD setting", [](TSterownik& M, int S, const TWriteName& N) { M.WriteSettingRouted(196, 10 + S, N); } },
        { "erase counter reset", [](TSterownik& M, int, const TWriteName& N) { M.Obd().ResetEraseCounter(N); } },
        { "password lock",
            [](TSterownik& M, int S, const TWriteName& N) {
                const std::uint8_t code[3] = { 1, 2, static_cast<std::uint8_t>(S) };
                M.SendPasswordLock(true, code, N);
            } },
    };
    int step = 0;
    for (const TCall& c : calls) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        // The OBD question answered with the controller, as each connect
        // asks; searching, no OBD way is taken.
        Model.Obd().SetMode(1);
        Sim.Faults().Next(SimFaultScript::TFault::Silent);
        c.call(Model, ++step, TWriteName(name));
        // The link gives up on the silent controller and searches again.
        Model.StartConnectProcedure(false, true);
        EXPECT_TRUE(Names(Model.TakeUnwrittenWrites(), name));
        EXPECT_TRUE(Model.TakeRefusedWrites().empty());

        const std::size_t queued = Link.GetTxQue().size();
        c.call(Model, ++step, TWriteName(name));
        EXPECT_TRUE(Names(Model.TakeRefusedWrites(), name));
        EXPECT_EQ(Link.GetTxQue().size(), queued) << "nothing queued for whichever controller answers next";

        Sim.Faults().Recover();
        ASSERT_TRUE(QTest::qWaitFor([this] { return Model.ConnectStage() == 10 && Model.LinkResult() == 3; }, 60000));
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(Model.TakeUnwrittenWrites().empty()) << "the refused edit was never sent";
        ClearEvents();
    }
}
