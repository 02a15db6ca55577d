// The collapsed side panel against the simulated controller on the paced
// pseudo-terminal: a connection made meanwhile leaves its strip to its
// button, and the panel shown again holds the connection's status.
#include "mainwindow/TSidePanel.h"
#include "platform/vcl/TCustomPanel.h"
#include "tests/mainwindow/GuiOnPtyFixture.h"

#include <QTest>

namespace {

class SidePanelOnPty : public GuiOnPtyFixture {};

TEST_F(SidePanelOnPty, AConnectionWhileThePanelIsCollapsedShowsNothingInItsStrip)
{
    Gui->resize(1024, 700);
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    QTest::mouseClick(Gui->pnlPokazUkryjPanelBoczny, Qt::LeftButton);
    ASSERT_TRUE(Gui->SidePanel().Hidden());

    Connect();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitFor([&] { return !Gui->pnlTrybPracy->Caption().isEmpty(); })) << "the engine's state came";
    for (const TPanel* status : { Gui->pnlStanStacyjki, Gui->pnlTrybPracy })
        EXPECT_FALSE(status->isVisible()) << status->objectName().toStdString() << " in the collapsed strip";

    QTest::mouseClick(Gui->pnlPokazUkryjPanelBoczny, Qt::LeftButton);
    for (const TPanel* status : { Gui->pnlStanStacyjki, Gui->pnlTrybPracy })
        EXPECT_TRUE(status->isVisible()) << status->objectName().toStdString() << " with the panel shown";
}

} // namespace
