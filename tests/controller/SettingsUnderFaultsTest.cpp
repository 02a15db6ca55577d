// The model reading the controller's settings again and again while one
// reply in ten is dropped, late, repeated, cut short or damaged: after each
// read its image is the controller's, byte for byte.
#include "tests/controller/ModelOnSimPort.h"

namespace {

class SettingsUnderFaults : public ModelOnSimPort {};

TEST_F(SettingsUnderFaults, RepeatedReadsKeepTheImageEqualToTheControllers)
{
    Sim.Faults().SetRandom(10, 20261212);
    Sim.Faults().SetDelayMs(600); // past the reply time-out
    for (int round = 0; round < 40; ++round) {
        // The controller's settings change between reads, so an answer to an
        // earlier read shows.
        QByteArray page = Sim.Page(8, 0);
        page[200] = static_cast<char>(round);
        page[201] = static_cast<char>(~round);
        Sim.Memory().SetPage(8, 0, page);
        ASSERT_TRUE(Model.RequestSettings());
        ASSERT_TRUE(QTest::qWaitFor([this] { return Idle() && !Link.GetRxBusy(); }, 30000)) << "round " << round;
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(Model.Settings.data()), 256), page) << "round " << round;
    }
    EXPECT_GT(Sim.Faults().Log().size(), 1) << "faults were met";
}

} // namespace
