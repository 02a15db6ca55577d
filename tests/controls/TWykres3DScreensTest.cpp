// Renders the map chart for people to look at: build/screens/mapchart-*.png,
// every view in the Standard and the Advanced algorithm, against the
// simulated controller's maps with the engine running.
#include "MapChartOnSim.h"

#include <QDir>

namespace {

using TMapChartScreens = MapChartOnSim;

TEST_F(TMapChartScreens, RendersEveryViewInBothAlgorithms)
{
    const QString folder = QStringLiteral(PELM_SOURCE_DIR "/build/screens");
    ASSERT_TRUE(QDir().mkpath(folder));
    Chart->show();
    Engine.State.Speed = 2200;
    Engine.State.Load = 36;
    Engine.State.PetrolTime = 5.2;
    for (const std::uint8_t algorithm : { 0, 1 }) {
        ServeMapsAndSettings(algorithm);
        ConnectUntilLiveData();
        ReadMaps();
        Chart->RefreshMapData();
        ASSERT_TRUE(QTest::qWaitFor([this] { return Probe.LiveRpm() == 220; }, 60000));
        const QString suffix = algorithm ? QStringLiteral("advanced") : QStringLiteral("standard");
        const auto save = [&](const QString& View) {
            // The first paint places the status box; the second shows it there.
            Chart->grab();
            const QImage image = Chart->grab().toImage();
            ASSERT_TRUE(image.save(folder + QStringLiteral("/mapchart-view%1-%2.png").arg(View, suffix)));
        };
        for (int view = 0; view <= 7; ++view) {
            Chart->SetViewMode(view);
            if (view == 3)
                while (Probe.AnimationTimer()->Enabled())
                    Probe.AnimationTick();
            save(QString::number(view));
        }
        // The correction view with the gas-temperature curve in place of the
        // table.
        Probe.Option(TWykres3D::coRpmCorrection).Checked = false;
        Probe.Option(TWykres3D::coGasTempCurve).Checked = true;
        Chart->SetViewMode(5);
        ASSERT_TRUE(Settle());
        save(QStringLiteral("5curve"));
        Probe.Option(TWykres3D::coRpmCorrection).Checked = true;
        Probe.Option(TWykres3D::coGasTempCurve).Checked = false;
    }
}

} // namespace
