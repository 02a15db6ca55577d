// Writes the controller never confirmed: dropped with the queue when the link
// restarts, or lost as the port closes, they are reported by what they wrote
// (the settings, the maps, the algorithm's command); confirmed ones, also
// several of one address or one answered while the controller connects, are
// not.
#include "tests/controller/ModelOnSimPort.h"

#include "controller/maps/TControllerMaps.h"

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
    Model.WriteSettingRouted(36, 120);
    Model.WriteSettingRouted(36, 121);
    Model.WriteSettingRouted(36, 122);
    ASSERT_TRUE(Model.WriteSetting9(3, 1));
    ASSERT_TRUE(Model.Maps().WriteRpmCorrectionBank1(0, 1));
    ASSERT_TRUE(Model.SendAlgorithm(1));
    ASSERT_TRUE(Settle());
    ASSERT_EQ(static_cast<unsigned char>(Sim.Page(8, 0).at(36)), 122);
    Model.StartConnectProcedure(false, true);
    EXPECT_EQ(Count(ceSettingsNotWritten), 0);
    EXPECT_TRUE(Lost().empty());
}

TEST_F(UnwrittenSettings, AWriteAnsweredWhileTheControllerConnectsIsNotTold)
{
    // Queued ahead of the identification, as a calibration's restore is.
    Model.WriteSettingRouted(36, 125);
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
        Model.WriteSettingRouted(36, 130);
        ASSERT_TRUE(Model.WriteSetting9(4, 1));
        ASSERT_TRUE(Model.Maps().WriteRpmCorrectionBank1(0, 1));
        ASSERT_TRUE(Model.Maps().WriteRpmCorrectionBank2(0, 1));
        ASSERT_TRUE(Model.SendAlgorithm(2));
        if (c.closePort)
            Link.Close();
        ASSERT_TRUE(QTest::qWaitFor([this] { return Count(ceSettingsNotWritten) > 0; }, 60000));
        EXPECT_EQ(Count(ceSettingsNotWritten), 1);
        EXPECT_EQ(Lost(),
            (std::vector<std::pair<int, int>>{ { Bank2, 0 }, { Settings, 9 }, { Settings, 36 }, { Settings, 63 },
                { Bank1, 0 } }));
        EXPECT_TRUE(Model.TakeUnwrittenWrites().empty()) << "told once";
        if (!c.closePort) {
            Sim.Faults().Recover();
            ASSERT_TRUE(QTest::qWaitFor([this] { return Model.LinkResult() == 3; }, 60000));
            ASSERT_TRUE(Settle());
            ClearEvents();
        }
    }
}

} // namespace
