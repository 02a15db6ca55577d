// Judging the devices that answered the identification requests.
#include "tests/controller/ModelFixture.h"

namespace {

using Block = TIdentyfikacjaSterownika;

// Master and slave blocks differ in their name and in the MasterBits byte, which is set to 1 for
// the master only.
class Evaluation : public ModelFixture {
protected:
    static QByteArray Master()
    {
        QByteArray block = Identification(32, 3, "MASTER");
        block[Block::MasterBits] = 1;
        return block;
    }
    static QByteArray Slave() { return Identification(32, 3, "SLAVE"); }
    // Six bytes take in the zero behind a five-letter name, so a longer name left in the block
    // would show up.
    QByteArray ActiveIdentity() const
    {
        return QByteArray(reinterpret_cast<const char*>(Model.ActiveBlock.Data() + Block::Identity), 6);
    }
};

TEST_F(Evaluation, MasterAndSlaveKeepTheRememberedChoice)
{
    // Each choice gets a model of its own, because a connection is evaluated only once. Its events
    // still go to the fixture's Recorder.
    for (int choice : { 1, 2 }) {
        TSterownik model{ TControllerEventHandler(&Recorder, &EventRecorder::On) };
        model.SelectDevice(choice);
        // The slave answers first, so the remembered choice has to survive both replies.
        // EvaluateConnection is not called here: the replies alone must bring the model to stage
        // 1.
        for (const auto& [block, second] : { std::pair{ Slave(), true }, std::pair{ Master(), false } }) {
            QByteArray packet = TestPackets::Make1(second ? 2 : 1, second, 0, 0, block);
            // RetrieveData works on the packet's own bytes and has to run before ProcessReply
            // reads them.
            reinterpret_cast<MorvPacketHeader1_t_*>(packet.data())->RetrieveData();
            model.ProcessReply(reinterpret_cast<const uint8_t*>(packet.constData()),
                static_cast<uint32_t>(packet.size()));
        }
        EXPECT_EQ(model.SelectedController(), choice);
        EXPECT_EQ(model.RememberedChoice(), choice);
        EXPECT_EQ(model.ConnectStage(), 1);
    }
    EXPECT_TRUE(Recorder.Has(ceMasterOrSlave));
}

TEST_F(Evaluation, OnlyASlaveBecomesTheSelectedController)
{
    Identify(Slave(), true);
    Model.EvaluateConnection();
    EXPECT_EQ(Model.SelectedController(), 2);
    // The explicit length keeps the closing zero; without it five bytes would be compared with
    // six.
    EXPECT_EQ(ActiveIdentity(), QByteArray("SLAVE\0", 6));
    EXPECT_TRUE(Recorder.Has(ceActiveBlockSet));
    EXPECT_TRUE(Model.DeviceKind(TSterownik::dkWithObd)) << "the slave has OBD";
}

TEST_F(Evaluation, OnlyAnObdModuleEndsWithoutReads)
{
    // The only reply comes from the module, so there is no controller to read: the stage goes
    // straight to 10 and the OBD mode becomes 2.
    Deliver(TestPackets::Make1(4, 0, 6, 241, QByteArray(1, 9)));
    Model.EvaluateConnection();
    EXPECT_EQ(Model.ConnectStage(), 10);
    EXPECT_EQ(Model.Obd().Mode, 2);
    EXPECT_TRUE(Recorder.Has(ceObdModuleOnly));
    EXPECT_FALSE(Recorder.Has(ceIdentified));
}

// A module's status frame while the controller is still sought may be the
// connection before's: the module alone is shown connected only once the
// evaluation took the line for it.
TEST_F(Evaluation, TheModuleAloneIsShownConnectedOnlyOnceTakenForIt)
{
    // The length is given because the data holds zero bytes, at which a plain string would end.
    const QByteArray status = TestPackets::Make1(4, 0, 6, 129, QByteArray("\xC0\0\0\0\0", 5));
    Deliver(status);
    EXPECT_NE(Model.LinkResult(), 3);
    Model.EvaluateConnection();
    Deliver(status);
    EXPECT_EQ(Model.LinkResult(), 3);
}

TEST_F(Evaluation, RunsOncePerConnection)
{
    Identify(Master());
    ASSERT_EQ(Model.ConnectStage(), 1);
    // Identify has already led to the evaluation, so the count is taken after it and a second call
    // must add no event.
    const auto events = Recorder.Events.size();
    Model.EvaluateConnection();
    EXPECT_EQ(Recorder.Events.size(), events);
}

TEST_F(Evaluation, BootLoaderIsIdentifiedWithoutReads)
{
    QByteArray block = Master();
    // The same block without this byte stops at stage 1 to be read; with it the stage is 10 at
    // once.
    block[Block::Kind] = 1;
    Identify(block);
    EXPECT_TRUE(Recorder.Has(ceIdentified));
    EXPECT_EQ(Model.ConnectStage(), 10);
    EXPECT_EQ(Model.LinkResult(), 4);
}

} // namespace
