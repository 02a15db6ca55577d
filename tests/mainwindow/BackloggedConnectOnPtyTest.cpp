// A controller that stops for a while and then answers its whole backlog at
// once, on the paced pseudo-terminal with the digital-panel car: the old
// connection's answers, the panel's among them, come in the middle of the
// new connect, and the program connects all the same.
#include "controller/TSterownik.h"
#include "mainwindow/TGasLevelWindow.h"
#include "pages/TFrmWskaznikPoziomuGazu.h"
#include "platform/vcl/TTabSet.h"
#include "tests/mainwindow/CarOnPtyFixture.h"

#include <QTabBar>
#include <QTest>

namespace {

// Each row is a program of its own, so the rounds run side by side.
class BackloggedConnectOnPty : public CarOnPtyFixture, public ::testing::WithParamInterface<int> {
protected:
    bool DigitalPanel() const override { return true; }
};

TEST_P(BackloggedConnectOnPty, TheBacklogOfAStoppedControllerNeverHoldsUpTheNextConnect)
{
    // The gas-level window's settings keep the panel busy while they show.
    TFrmWskaznikPoziomuGazu& window = *Gui->SwitchPanelViews().GasLevel().Window();
    MenuClicks::Click(Gui->SwitchPanelViews().menuRejestrOstatniegoTankowania);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTabBar* tabs = window.TabSet1->Bar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    ASSERT_TRUE(Gui->SwitchPanelViews().GasLevel().SettingsShown());
    constexpr int Rounds = 2;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(round);
        Line.Stop();
        // The program gives the silent controller up and searches, its
        // requests piling up unread.
        ASSERT_TRUE(WaitFor([&] { return Model().LinkResult() != 3; }));
        const int searching = Line.Backlog();
        ASSERT_TRUE(WaitFor([&] { return Line.Backlog() > searching + 200; }));
        Line.Resume();
        ASSERT_TRUE(LiveDataFlow());
        EXPECT_TRUE(Model().Identified());
    }
}

INSTANTIATE_TEST_SUITE_P(Repeated, BackloggedConnectOnPty, ::testing::Range(0, 5));

} // namespace
