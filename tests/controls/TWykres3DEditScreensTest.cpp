// Renders the map chart's editing views for people to look at:
// build/screens/mapchart-edit-*.png: the RPM-correction grid of both banks
// with a selection and the live cross-hair, the table views with cell and
// block values, each correction curve and the multiplier curve in 2D and 3D
// with a selected node, and the vertical slider.
#include "MapChartOnSim.h"
#include "controls/TSuwak.h"

#include <QDir>

namespace {

using TMapChartEditScreens = MapChartOnSim;

// Prepares the simulated controller and engine, connects, replaces the model's maps with computed
// patterns, then goes from view to view saving a picture of each. The assertions cover the
// preparation and the saving; whether a picture looks right is left to the viewer.
TEST_F(TMapChartEditScreens, RendersTheEditingViews)
{
    const QString folder = QStringLiteral(PELM_SOURCE_DIR "/build/screens");
    ASSERT_TRUE(QDir().mkpath(folder));
    Chart->show();
    Chart->activateWindow();
    Engine.State.Speed = 2200;
    Engine.State.Load = 36;
    Engine.State.PetrolTime = 5.2;
    ServeMapsAndSettings(0);
    // The page is copied, edited and put back before connecting, so that the model reads the
    // edited bytes.
    QByteArray settings = Sim.Page(8, 0);
    // Pairs of x and y for nodes 0 to 7 in bytes 64 to 79. A pair of zeros is an empty slot.
    const int curve[] = { 0, 110, 40, 104, 90, 96, 150, 92, 0, 0, 0, 0, 0, 0, 200, 90 };
    for (int i = 0; i < 16; ++i)
        settings[64 + i] = static_cast<char>(curve[i]);
    // Node 15, the end of the curve, is (200, 90). 200 does not fit a signed char, hence the cast.
    settings[94] = static_cast<char>(200);
    settings[95] = 90;
    settings[118] = 0x48;
    const int pressure[] = { 0, 120, 80, 128, 160, 136, 0, 0, 0, 0, 0, 0, 0, 0, 255, 140 };
    const int reducer[] = { 98, 140, 128, 128, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 228, 118 };
    for (int i = 0; i < 16; ++i) {
        settings[128 + i] = static_cast<char>(pressure[i]);
        settings[144 + i] = static_cast<char>(reducer[i]);
    }
    Sim.Memory().SetPage(8, 0, settings);
    ConnectUntilLiveData();
    ReadMaps();
    Chart->RefreshMapData();
    // The chart counts speed in tens of rpm, so the engine's 2200 arrives as 220. Waiting for it
    // makes sure that the live position is there to be drawn.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Probe.LiveRpm() == 220; }, 60000));
    // Written after ReadMaps, which would otherwise replace the patterns. A column takes 32 bytes,
    // of which 25 are used, so column 2 begins at byte 64.
    for (int c = 0; c < 20; ++c)
        for (int r = 0; r < 25; ++r) {
            // The remainder runs from 0 to 20, so the cells hold 90 to 110, on both sides of the
            // neutral 100.
            Model.Bank1Correction[c * 32 + r] = static_cast<std::uint8_t>(100 + ((c * 7 + r * 3) % 21) - 10);
            Model.Bank2Correction[c * 32 + r] = static_cast<std::uint8_t>(100 + (c - r) / 2);
        }
    Model.ObdMaps[0].fill(0);
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 14; ++c) {
            // The OBD maps are stored by row, 32 bytes apart, unlike the banks above. The values
            // run from 122 to 133.
            Model.ObdMaps[0][r * 32 + c] = static_cast<std::uint8_t>(128 + (r - c) / 2);
            Model.ObdMaps[1][r * 32 + c] = static_cast<std::uint8_t>(126 + (c % 5));
            Model.ObdMaps[2][r * 32 + c] = static_cast<std::uint8_t>(130 - r % 4);
            Model.ObdMaps[3][r * 32 + c] = 128;
        }
    Chart->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Chart->hasFocus(); }, 30000));
    // The first grab is thrown away and pending events are run, so that whatever that painting set
    // off is finished before the kept picture. A failed save leaves just the lambda, and the
    // pictures after it are still made.
    const auto save = [&](const QString& Name) {
        Chart->grab();
        QCoreApplication::processEvents();
        const QImage image = Chart->grab().toImage();
        ASSERT_TRUE(image.save(folder + QStringLiteral("/mapchart-edit-%1.png").arg(Name)));
    };

    Chart->SetViewMode(5);
    Probe.LiveCursorHidden() = false;
    Probe.Grid()->SetSelection({ 6, 10, 8, 13 });
    save(QStringLiteral("grid-bank1"));
    // Calls the grid's handler directly with a press at its corner, which switches to the second
    // bank.
    Probe.Grid()->OnMouseDown(Probe.Grid(), mbLeft, TShiftState() << ssLeft, 1, 1);
    ASSERT_TRUE(Probe.SecondBank());
    save(QStringLiteral("grid-bank2"));
    Probe.Grid()->OnMouseDown(Probe.Grid(), mbLeft, TShiftState() << ssLeft, 1, 1);

    Chart->SetViewMode(4);
    Probe.LiveCursorHidden() = true;
    save(QStringLiteral("table4-blocks"));
    Probe.TableDetails() = true;
    save(QStringLiteral("table4-cells"));
    Chart->SetViewMode(6);
    Probe.ObdSet() = 3;
    save(QStringLiteral("table6-cells"));
    Probe.TableDetails() = false;
    save(QStringLiteral("table6-blocks"));
    Probe.ObdSet() = 0;

    Probe.Option(TWykres3D::coRpmCorrection).Checked = false;
    const std::pair<int, const char*> curves[] = { { TWykres3D::coGasPressureCurve, "pressure" },
        { TWykres3D::coReducerTempCurve, "reducer" }, { TWykres3D::coGasTempCurve, "gastemp" } };
    for (const auto& [option, name] : curves) {
        // Turns on the option of this pass and clears the other two, so that one curve is shown at
        // a time.
        for (int o : { TWykres3D::coGasPressureCurve, TWykres3D::coReducerTempCurve, TWykres3D::coGasTempCurve })
            Probe.Option(o).Checked = o == option;
        Model.ActiveBlock[TIdentyfikacjaSterownika::HardwareNumber] = 20;
        Chart->SetViewMode(5);
        // Answers still under way have to arrive before the normalisation below, because a table
        // coming in later could put the pattern back.
        ASSERT_TRUE(Settle());
        // The simulator's tables are patterns: the curve's own expansion shows.
        Chart->NormaliseCorrectionCurve(0, 8);
        Probe.SelectedCorrection() = 1;
        save(QStringLiteral("curve-%1").arg(QString::fromLatin1(name)));
    }
    Probe.Option(TWykres3D::coRpmCorrection).Checked = true;

    Chart->SetViewMode(2);
    Chart->NormaliseMultiplierCurve(64, 32, false);
    Probe.SelectedNode() = 2;
    save(QStringLiteral("multiplier-2d"));
    Chart->SetViewMode(3);
    // The ticks are given by hand until the animation stops its own timer, so the picture shows
    // the finished 3D view and not a frame on the way to it.
    while (Probe.AnimationTimer()->Enabled())
        Probe.AnimationTick();
    Probe.SelectedNode() = 2;
    save(QStringLiteral("multiplier-3d"));

    // The slider needs neither the chart nor the simulator, so it is painted as a window of its
    // own.
    TSuwak slider(nullptr);
    slider.resize(80, 300);
    slider.SetPosition(17);
    slider.show();
    ASSERT_TRUE(slider.grab().toImage().save(folder + QStringLiteral("/mapchart-edit-slider.png")));
}

} // namespace
