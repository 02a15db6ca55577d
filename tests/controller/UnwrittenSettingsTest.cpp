// Settings writes the controller never confirmed: dropped with the queue
// when the link restarts, or lost as the port closes, they are reported by
// address; confirmed ones, also several of one address, are not.
#include "tests/controller/ModelOnSimPort.h"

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
};

TEST_F(UnwrittenSettings, ConfirmedWritesLeaveNothingUnwritten)
{
    // The second and third writes of 36 meet the first in flight or queued.
    Model.WriteSettingRouted(36, 120);
    Model.WriteSettingRouted(36, 121);
    Model.WriteSettingRouted(36, 122);
    ASSERT_TRUE(Model.WriteSetting9(3, 1));
    ASSERT_TRUE(Settle());
    ASSERT_EQ(static_cast<unsigned char>(Sim.Page(8, 0).at(36)), 122);
    Model.StartConnectProcedure(false, true);
    EXPECT_EQ(Count(ceSettingsNotWritten), 0);
    EXPECT_TRUE(Model.TakeUnwrittenSettings().empty());
}

TEST_F(UnwrittenSettings, WritesToASilentControllerAreReportedWhenTheLinkRestartsOrCloses)
{
    const struct {
        const char* way;
        bool closePort;
    } cases[] = { { "the tries run out", false }, { "the port closes", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        Sim.Faults().Next(SimFaultScript::TFault::Silent);
        Model.WriteSettingRouted(36, 130);
        ASSERT_TRUE(Model.WriteSetting9(4, 1));
        if (c.closePort)
            Link.Close();
        ASSERT_TRUE(QTest::qWaitFor([this] { return Count(ceSettingsNotWritten) > 0; }, 60000));
        EXPECT_EQ(Count(ceSettingsNotWritten), 1);
        EXPECT_EQ(Model.TakeUnwrittenSettings(), (std::vector<int>{ 9, 10, 36 }));
        EXPECT_TRUE(Model.TakeUnwrittenSettings().empty()) << "told once";
        if (!c.closePort) {
            Sim.Faults().Recover();
            ASSERT_TRUE(QTest::qWaitFor([this] { return Model.LinkResult() == 3; }, 60000));
            ASSERT_TRUE(Settle());
            ClearEvents();
        }
    }
}

} // namespace
