// The connection state against the simulated controller on the paced
// pseudo-terminal: a controller that falls silent while its live data is
// polled is no longer shown connected once the request's tries are spent.
#include "link/TMorvConnection.h"
#include "platform/vcl/TCustomPanel.h"
#include "tests/mainwindow/GuiOnPtyFixture.h"
#include "tests/support/SimController.h"

#include <QElapsedTimer>
#include <QTest>

namespace {

class ConnectionStateOnPty : public GuiOnPtyFixture {};

TEST_F(ConnectionStateOnPty, ASilentControllerIsNoLongerConnectedOnceTheLiveDataTriesAreSpent)
{
    Connect();
    const QString connected = Gui->pnlStanPolaczenia->Caption();
    ASSERT_EQ(connected, QStringLiteral("Подключён"));
    // The live-data request's schedule: the first try and 11 more, each
    // waiting 250 ms on top of the reply's transfer time, after its own
    // echo. The margin covers the request on its way when the silence
    // begins and a loaded machine's late timers, not a second wait per try.
    const int tries = 12;
    const TMorvConnection& link = *Gui->MorvConnection1;
    const qint64 schedule = tries * (250 + link.CalculateTxTimeOut(12) + link.CalculateTime(6));
    const qint64 margin = 2500;
    QElapsedTimer silence;
    Line.WithController([](SimController& Sim) { Sim.Faults().Next(SimFaultScript::TFault::Silent); });
    silence.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Gui->pnlStanPolaczenia->Caption() != connected; }, 60000));
    EXPECT_LT(silence.elapsed(), schedule + margin) << "the schedule: " << schedule << " ms";
}

} // namespace
