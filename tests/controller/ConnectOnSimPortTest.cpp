// Connections to the simulated controller over the in-process port: what a
// new connection keeps and what it starts anew, and what the controller's
// firmware stamp allows the model to write.
#include "tests/controller/ModelOnSimPort.h"

#include "link/MorvPacketHeader1_t_.h"

namespace {

using Block = TIdentyfikacjaSterownika;

class ConnectOnSimPort : public ModelOnSimPort {
protected:
    void ConnectUntilBootLoader()
    {
        Model.StartConnectProcedure(true, true);
        ASSERT_TRUE(QTest::qWaitFor([this] { return Model.ConnectStage() == 10 && Model.LinkResult() == 4; }, 20000));
        ASSERT_TRUE(Settle());
    }
    void StampFirmware(std::uint8_t Year, std::uint8_t Month, std::uint8_t Day)
    {
        QByteArray block = Sim.Identification();
        block[Block::BuildStamp] = static_cast<char>(Year);
        block[Block::BuildStamp + 1] = static_cast<char>(Month);
        block[Block::BuildStamp + 2] = static_cast<char>(Day);
        Sim.SetIdentification(block);
    }
};

TEST_F(ConnectOnSimPort, OnlyAStampedControllerIsWrittenAChangeHistory)
{
    struct Case {
        std::uint8_t Year, Month, Day;
        bool Written;
    } cases[] = {
        { 24, 3, 15, true }, { 11, 2, 10, true }, { 11, 2, 9, false },
        { 0, 0, 0, false }, // unstamped: its age is unknown
    };
    const QByteArray history = Sim.Memory().Page(5, 0);
    for (const Case& c : cases) {
        StampFirmware(c.Year, c.Month, c.Day);
        Sim.Memory().SetPage(5, 0, history);
        ConnectUntilLiveData();
        EXPECT_EQ(Sim.Memory().Page(5, 0) != history, c.Written) << int(c.Year) << "-" << int(c.Month);
        EXPECT_EQ(Model.HistoryList.empty(), !c.Written);
    }
}

TEST_F(ConnectOnSimPort, VehicleBlockGoesOnlyToAControllerRunningItsFirmware)
{
    // Stage 10 without an identified controller, as a lone OBD module ends.
    Model.SetConnectStage(10);
    ASSERT_FALSE(Model.Identified());
    Model.WriteVehicleInfo();
    EXPECT_TRUE(Link.GetTxQue().empty()) << "no controller takes the block";

    QByteArray block = Sim.Identification();
    block[Block::Kind] = 1;
    Sim.SetIdentification(block);
    ConnectUntilBootLoader();
    Model.WriteVehicleInfo();
    EXPECT_TRUE(Link.GetTxQue().empty()) << "a boot loader takes no block";
    block[Block::Kind] = 0;
    Sim.SetIdentification(block);

    ConnectUntilLiveData();
    Model.VehicleInfo = TInformacjeSamochod();
    Model.VehicleInfo.Make = QStringLiteral("Make");
    Model.VehicleInfo.Model = QStringLiteral("Model");
    const auto writes = Port->Writes().size();
    Model.WriteVehicleInfo();
    ASSERT_TRUE(Settle());
    bool written = false;
    for (auto i = writes; i < Port->Writes().size(); ++i) {
        const QByteArray& packet = Port->Writes()[i];
        const auto* header = reinterpret_cast<const MorvPacketHeader1_t_*>(packet.constData());
        if (header->Dev.Context() == 2 && header->Msg == 0x70) {
            EXPECT_EQ(header->GetDataLength(), 256u) << "the whole block as page 0 of area 7";
            written = true;
        }
    }
    EXPECT_TRUE(written);
    EXPECT_EQ(Sim.Memory().Page(7, 0), QByteArray(reinterpret_cast<const char*>(Model.VehicleBlock.data()), 256));
    EXPECT_TRUE(Sim.Memory().Page(7, 0).startsWith(QByteArray("$\1\rMake\rModel", 13)));
}

TEST_F(ConnectOnSimPort, AShortFreezeFrameReplyShowsTheFramesItHolds)
{
    ConnectUntilLiveData();
    const QByteArray frames = QByteArray(64, '\x11') + QByteArray(64, '\x22');
    Sim.Memory().SetPage(1, 0, frames);
    Events.clear();

    ASSERT_TRUE(Model.RequestFreezeFrames());
    ASSERT_TRUE(Settle());

    EXPECT_EQ(Count(ceFreezeFrames), 1);
    ASSERT_EQ(Model.FreezeFrames.size(), 2u) << "the slots the reply did not fill stay empty";
    EXPECT_EQ(Model.FreezeFrames[0].Bytes[0], 0x11);
    EXPECT_EQ(Model.FreezeFrames[1].Bytes[63], 0x22);
}

TEST_F(ConnectOnSimPort, LivePollingResumesAfterAReconnectionOfASilencedController)
{
    ConnectUntilLiveData();
    ASSERT_TRUE(Model.RequestSilence());
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Model.Silent());

    Model.StartConnectProcedure(true, true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Model.ConnectStage() == 10; }, 20000));
    Events.clear();
    EXPECT_TRUE(QTest::qWaitFor([this] { return Count(ceLiveData) >= 3; }, 20000)) << "live values keep coming";
    EXPECT_FALSE(Model.Silent());
}

} // namespace
