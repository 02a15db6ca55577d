// The side panel's status panels, the modes and the message line.
#include "foundation/LanguageKeys.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TPageViews.h"
#include "mainwindow/TTileMenu.h"
#include "mainwindow/TWizardNavigator.h"
#include "pages/TFrmPGKomunikaty.h"
#include "platform/vcl/TAdvStringGrid.h"
#include "platform/vcl/TCircularProgress.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TCustomGridPanel.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TProgressBar.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/mainwindow/GuiFixture.h"
#include "tests/support/PaintCounter.h"
#include "tests/support/TestPackets.h"

#include <QTableWidget>

namespace {

using StatusPanels = GuiFixture;

// Walks ShowWorkState through states with and without the secondary flag. The flag gives states 1
// and 2 the same text and turns state 3 into Mix; state 7 looks like state 0. Colours are TColor
// values with red in the lowest byte, so 0x79F2 is red F2, green 79 and blue 00, an orange.
TEST_F(StatusPanels, WorkStatesShowTheirTextsAndColours)
{
    struct Case {
        int state;
        bool secondary;
        QString text;
        TColor colour;
        TColor fontColour;
    };
    // The order matters for the font: the waiting case turns it white and the next one expects 0
    // again, so a font colour left over from the state before would fail.
    const Case cases[] = {
        { 0, false, "Бензин", 0x79F2, 0 },
        { 1, false, "Ожидание", 0x800080, 0xFFFFFF },
        { 1, true, "Впрыск вторичный топлива", 0x79F2, 0 },
        { 2, false, "Переключение", 0xFF00FF, 0 },
        { 2, true, "Впрыск вторичный топлива", 0x79F2, 0 },
        { 3, false, "Газ", 0xFFFF00, 0 },
        { 3, true, "Mix", 0x83D1FC, 0 },
        { 7, false, "Бензин", 0x79F2, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Starts each case from tag 0, so the tag left by the case before has no part in the
        // result.
        Gui->pnlTrybPracy->SetTag(0);
        Gui->ShowWorkState(c.state, c.secondary);
        EXPECT_EQ(Gui->pnlTrybPracy->Caption(), c.text);
        EXPECT_EQ(Gui->pnlTrybPracy->Color(), c.colour);
        EXPECT_EQ(Gui->pnlTrybPracy->Font()->Color(), c.fontColour);
    }
}

TEST_F(StatusPanels, TheSameWorkStateTwiceRepaintsNothing)
{
    // A hidden widget gets no paint events, so the panel has to be on the screen before they are
    // counted.
    Reveal(Gui->pnlTrybPracy);
    PaintCounter paints(Gui->pnlTrybPracy);
    // Waiting, white on purple: its font colour is set twice on the way.
    Gui->ShowWorkState(1, false);
    // The first paint has to be over before the count is cleared; otherwise it could arrive later
    // and be charged to the second call.
    ASSERT_TRUE(QTest::qWaitFor([&] { return paints.Count > 0; }));
    paints.Count = 0;
    Gui->ShowWorkState(1, false);
    // Whatever the call asked to be painted is painted before this returns.
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.Count, 0);
    EXPECT_EQ(Gui->pnlTrybPracy->Caption(), QStringLiteral("Ожидание"));
    // A changed state must paint again, which also shows that the zero above did not come from a
    // counter that had stopped counting.
    Gui->ShowWorkState(1, true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return paints.Count > 0; }));
    EXPECT_EQ(Gui->pnlTrybPracy->Caption(), QStringLiteral("Впрыск вторичный топлива"));
}

TEST_F(StatusPanels, ConnectingShowsItsStageAndProgress)
{
    // The test touches just the model, and the window follows it. Stage 4 of 10 gives the text
    // 4\10 and puts ProgressBar1 at 40, while pbLaczenie stands at 5.
    Model().SetConnectStage(4);
    Model().SetLinkResult(2, true);
    EXPECT_EQ(Gui->pnlStanPolaczenia->Caption(), QStringLiteral("Подключение (4\\10)"));
    EXPECT_EQ(Gui->pnlStanPolaczenia->Color(), 0xC0C0C0);
    EXPECT_EQ(Gui->ProgressBar1->Style(), pbstNormal);
    EXPECT_EQ(Gui->ProgressBar1->Position(), 40);
    EXPECT_EQ(Gui->pbLaczenie->Position(), 5);
    EXPECT_FALSE(Gui->pbLaczenie->Enabled());
}

TEST_F(StatusPanels, ConnectionStatesHaveTheirColours)
{
    // Indexed by state - 1, for states 1 to 6. These are TColor values too, so the first one is
    // red.
    const TColor colours[] = { 0x0000FF, 0xC0C0C0, 0xAAEEAA, 0xFF00FF, 0xFDDCBD, 0xF3D8D9 };
    for (int state = 1; state <= 6; ++state) {
        Model().SetLinkResult(state, true);
        EXPECT_EQ(Gui->pnlStanPolaczenia->Color(), colours[state - 1]) << state;
    }
}

TEST_F(StatusPanels, OperatingTimesShowEachFuelsShare)
{
    // With both counters at zero there is no total to divide by; petrol is then shown with 100%
    // and gas with 0%.
    Gui->ShowOperatingTimes();
    EXPECT_EQ(Gui->edtInfoCzasPracyBenzyna->Text(), QStringLiteral("   0:00:00    100%"));
    EXPECT_EQ(Gui->edtInfoCzasPracyGaz->Text(), QStringLiteral("   0:00:00      0%"));

    // A counter holds its hours in two bytes, high byte first, and its seconds in the fourth. The
    // first becomes 0 * 256 + 1 = 1 hour, the second 1 * 256 + 3 = 259 hours and 5 seconds.
    // Petrol's share, 1 of about 260 hours, is 0.4% and shown as 0%; gas's 99.6% is shown as 100%.
    Model().ActiveBlock[TIdentyfikacjaSterownika::FirstCounter + 1] = 1;
    Model().ActiveBlock[TIdentyfikacjaSterownika::SecondCounter] = 1;
    Model().ActiveBlock[TIdentyfikacjaSterownika::SecondCounter + 1] = 3;
    Model().ActiveBlock[TIdentyfikacjaSterownika::SecondCounter + 3] = 5;
    Gui->ShowOperatingTimes();
    EXPECT_EQ(Gui->edtInfoCzasPracyBenzyna->Text(), QStringLiteral("   1:00:00      0%"));
    EXPECT_EQ(Gui->edtInfoCzasPracyGaz->Text(), QStringLiteral(" 259:00:05    100%"));
}

TEST_F(StatusPanels, TheHistoryShowsTheNewestMessageFirst)
{
    // The duration is in milliseconds: 2500 appears as 2.5 s in the history.
    Gui->ScopeDuration = [] { return 2500.0; };
    Gui->ShowInfoText(QStringLiteral("first"));
    Now = Now.addSecs(60);
    Gui->ShowInfoMessage(LanguageKeys::PackTag(10, 34, 3));
    Gui->ClearInfoMessage();

    // Cells takes the column first, then the row. Row 0 is not a message, so two messages make
    // three rows, and the newest, number 2, stands in row 1.
    const TAdvStringGrid& grid = *Gui->MessageHistoryWindow()->sgridHistoriaKomunikatow;
    ASSERT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Cells(0, 1), QStringLiteral("2"));
    EXPECT_EQ(grid.Cells(2, 1), QStringLiteral("Идёт соединение с контроллером. Подождите пожалуйста ..."));
    EXPECT_EQ(grid.Cells(0, 2), QStringLiteral("1"));
    EXPECT_EQ(grid.Cells(2, 2), QStringLiteral("first"));
    EXPECT_EQ(grid.Cells(3, 2), QStringLiteral("2.5 s"));
    EXPECT_TRUE(Gui->edtpnlDolnyInfo->Text().isEmpty());
    EXPECT_EQ(Gui->MessageHistory().size(), 2u) << "clearing the line adds nothing";

    // The times go but the rows stay, each with a dash in place of its time.
    Gui->ClearMessageScopeTimes();
    EXPECT_EQ(grid.Cells(3, 1), QStringLiteral("-"));
    EXPECT_EQ(grid.Cells(3, 2), QStringLiteral("-"));
}

TEST_F(StatusPanels, ANewMessageAddsItsRowOnTopAndLeavesTheOthers)
{
    Gui->ShowInfoText(QStringLiteral("first"));
    Gui->ShowInfoText(QStringLiteral("second"));
    const TAdvStringGrid& grid = *Gui->MessageHistoryWindow()->sgridHistoriaKomunikatow;
    // Table()->item takes the row first and leaves out the grid's row 0, so item(0, 2) is the cell
    // that Cells calls (2, 1). Its address is kept because a row written anew would hold its text
    // in a different item.
    const QTableWidgetItem* second = grid.Table()->item(0, 2);
    Gui->ShowInfoText(QStringLiteral("third"));
    ASSERT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.Table()->item(1, 2), second) << "moved down, not written again";
    const char* rows[][2] = { { "3", "third" }, { "2", "second" }, { "1", "first" } };
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(grid.Cells(0, row).toStdString(), rows[row - 1][0]);
        EXPECT_EQ(grid.Cells(2, row).toStdString(), rows[row - 1][1]);
    }
}

TEST_F(StatusPanels, TheMessageLineKeepsItsTagSoItFollowsTheLanguage)
{
    Gui->ShowInfoMessage(LanguageKeys::PackTag(11, 8, 3));
    EXPECT_EQ(Gui->edtpnlDolnyInfo->Tag(), LanguageKeys::PackTag(11, 8, 3));
    EXPECT_EQ(Gui->edtpnlDolnyInfo->Text(),
        QStringLiteral("Процесс замены программного обеспечения закончился успешно"));
    // No text exists under these numbers, so the line shows a mark made from 11 and 999 and does
    // not keep the earlier message.
    Gui->ShowInfoMessage(LanguageKeys::PackTag(11, 999, 3));
    EXPECT_EQ(Gui->edtpnlDolnyInfo->Text(), TModulJezyka::MissingTextMark("11", "999"));
}

TEST_F(StatusPanels, TheServiceIntervalIsOffAtSpeedZero)
{
    Gui->cbxInfoCzasDoPrzegladu->SetItemIndex(4); // 10000 km
    // The distance divided by the speed is stored: 10000 / 50 = 200. It goes into settings 121 and
    // 122, low byte first, so 200 fits in 121 and leaves 122 at 0. Setting 120 is the switch.
    Gui->SetServiceInterval(50);
    EXPECT_EQ(Model().Settings[120], 1);
    EXPECT_EQ(Model().Settings[121] | Model().Settings[122] << 8, 200);
    // Zero cannot be a divisor; it switches the interval off and clears both bytes, so the 200
    // from before does not stay behind.
    Gui->SetServiceInterval(0);
    EXPECT_EQ(Model().Settings[120], 0);
    EXPECT_EQ(Model().Settings[121] | Model().Settings[122] << 8, 0);
}

TEST_F(StatusPanels, ConnectingModeHidesThePagesAndFirmwareModeShowsItsPage)
{
    Gui->SetConnectingMode(true);
    // isVisibleTo asks whether the widget would show if the main window were shown, so the check
    // does not need the window on the screen.
    EXPECT_FALSE(Gui->PageControlMain->isVisibleTo(Gui.get()));
    EXPECT_TRUE(Gui->ProgressBar1->isVisibleTo(Gui.get()));
    // A third of the width, compared with a tolerance because 100 / 3 has no exact binary value.
    EXPECT_NEAR(Gui->ProgressColumnPercent(), 33.333333333333336, 1e-12);
    EXPECT_FALSE(Gui->menuSterownik->Enabled());
    EXPECT_EQ(Gui->edtpnlDolnyInfo->Tag(), LanguageKeys::PackTag(10, 34, 3));

    Gui->SetConnectingMode(false);
    EXPECT_TRUE(Gui->PageControlMain->isVisibleTo(Gui.get()));
    EXPECT_EQ(Gui->ProgressBar1->Style(), pbstMarquee);
    EXPECT_EQ(Gui->ProgressColumnPercent(), 0);
    EXPECT_TRUE(Gui->edtpnlDolnyInfo->Text().isEmpty());

    // A boot loader's session reaches its firmware page and no other.
    Gui->SetFirmwareMode(true);
    EXPECT_FALSE(Gui->PageControlMain->isVisibleTo(Gui.get()));
    // The page moves out of the page control into pnlGlowny, which lets it show while
    // PageControlMain is hidden. Leaving the mode has to put it back as a tab, or it would be
    // missing from the pages.
    EXPECT_EQ(Gui->tbsFirmware->Parent(), Gui->pnlGlowny);
    EXPECT_TRUE(Gui->tbsFirmware->isVisibleTo(Gui.get()));
    EXPECT_TRUE(Gui->IsPageActive(Gui->tbsFirmware));
    Gui->SetFirmwareMode(false);
    EXPECT_TRUE(Gui->PageControlMain->isVisibleTo(Gui.get()));
    EXPECT_EQ(Gui->tbsFirmware->Parent(), Gui->PageControlMain);
    EXPECT_TRUE(Gui->tbsFirmware->TabVisible());
}

TEST_F(StatusPanels, ConnectingStartsTheWizardOverAndSearchingGoesBackToTheTileMenu)
{
    // A later page is opened first, so that the return to the first page on link state 2 can be
    // seen.
    Gui->ShowWizardPage(4, 0);
    Model().SetConnectStage(1);
    Model().SetLinkResult(2, true);
    EXPECT_EQ(Gui->Wizard().Page(), TWizardNavigator::FirstPage);
    // Connecting mode hides PageControlMain, so it has to be off before the pages are used below.
    Gui->SetConnectingMode(false);

    MenuClicks::Click(Gui->menuFullScreenView);
    ASSERT_TRUE(Gui->ActivatePage(Gui->tbsBledy));
    // The full-screen view holds the opened page in TabFull. Unless it has moved there, finding it
    // in PageControlMain after link state 6 would prove nothing.
    ASSERT_EQ(Gui->tbsBledy->Parent(), Gui->PageViews().TabFull());
    Model().SetLinkResult(6, true);
    EXPECT_TRUE(Gui->PageViews().Tiles().Grid()->isVisibleTo(Gui.get()));
    EXPECT_EQ(Gui->tbsBledy->Parent(), Gui->PageControlMain);
}

TEST_F(StatusPanels, AStandaloneObdModuleGetsTheObdPageAndNoControllerPages)
{
    const QByteArray reply = TestPackets::Make1(1, 0, 6, 0xFE);
    Model().ProcessObdReply(reinterpret_cast<const std::uint8_t*>(reply.constData()),
        static_cast<std::uint32_t>(reply.size()));
    // The packet went straight into the model without a connection; this makes sure that the OBD
    // part took it before the tabs are judged.
    ASSERT_EQ(Model().Obd().AvailableModes() & 2, 2);
    Gui->ApplyTabVisibility(true);
    EXPECT_TRUE(Gui->tbsOBD->TabVisible());
    for (TTabSheet* page : { Gui->tbsWizard, Gui->tbsKalibracja, Gui->tbsMapa, Gui->tbsFirmware })
        EXPECT_FALSE(page->TabVisible()) << page->Name().toStdString();
    EXPECT_FALSE(Gui->pnlTrybPracy->isVisibleTo(Gui.get()));
    EXPECT_FALSE(Gui->menuSterownik->Visible());
}

} // namespace
