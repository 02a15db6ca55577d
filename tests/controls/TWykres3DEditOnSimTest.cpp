// The map chart edited end to end: mouse and key edits of the curves, the
// flat mixture and the RPM-correction cells answered with the model's writes
// to the simulated controller, whose memory then holds exactly what the
// chart shows; edits with the controller gone; a command answered inside a
// message loop of its own.
#include "MapChartOnSim.h"
#include "controller/CorrectionCurve.h"

namespace {

class TMapChartEditOnSim : public MapChartOnSim {
protected:
    void SetUp() override
    {
        MapChartOnSim::SetUp();
        AnswerWrites = true;
        Model.Maps().OnExpandCorrectionCurve
            = TClosure<void(int, const std::uint8_t*)>(Chart.get(), &TWykres3D::ExpandCorrectionCurve);
        Chart->show();
    }
    // Settings of the algorithm given with a two-node multiplier curve and
    // a neutral RPM-correction map.
    void Serve(std::uint8_t Algorithm)
    {
        ServeMapsAndSettings(Algorithm);
        QByteArray settings = Sim.Page(8, 0);
        settings[65] = 100;
        settings[94] = static_cast<char>(200);
        Sim.Memory().SetPage(8, 0, settings);
        Sim.Memory().SetPage(10, 0, QByteArray(500, char(100)));
        Sim.Memory().SetPage(11, 0, QByteArray(256, char(100)));
    }
    void Connect()
    {
        ConnectUntilLiveData();
        ASSERT_TRUE(Model.SendRequest(10, 0));
        ASSERT_TRUE(Model.SendRequest(11, 0));
        ASSERT_TRUE(Settle());
        Chart->activateWindow();
        Chart->setFocus();
    }
    QImage Paint()
    {
        QImage image = Chart->grab().toImage();
        QCoreApplication::processEvents();
        return image;
    }
    void ExpectControllerHoldsTheImages()
    {
        ASSERT_TRUE(Settle());
        const QByteArray settings = Sim.Page(8, 0);
        for (int i = 0; i < 256; ++i)
            EXPECT_EQ(static_cast<std::uint8_t>(settings[i]), Model.Settings[i]) << "setting " << i;
        const QByteArray multiplier = Sim.Page(11, 0);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(static_cast<std::uint8_t>(multiplier[i]), Model.Multiplier[i]) << "multiplier " << i;
        const QByteArray cells = Sim.Page(10, 0);
        for (int c = 0; c < 20; ++c)
            for (int r = 0; r < 25; ++r)
                ASSERT_EQ(static_cast<std::uint8_t>(cells[c * 25 + r]), Model.Bank1Correction[c * 32 + r])
                    << "cell " << c << " " << r;
    }
};

TEST_F(TMapChartEditOnSim, CurveTableAndCellEditsReachTheController)
{
    Serve(0);
    Connect();
    ASSERT_EQ(Model.Settings[94], 200);

    // A node inserted with the mouse and raised with the keys.
    Chart->SetViewMode(2);
    Paint();
    const int y = Probe.PlotBottom() - Probe.PlotHeight() / 2;
    Probe.RightPress(Probe.PlotLeft() + (60 * Probe.PlotWidth() + 199) / 200, y);
    ASSERT_EQ(Probe.SelectedNode(), 1);
    EXPECT_EQ(Model.Settings[66], 60);
    Probe.Key(Qt::Key_Up);
    Probe.Key(Qt::Key_Up);
    Probe.Key(Qt::Key_Right);
    EXPECT_EQ(Model.Settings[66], 61);
    EXPECT_EQ(Model.Settings[67], 102);
    Paint();

    // A correction node inserted on the gas-temperature curve.
    Probe.Option(TWykres3D::coRpmCorrection).Checked = false;
    Probe.Option(TWykres3D::coGasTempCurve).Checked = true;
    Chart->SetViewMode(5);
    ASSERT_TRUE(Settle());
    Probe.SelectedCorrection() = 0;
    Probe.Key(Qt::Key_Insert);
    Probe.Key(Qt::Key_Up);
    ASSERT_TRUE(Settle());
    const QByteArray table = Sim.Page(9, 2);
    std::array<std::uint8_t, 256> expected{};
    CorrectionCurve::Expand(Model.Settings.data(), 160, expected.data());
    for (int k = 0; k < 256; ++k)
        ASSERT_EQ(static_cast<std::uint8_t>(table[k]), expected[k]) << "correction entry " << k;

    // RPM-correction cells raised with Ctrl+Up and Alt+Up.
    Probe.Option(TWykres3D::coGasTempCurve).Checked = false;
    Probe.Option(TWykres3D::coRpmCorrection).Checked = true;
    Chart->UpdateTableGrid();
    Probe.Grid()->SetSelection({ 3, 4, 5, 6 });
    Probe.Key(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    Probe.Key(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(Model.Bank1Correction[2 * 32 + 21], 106);
    EXPECT_EQ(Model.Bank1Correction[0], 101);
    Paint();
    ExpectControllerHoldsTheImages();

    // The model expands the curves an archive brings with the chart's rule.
    std::array<std::uint8_t, 256> archive = Model.Settings;
    archive[144] = 98;
    archive[145] = 110;
    archive[158] = 228;
    archive[159] = 150;
    Model.Maps().ExpandCorrectionCurve(1, archive.data());
    CorrectionCurve::Expand(archive.data(), 144, expected.data());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), Model.CorrectionBuffer.begin()));
}

TEST_F(TMapChartEditOnSim, TheFlatMixtureAndTheIdleCorrectionReachTheController)
{
    Serve(1);
    Connect();
    Chart->SetViewMode(0);
    Paint();
    ASSERT_TRUE(Probe.MixtureScale().Visible);
    Probe.Key(Qt::Key_Right);
    Probe.Key(Qt::Key_Up);
    Probe.Key(Qt::Key_Up);
    EXPECT_EQ(Model.Settings[95], 102);
    Probe.Key(Qt::Key_Left);
    Probe.Key(Qt::Key_Down);
    EXPECT_EQ(Model.Settings[56], 127);
    Paint();
    const suwak mixture = Probe.MixtureScale();
    Probe.LeftPress(mixture.X, mixture.KnobY);
    Probe.Move(TShiftState() << ssLeft, mixture.X, mixture.KnobY - 10);
    Probe.Release(mixture.X, mixture.KnobY - 10);
    EXPECT_GT(Model.Settings[95], 102);
    ExpectControllerHoldsTheImages();
    EXPECT_EQ(static_cast<std::uint8_t>(Sim.Page(11, 0)[200]), Model.Settings[95]) << "the whole multiplier";
}

TEST_F(TMapChartEditOnSim, EditsWithTheControllerGoneChangeOnlyTheImages)
{
    Serve(0);
    Connect();
    Chart->SetViewMode(2);
    Paint();
    Model.CloseLink();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Model.IsLinkValid(); }, 30000));
    const QByteArray before = Sim.Page(8, 0);
    Probe.SelectedNode() = 0;
    Probe.Key(Qt::Key_Insert);
    Probe.Key(Qt::Key_Up);
    Paint();
    EXPECT_EQ(Model.Settings[66], 100);
    EXPECT_EQ(Sim.Page(8, 0), before);
}

TEST_F(TMapChartEditOnSim, ACommandAnsweredInsideItsOwnMessageLoopLeavesTheImagesWhole)
{
    Serve(0);
    Connect();
    Chart->SetViewMode(2);
    Paint();
    // A confirmation runs its own loop: paints and timer ticks go on inside.
    DuringCommand = [this](int) {
        Chart->repaint();
        Probe.StatisticsTick();
        Probe.AnimationTick();
        QCoreApplication::processEvents();
    };
    const std::array<std::uint8_t, 256> settings = Model.Settings;
    Probe.SelectedNode() = 0;
    Probe.Key(Qt::Key_Insert);
    Probe.Key(Qt::Key_Down);
    DuringCommand = nullptr;
    Paint();
    for (int i = 0; i < 256; ++i)
        if (i < 64 || i > 95) {
            ASSERT_EQ(Model.Settings[i], settings[i]) << "setting " << i << " lies outside the curve";
        }
    ExpectControllerHoldsTheImages();
}

} // namespace
