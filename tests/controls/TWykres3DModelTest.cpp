// The map chart as an object: what a new one holds, the view rules, the
// timers and the commands it raises.
#include "MapChartFixture.h"
#include "platform/vcl/TRichEdit.h"
#include "platform/vcl/TTimer.h"

namespace {

using TMapChartModel = MapChartTest;

// A chart built here without a parent or a model, so nothing the fixture does to its own Chart can
// show in the values. Several of them are starting points for other tests: elevation 0 and
// rotation 90 with targets 100 and 25 set the length of the 3D turn, and the histogram minimum 20
// shows later that nothing was computed.
TEST_F(TMapChartModel, ANewChartHoldsItsDefaults)
{
    TWykres3D chart(nullptr);
    TWykres3DProbe probe{ chart };
    EXPECT_EQ(probe.ViewMode(), 4);
    EXPECT_EQ(probe.Elevation(), 0);
    EXPECT_EQ(probe.Rotation(), 90);
    EXPECT_EQ(probe.TargetElevation(), 100);
    EXPECT_EQ(probe.TargetRotation(), 25);
    EXPECT_EQ(probe.TableSelection(), (TGridRect{ 1, 25, 1, 25 }));
    EXPECT_EQ(probe.LiveColumn(), -1);
    EXPECT_EQ(probe.LiveRow(), -1);
    EXPECT_EQ(probe.LiveRow2(), -1);
    EXPECT_EQ(probe.LiveTemperature(), -128);
    // A minimum above the maximum is an empty range: no bin has been counted yet.
    EXPECT_EQ(probe.HistMinBin(), 20);
    EXPECT_EQ(probe.HistMaxBin(), 0);
    EXPECT_EQ(probe.ScaleMode(), 2);
    EXPECT_TRUE(probe.FilterMaps());
    ASSERT_EQ(probe.Options().size(), 39u);
    // A TColor keeps red in its lowest byte, so 255 is pure red and 0xFF0000 pure blue.
    EXPECT_EQ(probe.Option(TWykres3D::coShowPetrol).Color, 255);
    EXPECT_EQ(probe.Option(TWykres3D::coDeleteGasMap).Color, 0xFF0000);
    EXPECT_TRUE(probe.Option(TWykres3D::coStandard).Checked);
    EXPECT_EQ(probe.Option(TWykres3D::coCopyB1ToB2).Availability, 0);
    // Addresses are compared, not strings: the option points at the scale's own caption, so a
    // later change of caption needs no second update.
    EXPECT_EQ(probe.Option(TWykres3D::coMixtureStepper).Text, &probe.MixtureScale().Caption);
    EXPECT_EQ(probe.MixtureScale().Max, 200);
    EXPECT_EQ(probe.IdleScale().Min, -30);
    EXPECT_TRUE(probe.StatisticsTimer()->Enabled());
    // Only the wait before the first tick is 2000 ms; each tick then leaves the interval at 500.
    EXPECT_EQ(probe.StatisticsTimer()->Interval(), 2000u);
    EXPECT_FALSE(probe.AnimationTimer()->Enabled());
    EXPECT_EQ(probe.AnimationTimer()->Interval(), 35u);
    EXPECT_EQ(probe.Grid()->ColCount(), 21);
    EXPECT_EQ(probe.Grid()->RowCount(), 26);
    EXPECT_FALSE(probe.Grid()->isVisibleTo(&chart));
}

TEST_F(TMapChartModel, TheCaptionsComeFromTheLanguage)
{
    // An index is one below its text key, so FTexts[15] holds key 16. OwnerCaption is the
    // exception and comes from another group.
    EXPECT_EQ(Chart->FTexts[15], RussianTexts().GetText(QStringLiteral("19"), QStringLiteral("16")));
    EXPECT_EQ(Chart->FTexts[13], QStringLiteral("Advanced"));
    EXPECT_EQ(Chart->FTexts[TWykres3D::OwnerCaption],
        RussianTexts().GetText(QStringLiteral("5"), QStringLiteral("15")));
    EXPECT_EQ(Probe.MixtureScale().Caption, Chart->FTexts[8]);
    EXPECT_EQ(Probe.IdleScale().Caption, Chart->FTexts[52]);
    for (int key = 1; key <= 59; ++key)
        EXPECT_FALSE(Chart->FTexts[key - 1].isEmpty()) << key;
}

TEST_F(TMapChartModel, TheCorrectionViewOffersOnlyTheCurvesTheControllerHas)
{
    // Availability 1 offers a curve and 2 refuses it. Bit 0x02 stands for the reducer curve, 0x04
    // for gas temperature and 0x08 for gas pressure, which also needs hardware above 12: the last
    // two rows differ in nothing else.
    struct TCase {
        std::uint8_t Bits119;
        std::uint8_t Hardware;
        int Reducer, Gas, Pressure;
    } cases[] = {
        { 0x00, 20, 2, 2, 2 },
        { 0x02, 20, 1, 2, 2 },
        { 0x04, 20, 2, 1, 2 },
        { 0x08, 12, 2, 2, 2 },
        { 0x08, 13, 2, 2, 1 },
    };
    for (const TCase& c : cases) {
        Model.Settings[119] = c.Bits119;
        Model.ActiveBlock[TIdentyfikacjaSterownika::HardwareNumber] = c.Hardware;
        // All three start ticked, so a curve found unticked afterwards was unticked by the view
        // change itself.
        for (int option : { TWykres3D::coReducerTempCurve, TWykres3D::coGasTempCurve, TWykres3D::coGasPressureCurve })
            Probe.Option(option).Checked = true;
        Commands.clear();
        Chart->SetViewMode(5);
        EXPECT_EQ(Probe.Option(TWykres3D::coReducerTempCurve).Availability, c.Reducer) << int(c.Bits119);
        EXPECT_EQ(Probe.Option(TWykres3D::coGasTempCurve).Availability, c.Gas) << int(c.Bits119);
        EXPECT_EQ(Probe.Option(TWykres3D::coGasPressureCurve).Availability, c.Pressure) << int(c.Bits119);
        EXPECT_EQ(Probe.Option(TWykres3D::coReducerTempCurve).Checked, c.Reducer == 1);
        // The first curve still on is read from the controller.
        const int expected = c.Reducer == 1 ? 1 : c.Gas == 1 ? 2 : c.Pressure == 1 ? 0 : -1;
        // Curve numbers do not follow the order of the checks: reducer is 1, gas temperature 2 and
        // pressure 0. With no curve left, -1 here, no read may be raised.
        if (expected < 0)
            EXPECT_TRUE(Commands.empty());
        else
            EXPECT_EQ(Commands, (std::vector<std::array<int, 3>>{ { 12, expected, 0 } }));
    }
}

TEST_F(TMapChartModel, RpmCorrectionIsOffOnOldHardwareInTheAdvancedAlgorithm)
{
    Model.Settings[63] = 1;
    Model.ActiveBlock[TIdentyfikacjaSterownika::HardwareNumber] = 12;
    Chart->SetViewMode(5);
    EXPECT_EQ(Probe.Option(TWykres3D::coRpmCorrection).Availability, 2);
    EXPECT_FALSE(Probe.Option(TWykres3D::coRpmCorrection).Checked);
    EXPECT_FALSE(Probe.Grid()->isVisibleTo(Chart.get()));

    // Only the hardware number changes, the advanced algorithm stays on. The refused view change
    // unticked the option, so it has to be ticked again before the grid can appear.
    Model.ActiveBlock[TIdentyfikacjaSterownika::HardwareNumber] = 13;
    Probe.Option(TWykres3D::coRpmCorrection).Checked = true;
    Chart->SetViewMode(5);
    EXPECT_EQ(Probe.Option(TWykres3D::coRpmCorrection).Availability, 1);
    EXPECT_TRUE(Probe.Grid()->isVisibleTo(Chart.get()));
}

TEST_F(TMapChartModel, SelectingACurveShowsItAtOnceAndThenAsksForTheControllersTable)
{
    // Gas-temperature curve: (98, 100), (163, 150), (228, 200).
    const std::uint8_t curve[16] = { 98, 100, 163, 150, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 228, 200 };
    std::copy(std::begin(curve), std::end(curve), Model.Settings.begin() + 160);
    // A filler that does not occur in the curve, so stale bytes cannot pass for computed ones.
    Model.CorrectionBuffer.fill(7);
    Chart->SelectCorrectionCurve(2);
    EXPECT_EQ(Commands, (std::vector<std::array<int, 3>>{ { 12, 2, 0 } }));
    EXPECT_EQ(Probe.CorrectionCurveBase(), 160);
    EXPECT_EQ(Probe.SelectedCorrectionNode(), 0);
    // The copy taken at the read request is checked rather than the current buffer, because the
    // order matters: the curve must already be in place when the command goes out.
    const std::vector<std::uint8_t>& seen = BufferAtRead;
    ASSERT_EQ(seen.size(), 256u);
    EXPECT_EQ(seen[0], 100);
    EXPECT_EQ(seen[97], 100);
    // Between nodes the value is interpolated and truncated: 100 + (130 - 98) * 50 / 65 is 124.6,
    // stored as 124. Outside the end nodes the nearest end value holds, hence 100 at 0 and 200 at
    // 255.
    EXPECT_EQ(seen[130], 124);
    EXPECT_EQ(seen[163], 150);
    EXPECT_EQ(seen[228], 200);
    EXPECT_EQ(seen[255], 200);

    Commands.clear();
    // Curves are numbered 0 to 2, so 3 must neither raise a read nor move the base away from 160.
    Chart->SelectCorrectionCurve(3);
    EXPECT_TRUE(Commands.empty());
    EXPECT_EQ(Probe.CorrectionCurveBase(), 160);
}

TEST_F(TMapChartModel, TheStatisticsRunOnEveryThirdTick)
{
    SetMaps([](int, int) { return 40; }, [](int, int) { return 0; });
    std::vector<int> runs;
    for (int tick = 1; tick <= 9; ++tick) {
        // The probe hands out a reference, so -1 can be planted as a marker; a tick that runs the
        // statistics overwrites it.
        Probe.HistMaxBin() = -1;
        Probe.StatisticsTick();
        if (Probe.HistMaxBin() != -1)
            runs.push_back(tick);
        EXPECT_EQ(Probe.StatisticsTimer()->Interval(), 500u);
    }
    EXPECT_EQ(runs, (std::vector<int>{ 3, 6, 9 }));
}

TEST_F(TMapChartModel, TheThreeDViewTurnsOneUnitATickIntoPlace)
{
    Probe.AnimationTick();
    EXPECT_EQ(Probe.Elevation(), 0) << "outside the 3D view the view stays";
    Chart->SetViewMode(3);
    EXPECT_TRUE(Probe.AnimationTimer()->Enabled());
    Probe.AnimationTick();
    EXPECT_EQ(Probe.Elevation(), 1);
    EXPECT_EQ(Probe.Rotation(), 89);
    // The tick made above already counts. The bound of 1000 ends the loop if the view never
    // settles.
    int ticks = 1;
    while (Probe.AnimationTimer()->Enabled() && ticks < 1000) {
        Probe.AnimationTick();
        ++ticks;
    }
    EXPECT_EQ(Probe.Elevation(), 100);
    EXPECT_EQ(Probe.Rotation(), 25);
    // Elevation has 100 units to go and rotation only 65, from 90 down to 25, so elevation decides
    // the length.
    EXPECT_EQ(ticks, 101) << "100 steps, then one tick that finds the view in place";
}

TEST_F(TMapChartModel, TheBankSwitchesOnlyOnAControllerWithTwo)
{
    EXPECT_FALSE(Chart->ToggleBank(false)) << "the first click keeps the bank";
    EXPECT_FALSE(Chart->ToggleBank(true));
    EXPECT_FALSE(Probe.SecondBank());
    // Bit 0x40 marks a controller with two banks; without it even a repeated click is refused.
    Model.Settings[118] = 0x40;
    EXPECT_TRUE(Chart->ToggleBank(true));
    EXPECT_TRUE(Probe.SecondBank());
    EXPECT_EQ(Probe.ObdMapSet(), 1);
    EXPECT_TRUE(Chart->ToggleBank(true));
    EXPECT_FALSE(Probe.SecondBank());
}

TEST_F(TMapChartModel, ShownMapsFollowTheTwoOptionsWhereTheyAreShown)
{
    Probe.Option(TWykres3D::coShowGas).Checked = false;
    Chart->SetViewMode(3);
    // The result is a bit mask: 1 for petrol, 2 for gas, 3 for both.
    EXPECT_EQ(Chart->ShownMaps(), 1);
    Chart->SetViewMode(0);
    EXPECT_EQ(Chart->ShownMaps(), 3) << "the options are not in this view";
}

TEST_F(TMapChartModel, ACommandRaisedWhilePaintingIsSentAfterThePaint)
{
    Probe.Painting() = true;
    Chart->SendMapCommand(3, 0, 256);
    EXPECT_TRUE(Commands.empty());
    Probe.Painting() = false;
    Probe.FlushQueuedCommands();
    EXPECT_EQ(Commands, (std::vector<std::array<int, 3>>{ { 3, 0, 256 } }));
}

TEST(TMapChartUnbound, AChartWithoutAModelPaintsItsFrameAndComputesNothing)
{
    TWykres3D chart(nullptr);
    TWykres3DProbe probe{ chart };
    chart.resize(400, 300);
    // Three ticks, because the statistics run on every third; fewer would not reach the case
    // without a model.
    for (int tick = 0; tick < 3; ++tick)
        probe.StatisticsTick();
    chart.RefreshMapData();
    EXPECT_EQ(probe.HistMinBin(), 20);
    EXPECT_EQ(chart.CurvesWithData(0xFF), 0);
    const QImage image = chart.grab().toImage();
    EXPECT_EQ(PixelOf(image, 0, 0), 0x808080);
    EXPECT_EQ(PixelOf(image, 200, 150), 0xFFFFFF);
}

} // namespace
