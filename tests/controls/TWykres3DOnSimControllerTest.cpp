// The map chart end to end: statistics from the maps the model read, the
// live cursor and the pressure tables following the engine, and a
// correction table read on the chart's request.
#include "MapChartOnSim.h"

namespace {

using TMapChartOnSim = MapChartOnSim;

TEST_F(TMapChartOnSim, TheStatisticsComeFromTheMapsRead)
{
    // The maps and settings are served before connecting, and the maps are read only once live
    // data flows; the statistics need all of this done.
    ServeMapsAndSettings(1);
    ConnectUntilLiveData();
    ReadMaps();
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 25; ++c)
            ASSERT_EQ(Model.PetrolMap[r * 32 + c], Petrol(r, c)) << r << " " << c;
    // Unfiltered, so every cell with a value must turn up in the histogram and the totals can be
    // compared exactly.
    Probe.FilterMaps() = false;
    Chart->RefreshMapData();
    int cells = 0, gasCells = 0;
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 25; ++c) {
            cells += Petrol(r, c) != 0;
            gasCells += Gas(r, c) != 0;
        }
    int counted = 0, gasCounted = 0;
    for (int bin = 0; bin < 32; ++bin) {
        counted += Probe.Histogram()[0][bin];
        gasCounted += Probe.Histogram()[1][bin];
    }
    EXPECT_EQ(counted, cells);
    EXPECT_EQ(gasCounted, gasCells);
    EXPECT_EQ(Probe.HistMinBin(), 2);
    EXPECT_GT(Probe.IdleDiffCount(), 0);
    // Times are in tenths of a millisecond, so 0.4 ms adds 4 for each idle cell.
    EXPECT_EQ(Probe.IdleDiffSum(), 4 * Probe.IdleDiffCount()) << "idle cells run 0.4 ms richer on petrol";
    EXPECT_EQ(Probe.ProposedIdle(), 127);
    EXPECT_NE(Probe.SlopeAll(), 0);
}

TEST_F(TMapChartOnSim, TheLiveCursorAndThePressureTablesFollowTheEngine)
{
    Chart->show();
    Engine.State.Speed = 2500;
    Engine.State.Load = 30;
    // Emptied so that the values found later must have come from the live data.
    Model.PressureTableA.fill(0);
    ConnectUntilLiveData();
    // Engine speed is kept in tens: 2500 appears as 250.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Probe.LiveRpm() == 250; }, 60000));
    EXPECT_EQ(Probe.LiveColumn(), 7);
    EXPECT_EQ(Probe.LiveRow(), 8);
    EXPECT_EQ(Probe.LiveInjection(), std::lround(Engine.PetrolTimeOf(0) * 10));
    EXPECT_EQ(Probe.LiveTemperature(), 70);
    // One table entry covers 25 units of petrol time.
    const int bin = static_cast<int>(std::lround(Engine.PetrolTimeOf(0) / SimEngine::PetrolUnit)) / 25;
    EXPECT_EQ(Model.PressureTableA[bin], 110);
    EXPECT_EQ(Model.PressureTableB[bin], 145);

    Engine.State.Speed = 4000;
    Engine.State.PetrolTime = 6.0;
    ASSERT_TRUE(QTest::qWaitFor([this] { return Probe.LiveRpm() == 400; }, 60000));
    // Waited for separately, since the new speed may show before the new injection time does.
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return Probe.LiveInjection() == std::lround(Engine.PetrolTimeOf(0) * 10); }, 60000));
    EXPECT_EQ(Probe.LiveColumn(), 12);
    const int later = static_cast<int>(std::lround(Engine.PetrolTimeOf(0) / SimEngine::PetrolUnit)) / 25;
    EXPECT_EQ(Model.PressureTableA[later], 110);
}

TEST_F(TMapChartOnSim, ASelectedCurveBringsItsTableFromTheController)
{
    ServeMapsAndSettings(0);
    ConnectUntilLiveData();
    Chart->SelectCorrectionCurve(2);
    ASSERT_EQ(BufferAtRead.size(), 256u);
    EXPECT_EQ(BufferAtRead[98], 128) << "the curve of the settings shows at once";
    EXPECT_EQ(BufferAtRead[228], 140);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(MapCommands, std::vector<int>{ 12 });
    // The curve drawn from the settings was only a stopgap: after the read the whole buffer must
    // equal the controller's page.
    const QByteArray page = Sim.Page(9, 2);
    EXPECT_TRUE(std::equal(Model.CorrectionBuffer.begin(), Model.CorrectionBuffer.end(),
        reinterpret_cast<const std::uint8_t*>(page.constData())));
}

} // namespace
