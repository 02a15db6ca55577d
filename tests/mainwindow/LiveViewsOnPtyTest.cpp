// The live views against the simulator tool's car on the paced
// pseudo-terminal: before the first connection, once the controller falls
// silent and once the user disconnects, no view shows a value the
// controller has not just reported: neither the side panel, the readings
// and the gauges, nor the OBD values, gas-level and calibration-options
// windows.
#include "controls/TForm1.h"
#include "controls/TKontrolkaPB.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TGasLevelWindow.h"
#include "mainwindow/TGaugeWindows.h"
#include "mainwindow/TLiveValuePanels.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TObdPage.h"
#include "mainwindow/TObdValuesWindow.h"
#include "mainwindow/TReadingSlot.h"
#include "mainwindow/TReadingsPanel.h"
#include "mainwindow/TSwitchPanelStatus.h"
#include "pages/TFrmKalibracjaStart.h"
#include "pages/TFrmWartosciOBD.h"
#include "pages/TFrmWskaznikPoziomuGazu.h"
#include "platform/vcl/GraphicsColor.h"
#include "platform/vcl/TAdvStringGrid.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TEdit.h"
#include "tests/mainwindow/EitherCarOnPtyFixture.h"
#include "tests/support/PixelCount.h"
#include "tests/support/SimController.h"

#include <QImage>
#include <QTest>

namespace {

using Vcl::Morvctrls::TKontrolkaPB;

// What a view shows in place of a value it does not have.
const QString NoValue = QStringLiteral("-");

// The texts of every value shown in the main window: the side panel's and
// the readings panel's.
QStringList ShownValues(TFrmGui& Gui)
{
    QStringList texts;
    // isHidden() is true only for a panel that was itself hidden, so a panel still counts when
    // merely its parent is not on screen. The slots below are asked with isVisible(), so a closed
    // readings panel adds nothing.
    for (const TKontrolkaPB* panel : Gui.LiveViews().Panels().Panels())
        if (!panel->isHidden())
            texts << panel->ValuePanel()->Caption().trimmed();
    const TReadingsPanel& readings = Gui.LiveViews().Readings();
    for (const TReadingSlot* slot : readings.ValueSlotList())
        if (slot->isVisible())
            texts << slot->ValuePanel()->Caption().trimmed();
    for (int cylinder = 0; cylinder < TReadingsPanel::Cylinders; ++cylinder)
        for (const bool gas : { false, true })
            if (const TReadingSlot* slot = readings.InjectionSlot(cylinder, gas); slot->isVisible())
                texts << slot->ValuePanel()->Caption().trimmed();
    return texts;
}

::testing::AssertionResult NoValueIn(const QStringList& Values)
{
    // An empty list would satisfy the count below, so it is a failure of its own: a test that
    // found no value has proved nothing.
    if (Values.isEmpty())
        return ::testing::AssertionFailure() << "no value shown at all";
    // One real value among dashes is enough to fail, and the whole list is printed, for instance
    // "-|850|-".
    if (Values.count(NoValue) != Values.size())
        return ::testing::AssertionFailure() << Values.join(QLatin1Char('|')).toStdString();
    return ::testing::AssertionSuccess();
}

// Built on the plain window fixture, with no controller and without marking the values as known,
// so the views are seen just as the program starts.
class LiveViewsAtStart : public GuiFixture {
protected:
    ScriptedDialogs Unscripted;
};

TEST_F(LiveViewsAtStart, NoValueShowsBeforeTheFirstConnection)
{
    Gui->resize(1024, 700);
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    // Opens the readings panel; while it is closed its slots are not visible and ShownValues would
    // pass over them.
    QTest::mouseClick(Gui->LiveViews().Readings().Strip(), Qt::LeftButton);
    ASSERT_TRUE(Gui->LiveViews().Readings().Shown());
    EXPECT_EQ(Gui->pnlStanPolaczenia->Caption(), Gui->LanguageModule()->GetConnectionStateText(1));
    EXPECT_TRUE(NoValueIn(ShownValues(*Gui)));
    MenuClicks::Click(Gui->SwitchPanelViews().menuRejestrOstatniegoTankowania);
    // Fetched only after the menu click that opens it.
    TFrmWskaznikPoziomuGazu& gasLevel = *Gui->SwitchPanelViews().GasLevel().Window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gasLevel));
    EXPECT_EQ(gasLevel.pnlPoziomGazu->Caption(), NoValue);
}

// Both tests take the same path: OpenEveryView proves that each view holds a real value, the
// connection is then lost in one of two ways, and ExpectNoValueAnywhere checks the same views
// again. Without the first step, a view that never worked would pass the last.
class LiveViewsOnPty : public EitherCarOnPtyFixture {
protected:
    void SetUp() override
    {
        // The application makes the OBD values window beside the main one.
        FrmWartosciOBD = &ObdValues;
        // The global pointer is set before this call, so the main window can find the OBD values
        // window from its creation on.
        CarOnPtyFixture::SetUp();
    }
    void TearDown() override
    {
        // The main window goes first, while the pointer still leads to a living window. It is
        // cleared afterwards because ObdValues dies with the fixture.
        CarOnPtyFixture::TearDown();
        FrmWartosciOBD = nullptr;
    }
    TReadingsPanel& Readings() { return Gui->LiveViews().Readings(); }
    TFrmWskaznikPoziomuGazu& GasLevel() { return *Gui->SwitchPanelViews().GasLevel().Window(); }
    QString ObdConnection(int Key) { return Gui->LanguageModule()->GetTextOrMark("3", QString::number(Key)); }
    // The pixels of a panel painted in Colour.
    static int PixelsOf(QWidget* Panel, TColor Colour)
    {
        return PixelsIn(Panel->grab().toImage(), GraphicsColor::ToQColor(Colour).rgb());
    }
    QStringList ObdValueTexts() const
    {
        QStringList texts;
        // Row 0 is the heading; column 2 holds the values.
        for (int row = 1; row < ObdValues.sgridObdPidy->RowCount(); ++row)
            texts << ObdValues.sgridObdPidy->Cells(2, row);
        return texts;
    }
    // Every view of a live value opened as a user opens it, each showing the
    // idling engine on petrol with the ignition on, its OBD read by the
    // module.
    void OpenEveryView()
    {
        MenuClicks::Click(Gui->SwitchPanelViews().menuRejestrOstatniegoTankowania);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&GasLevel()));
        // The OBD connection comes up after the main one, so it is waited for before its values
        // window is opened.
        ASSERT_TRUE(WaitFor([&] { return Gui->Controller()->Obd().IsConnected(); }));
        MenuClicks::Click(Gui->ObdPage().ValuesWindow().menuBiezaceWartosciOBD);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ObdValues));
        QTest::mouseClick(Readings().Strip(), Qt::LeftButton);
        ASSERT_TRUE(Readings().Shown());
        TReadingSlot* speed = Readings().ValueSlotList().front();
        // A click on a slot's name opens the gauge of the value in that slot, so the first slot
        // has to hold value 1 for Find(1) to succeed below.
        ASSERT_EQ(TReadingsPanel::SlotValueId(speed->NamePanel(), 1), 1);
        QTest::mouseClick(speed->NamePanel(), Qt::LeftButton, {}, speed->NamePanel()->rect().center());
        Dial = static_cast<TForm1*>(Gui->LiveViews().Gauges().Find(1));
        ASSERT_NE(Dial, nullptr);
        TObdPage& obd = Gui->ObdPage();
        // The views fill from different answers at different times, so one wait covers them all.
        // The list is checked for being empty as well as for blanks and dashes, because an empty
        // list contains neither. The dial counts in thousands, so 0.5 means 500.
        ASSERT_TRUE(WaitFor([&] {
            const QStringList obdValues = ObdValueTexts();
            return Dial->GetGaugeValue() > 0.5 && obd.pnlObdStanPolaczenia->Caption() == ObdConnection(3)
                && !obdValues.isEmpty() && !obdValues.contains(QString()) && !obdValues.contains(NoValue)
                && GasLevel().pnlPoziomGazu->Caption().endsWith(QStringLiteral(" V"));
        })) << ObdValueTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(Gui->pnlTrybPracy->Caption().isEmpty());
        // Makes sure the lime colour can be found while the ignition is on; otherwise its absence
        // later would mean nothing.
        EXPECT_GT(PixelsOf(Gui->pnlStanStacyjki, clLime), 0);
        EXPECT_NE(Gui->LiveViews().Panels().Find(1)->ValuePanel()->Caption().trimmed(), NoValue);
        EXPECT_NE(speed->ValuePanel()->Caption(), NoValue);
        EXPECT_GT(Gui->SwitchPanelViews().Status().Height(), 0);
        // The calibration's options, opened from the calibration page.
        Use(Gui->btnStartKalibracja);
        TFrmKalibracjaStart& calibration = *Gui->FrmKalibracjaStart;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&calibration));
        // A dash converts to 0, so this waits until a real number has arrived.
        ASSERT_TRUE(WaitFor([&] { return calibration.edtObroty->Text().toDouble() > 0; }))
            << calibration.edtObroty->Text().toStdString();
    }
    // At once, as the window started: no view waits for a frame to clear.
    void ExpectNoValueAnywhere()
    {
        // Nothing from here on waits. The callers have already seen the connection state change,
        // and by then each view must have been cleared.
        EXPECT_TRUE(Gui->pnlTrybPracy->Caption().isEmpty()) << Gui->pnlTrybPracy->Caption().toStdString();
        EXPECT_TRUE(Gui->pnlStanStacyjki->Caption().isEmpty()) << Gui->pnlStanStacyjki->Caption().toStdString();
        EXPECT_EQ(PixelsOf(Gui->pnlStanStacyjki, clLime), 0) << "the ignition is no longer shown on";
        EXPECT_TRUE(NoValueIn(ShownValues(*Gui)));
        // A dial has no dash to show, so its needle goes back to zero.
        EXPECT_EQ(Dial->GetGaugeValue(), 0.0);
        TObdPage& obd = Gui->ObdPage();
        EXPECT_EQ(obd.pnlObdStanPolaczenia->Caption(), ObdConnection(1));
        EXPECT_EQ(obd.pnlObdECU->Caption(), NoValue);
        EXPECT_EQ(obd.pnlProtokolOBD->Caption(), NoValue);
        EXPECT_TRUE(NoValueIn(ObdValueTexts())) << "the OBD values window";
        EXPECT_EQ(GasLevel().pnlPoziomGazu->Caption(), NoValue);
        // The status panel is folded away altogether; OpenEveryView saw it with a height above 0.
        EXPECT_EQ(Gui->SwitchPanelViews().Status().Height(), 0);
        EXPECT_EQ(Gui->FrmKalibracjaStart->edtObroty->Text(), NoValue) << "the calibration's options";
    }

    TFrmWartosciOBD ObdValues{ nullptr };
    // Found by OpenEveryView and not owned here; it is null until that has run.
    TForm1* Dial = nullptr;
};

TEST_P(LiveViewsOnPty, ASilentControllerLeavesEveryLiveViewWithoutAValue)
{
    OpenEveryView();
    // A failed ASSERT inside a helper only leaves the helper. Without this check the test would
    // run on and could use a Dial that is still null.
    ASSERT_FALSE(HasFatalFailure());
    // Kept before the fault is set, so that the wait below has something to compare with.
    const QString connected = Gui->pnlStanPolaczenia->Caption();
    Line.WithController([](SimController& Sim) { Sim.Faults().Next(SimFaultScript::TFault::Silent); });
    // Waits for any change and then compares, so the first state to appear after the silence has
    // to be state 6, with no other shown in between.
    ASSERT_TRUE(WaitFor([&] { return Gui->pnlStanPolaczenia->Caption() != connected; }));
    EXPECT_EQ(Gui->pnlStanPolaczenia->Caption(), Gui->LanguageModule()->GetConnectionStateText(6));
    ExpectNoValueAnywhere();
}

TEST_P(LiveViewsOnPty, TheUsersDisconnectLeavesEveryLiveViewWithoutAValue)
{
    OpenEveryView();
    ASSERT_FALSE(HasFatalFailure());
    // The same menu item connects and disconnects. Its caption confirms that this click will
    // disconnect.
    ASSERT_EQ(Gui->menuPolaczRozlacz->Caption(), QStringLiteral("Рассоединить"));
    MenuClicks::Click(Gui->menuPolaczRozlacz);
    const QString notConnected = Gui->LanguageModule()->GetConnectionStateText(1);
    // The disconnection is not finished when the click returns, so the state text is polled for
    // before the views are judged.
    ASSERT_TRUE(WaitFor([&] { return Gui->pnlStanPolaczenia->Caption() == notConnected; }));
    ExpectNoValueAnywhere();
}

// Runs each of the two tests once for every car that EitherCar() supplies, with CarName making the
// test names.
INSTANTIATE_TEST_SUITE_P(Cars, LiveViewsOnPty, EitherCar(), CarName);

} // namespace
