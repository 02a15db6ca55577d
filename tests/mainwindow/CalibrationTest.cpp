// The calibration as the main window shows it: the options window, the
// running state, the calibration's messages and the stop.
#include "controller/TSterownik.h"
#include "controls/TMyButton.h"
#include "controls/TWykres3D.h"
#include "mainwindow/TErrorsPage.h"
#include "mainwindow/TMapChart.h"
#include "mainwindow/TPageViews.h"
#include "mainwindow/TWizardView.h"
#include "pages/TFrmKalibracjaPomijanie.h"
#include "pages/TFrmKalibracjaStart.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TAdvStringGrid.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TMemo.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TProgressBar.h"
#include "platform/vcl/TTabSheet.h"
#include "platform/vcl/TTimer.h"
#include "tests/mainwindow/GuiFixture.h"
#include "tests/mainwindow/GuiOnSimFixture.h"
#include "tests/mainwindow/Wykres3DProbe.h"
#include "tests/support/ScriptedDialogs.h"

#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace {

// Drives the calibration in the main window from start to end and checks what the widgets show
// after each step. One fixture plays the controller by hand: a test fills the fields of
// Model().Calibration or Settings and then raises an event, and the window takes its stage,
// message or next page from those fields. The other fixture runs against a simulated controller,
// so its state arrives with a delay and has to be waited for. Modal questions are answered by a
// ScriptedDialogs object, which must exist before the click that asks. Cases in a loop share one
// window, so what a case leaves behind reaches the next one.
const QString StopQuestion = QStringLiteral("Вы уверены, что хотите прервать калибровку ?");

class Calibration : public GuiFixture {
protected:
    TFrmKalibracjaPomijanie& Messages() { return *Gui->FrmKalibracjaPomijanie; }
    TFrmKalibracjaStart& Options() { return *Gui->FrmKalibracjaStart; }
    // A running calibration has two halves, the model's flag and the window's state, and both are
    // set here because no start command is sent. SetCalibrationRunning(false, ...) is enough to
    // undo it, since it clears the model's flag too. Running also brings the calibration page to
    // the front, so a test that wants another page must switch after this call.
    void Run()
    {
        Model().Calibration.Calibrating = true;
        Gui->SetCalibrationRunning(true, false);
    }
    // The event carries only its code, so the reason has to be in the model before it is raised. A
    // reason of -1 withdraws the question and closes the message window.
    void Ask(int Reason)
    {
        Model().Calibration.ConditionCode = Reason;
        Raise(ceCalibrationQuestion);
    }
    // Answers what a test does not script itself.
    ScriptedDialogs Unscripted;
};

TEST_F(Calibration, MessageKindsColourTheWindowAndChooseItsButtons)
{
    // TColor keeps blue in the high byte and red in the low one: 5197823 is 0x4F4FFF, a red of
    // 255, 79, 79; 0x91FFFF is a light yellow; 46939 is 0x00B75B, a green of 91, 183, 0.
    const struct {
        int kind;
        TColor colour;
        bool question;
    } cases[] = { { 0, 5197823, false }, { 1, 0x91FFFF, true }, { 2, 46939, false } };
    for (const auto& c : cases) {
        Messages().SetMessageKind(c.kind);
        EXPECT_EQ(Messages().Color(), c.colour) << c.kind;
        EXPECT_EQ(Messages().rchedtKomunikat->Color(), c.colour) << c.kind;
        EXPECT_EQ(Messages().pnlPrzyciski->Color(), c.colour) << c.kind;
        EXPECT_EQ(Messages().btnKontynuuj->Visible(), c.question) << c.kind;
        EXPECT_EQ(Messages().btnPrzerwijKalibracje->Visible(), c.question) << c.kind;
        // Only a question needs a decision, so the close button is the exact opposite of the other
        // two and the three are never shown together.
        EXPECT_EQ(Messages().btnZamknijOkno->Visible(), !c.question) << c.kind;
        EXPECT_EQ(Messages().MessageKind, c.kind);
    }
}

TEST_F(Calibration, StartedOffLineFromTheMapChartAsksNothingAndOpensTheOptionsOnItsPage)
{
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    ASSERT_TRUE(Gui->ActivatePage(Gui->tbsMapa));
    TWykres3D* chart = Gui->MapChart().Chart();
    // repaint draws at once, where update would only queue the drawing, so the chart is painted
    // before the probe is asked for the centre of its button.
    chart->repaint();
    ScriptedDialogs dialogs;
    QTest::mouseClick(chart, Qt::LeftButton, {}, TWykres3DProbe::Centre(*chart, TWykres3D::coCalibrate));
    EXPECT_TRUE(dialogs.Messages().empty()) << "without a controller on line the errors are not asked about";
    EXPECT_TRUE(Options().isVisible());
    EXPECT_EQ(Gui->PageControlMain->ActivePage(), Gui->tbsKalibracja);
    EXPECT_EQ(Options().Memo1->Text(),
        QStringLiteral("Оставить автомобиль на холостых оборотах. Выключить все приёмники (фары, кондиционер, надув)"));
    EXPECT_FALSE(Gui->WizardCalibration());
}

// The calibration started against the simulated controller, which keeps an
// active error.
class CalibrationOnSim : public GuiOnSimFixture {
protected:
    // The reply is set in the constructor, which runs before SetUp and the test body. Its length
    // is given explicitly because the bytes begin with zeros: without it QByteArray would stop at
    // the first one and be empty.
    CalibrationOnSim()
    {
        // Code 1 active, nothing counted.
        Sim.Memory().ErrorReply = QByteArray("\0\0\1\2\0", 5);
    }
    // How many of a command the controller received.
    int Received(std::uint8_t Message) { return Sim.Memory().CommandsOf(Message); }
    // Whether the errors page lists a current error.
    bool CurrentErrorListed() { return !Gui->ErrorsPage().advsgridBledyBiezace->Cells(2, 1).isEmpty(); }
    // Command codes as the simulated controller counts them, to be passed to Received.
    static constexpr std::uint8_t EraseErrors = 9;
    static constexpr std::uint8_t BeeperTest = 17;
};

// The order of the cases matters: Cancel and No leave the error in the controller, so the
// following case still has something to be asked about.
TEST_F(CalibrationOnSim, StartWithErrorsAsksToEraseThemFirst)
{
    struct Case {
        const char* name;
        int answer;
        bool shown;
        bool erased; // an erase command received by the end of the case
    };
    // Yes last: what it erases would leave nothing to ask about.
    const Case cases[] = {
        { "Cancel", IDCANCEL, false, false },
        { "No", IDNO, true, false },
        { "Yes", IDYES, true, true },
    };
    // The errors reach the window over the link some time after the start. A click before that
    // would find no errors and ask nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Gui->ErrorCount() > 0; }, 60000));
    // Received counts over the whole test and not per case, so the expected number of beeper tests
    // grows along with it: at least 1, 2 and then 3.
    int beeps = 0;
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        dialogs.Answer(c.answer);
        // Started from the map chart's button, away from the calibration page.
        ASSERT_TRUE(Gui->ActivatePage(Gui->tbsMapa));
        TWykres3D* chart = Gui->MapChart().Chart();
        chart->repaint();
        QTest::mouseClick(chart, Qt::LeftButton, {}, TWykres3DProbe::Centre(*chart, TWykres3D::coCalibrate));
        ASSERT_EQ(dialogs.Messages().size(), 1u) << c.name;
        EXPECT_EQ(dialogs.Messages()[0].text,
            QStringLiteral("Перед началом калибровки необходимо удалить все ошибки и сообщения. Хотите ли Вы это "
                           "сделать сейчас ?"))
            << c.name;
        EXPECT_EQ(dialogs.Messages()[0].flags, unsigned(MB_YESNOCANCEL | MB_ICONWARNING)) << c.name;
        EXPECT_EQ(Gui->FrmKalibracjaStart->isVisible(), c.shown) << c.name;
        EXPECT_EQ(Gui->PageControlMain->ActivePage() == Gui->tbsKalibracja, c.shown) << c.name;
        Gui->FrmKalibracjaStart->Close();
        // Commands leave in order: once a beeper test clicked after the
        // start has arrived, an erase the start sent is there too. The link
        // may send a command again when its answer comes late, so arrivals
        // are counted as at least so many, and an erase is waited for.
        MenuClicks::Click(Gui->menuTestBeepera);
        ++beeps;
        ASSERT_TRUE(QTest::qWaitFor([&] { return Received(BeeperTest) >= beeps; }, 60000)) << c.name;
        if (c.erased)
            EXPECT_TRUE(QTest::qWaitFor([&] { return Received(EraseErrors) > 0; }, 60000)) << c.name;
        else
            EXPECT_EQ(Received(EraseErrors), 0) << c.name;
        // The errors page lists what the controller keeps: nothing once
        // erased.
        EXPECT_TRUE(QTest::qWaitFor([&] { return CurrentErrorListed() != c.erased; }, 60000)) << c.name;
        EXPECT_EQ(Gui->ErrorCount() == 0, c.erased) << c.name;
    }
}

TEST_F(Calibration, OptionsWindowCancelClosesItWithoutStartingAndIdleBoxIsLocked)
{
    Reveal(Gui->btnStartKalibracja);
    QTest::mouseClick(Gui->btnStartKalibracja->Button(), Qt::LeftButton);
    ASSERT_TRUE(Options().isVisible());
    // The idle stage is ticked and locked, so the user sees that it belongs to the calibration but
    // cannot leave it out.
    EXPECT_TRUE(Options().chbxKalibracjaWolneObroty->Checked());
    EXPECT_FALSE(Options().chbxKalibracjaWolneObroty->Enabled());
    // This is the options window's own button, not the main window's one of the same name. Nothing
    // runs yet, so it only closes the window and no question is asked.
    QTest::mouseClick(Options().btnStopKalibracja->Button(), Qt::LeftButton);
    EXPECT_FALSE(Options().isVisible());
    EXPECT_FALSE(Gui->CalibrationRunning());
    EXPECT_FALSE(Model().Calibration.Calibrating);
}

TEST_F(Calibration, WithoutPressureControlFollowsOnlyChangesOfTheEngineType)
{
    TCheckBox& box = *Options().chbxBezKontroliCisnienia;
    struct Step {
        int mode;
        bool userTicks;
        bool checked;
        bool enabled;
    };
    // The steps build on each other through the one box. Ticked by the user under type 0, it stays
    // ticked under 1; type 2 keeps it ticked and locks it, also when applied twice; going from 2
    // to 3 unlocks it and clears the tick, even though the user had set it before.
    const Step steps[] = {
        { 0, false, false, true },
        { 0, true, true, true },  // the user ticks it; a refresh of the same type keeps it
        { 1, false, true, true }, // another type that is not 2 keeps it too
        { 2, false, true, false },
        { 2, false, true, false },
        { 3, false, false, true },
    };
    Reveal(&box);
    for (const Step& s : steps) {
        // The tick comes before the mode is applied, so the step shows whether applying the same
        // type again overwrites the user's choice.
        if (s.userTicks)
            ClickBox(&box);
        Gui->ApplyPressureControlMode(s.mode);
        EXPECT_EQ(box.Checked(), s.checked) << s.mode;
        EXPECT_EQ(box.Enabled(), s.enabled) << s.mode;
    }
}

TEST_F(Calibration, RunningSwapsStartForStopAndLocksTheControllerMenu)
{
    Run();
    EXPECT_FALSE(Gui->btnStartKalibracja->Visible());
    EXPECT_TRUE(Gui->btnStopKalibracja->Visible());
    EXPECT_TRUE(Gui->btnStopKalibracja->Enabled());
    EXPECT_FALSE(Gui->menuSterownik->Enabled());
    // The test never opened this page: entering the running state did.
    EXPECT_EQ(Gui->PageControlMain->ActivePage(), Gui->tbsKalibracja);
    Gui->SetCalibrationRunning(false, false);
    EXPECT_TRUE(Gui->btnStartKalibracja->Visible());
    EXPECT_FALSE(Gui->btnStopKalibracja->Visible());
    EXPECT_TRUE(Gui->menuSterownik->Enabled());
    EXPECT_FALSE(Model().Calibration.Calibrating);
}

TEST_F(Calibration, WhileRunningNoButtonLeadsOffItsPage)
{
    TPageViews& views = Gui->PageViews();
    // On this step both wizard buttons are enabled once the calibration is over, so finding them
    // disabled in between is due to the lock and not to the end of the wizard's path.
    Gui->ShowWizardPage(3, 0);
    Run();
    const std::vector<Vcl::Morvctrls::TMyButton*> buttons
        = { views.Previous(), views.Back(), views.Next(), Gui->WizardView().Back(), Gui->WizardView().Next() };
    for (const auto* button : buttons)
        EXPECT_FALSE(button->Enabled()) << button->Name().toStdString();
    Gui->SetCalibrationRunning(false, true);
    for (const auto* button : buttons)
        EXPECT_TRUE(button->Enabled()) << button->Name().toStdString();
}

// A click on Continue locks both buttons of the question and starts a timer of 200 ms; when it
// fires, it unlocks them and switches itself off. The wait allows far longer than the interval so
// that a slow machine does not fail the test.
TEST_F(Calibration, QuestionsAskTheUserAndContinueIsLockedUntilTheTimer)
{
    Run();
    Ask(4);
    ASSERT_TRUE(Messages().isVisible());
    EXPECT_EQ(Messages().MessageKind, 1);
    EXPECT_TRUE(Messages().rchedtKomunikat->Text().endsWith(QStringLiteral("Хотите продолжить ?")));
    QTest::mouseClick(Messages().btnKontynuuj->Button(), Qt::LeftButton);
    EXPECT_FALSE(Messages().btnKontynuuj->Enabled()) << "no second click at once";
    EXPECT_FALSE(Messages().btnPrzerwijKalibracje->Enabled());
    EXPECT_TRUE(Gui->tmrKalibracjaKomunikatyPrzyciski->Enabled());
    EXPECT_EQ(Gui->tmrKalibracjaKomunikatyPrzyciski->Interval(), 200u);
    EXPECT_TRUE(Model().Calibration.ContinuePressurePrompt) << "reason 4 confirms the pressure";
    ASSERT_TRUE(QTest::qWaitFor([&] { return Messages().btnKontynuuj->Enabled(); }, 30000));
    EXPECT_TRUE(Messages().btnPrzerwijKalibracje->Enabled());
    EXPECT_FALSE(Gui->tmrKalibracjaKomunikatyPrzyciski->Enabled());

    // The window is still open here, as Continue alone does not close it: the question goes away
    // when the controller withdraws it.
    Ask(-1);
    EXPECT_FALSE(Messages().isVisible()) << "a withdrawn question closes the window";
}

// Confirming ends the calibration and closes the message window, while cancelling leaves both as
// they were. If the calibration has failed before the click, the window must stay open, because it
// now shows the reason of the failure.
TEST_F(Calibration, StopAsksAndActsOnlyWhileTheCalibrationStillRuns)
{
    struct Case {
        const char* name;
        int answer;
        bool endsMeanwhile;
        bool stopped;
    };
    const Case cases[] = {
        { "OK", IDOK, false, true },
        { "Cancel", IDCANCEL, false, false },
        { "OK after it failed meanwhile", IDOK, true, false },
    };
    for (const Case& c : cases) {
        Run();
        Ask(0);
        ScriptedDialogs dialogs;
        dialogs.Answer(c.answer);
        if (c.endsMeanwhile) {
            // The failure arrives while the question is open: its message
            // replaces the question and the calibration is over.
            Model().Calibration.EndCode = 2;
            Raise(ceCalibrationFailed);
        }
        // In the last case the failure's message kind has already hidden this button, so the
        // number of questions is checked only in the other two.
        QTest::mouseClick(Messages().btnPrzerwijKalibracje->Button(), Qt::LeftButton);
        if (!c.endsMeanwhile) {
            ASSERT_EQ(dialogs.Messages().size(), 1u) << c.name;
            EXPECT_EQ(dialogs.Messages()[0].text, StopQuestion) << c.name;
        }
        EXPECT_EQ(Gui->CalibrationRunning(), !c.stopped && !c.endsMeanwhile) << c.name;
        EXPECT_EQ(Messages().isVisible(), !c.stopped) << c.name;
        // After Cancel the calibration still runs and its question is still shown; both are
        // cleared so that the next case starts from an idle window.
        Gui->SetCalibrationRunning(false, false);
        Messages().Close();
    }
}

TEST_F(Calibration, ClosingTheMessageWindowDuringAQuestionLeavesTheCalibrationStoppable)
{
    Run();
    Ask(1);
    // Continue has just locked the question's buttons, and the window is closed before the timer
    // can unlock them. The main window's stop button must not be caught by that lock, or the
    // calibration could no longer be stopped.
    QTest::mouseClick(Messages().btnKontynuuj->Button(), Qt::LeftButton);
    Messages().Close();
    ASSERT_TRUE(Gui->btnStopKalibracja->Enabled());
    // No answer is scripted, and the calibration ends all the same: an unscripted stop question
    // counts as confirmed.
    ScriptedDialogs dialogs;
    QTest::mouseClick(Gui->btnStopKalibracja->Button(), Qt::LeftButton);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_FALSE(Gui->CalibrationRunning());
    EXPECT_FALSE(Model().Calibration.Calibrating);
}

TEST_F(Calibration, EndingsShowTheirMessages)
{
    struct Case {
        const char* name;
        TControllerEvent code;
        // For a failure this is the end code that selects the text. For the last step it also goes
        // into Settings[63], where 0 gives the plain success text and 1 the one that mentions the
        // regulator.
        int reason;
        int failedCylinder;
        int kind;
        QString text;
    };
    // Codes 4 and 14 have no text, yet the window must still open, with an empty message. With
    // code 11 the cylinder decides: 3 is appended to the text, while 0 names no cylinder and gives
    // a different sentence.
    const Case cases[] = {
        { "no engine speed", ceCalibrationFailed, 2, 0, 0, "Нет оборотов двигателя" },
        { "no text", ceCalibrationFailed, 4, 0, 0, "" },
        { "beyond the table", ceCalibrationFailed, 14, 0, 0, "" },
        { "unsteady on a cylinder", ceCalibrationFailed, 11, 3, 0,
            "Нестабильное время впрыска бензина на цилиндре : 3" },
        { "unsteady", ceCalibrationFailed, 11, 0, 0,
            "Нестабильное время впрыска. Завершите калибровку вручную регулятором" },
        { "success", ceCalibrationLastStep, 0, 0, 2, "Калибровка завершена успешно !" },
        { "success with the regulator", ceCalibrationLastStep, 1, 0, 2,
            "Калибровка окончена успешно. Параметры калибровки можно откорректировать регулятором !!" },
    };
    for (const Case& c : cases) {
        Run();
        Model().Calibration.EndCode = c.reason;
        Model().Calibration.FailedCylinder = c.failedCylinder;
        // The control algorithm: 0 the automatic one.
        Model().Settings[63] = c.code == ceCalibrationLastStep ? static_cast<std::uint8_t>(c.reason) : 0;
        Raise(c.code);
        // The event alone ends the running state; the test makes no call to stop it.
        EXPECT_FALSE(Gui->CalibrationRunning()) << c.name;
        EXPECT_TRUE(Messages().isVisible()) << c.name;
        EXPECT_EQ(Messages().MessageKind, c.kind) << c.name;
        EXPECT_EQ(Messages().rchedtKomunikat->Text(), c.text) << c.name;
        Messages().Close();
    }
}

TEST_F(Calibration, ASuccessLeadsToTheMapTabTheAdaptationNamesOrToTheAdvancedPage)
{
    struct Case {
        const char* name;
        int adaptation;
        bool obdMapTab;
        bool fromWizard;
        TTabSheet* page;
        // Null where the page has no map tab to check.
        TTabSheet* mapTab;
    };
    // The adaptation in Settings[184] picks the destination: 0 the advanced page, 1 the table tab,
    // 2 the OBD tab and 3 the corrections tab. With 2 and the OBD tab hidden, the corrections tab
    // takes its place. Started from the wizard, even adaptation 1 stays on the wizard's page.
    const Case cases[] = {
        { "no adaptation", 0, true, false, Gui->tbsTrybZaawansowany, nullptr },
        { "by the map table", 1, true, false, Gui->tbsMapa, Gui->tbsMapaTabela },
        { "by the OBD map", 2, true, false, Gui->tbsMapa, Gui->tbsMapaOBD },
        { "by the OBD map, its tab hidden", 2, false, false, Gui->tbsMapa, Gui->tbsMapaKorekty },
        { "by the corrections", 3, true, false, Gui->tbsMapa, Gui->tbsMapaKorekty },
        { "in the wizard", 1, true, true, Gui->tbsWizard, nullptr },
    };
    for (const Case& c : cases) {
        // Begins on a tab other than the expected one, so that the check cannot pass merely
        // because nothing moved.
        Gui->pgctrlMapyZakladki->SetActivePage(
            Gui->tbsMapaKorekty == c.mapTab ? Gui->tbsMapaTabela : Gui->tbsMapaKorekty);
        Gui->tbsMapaOBD->SetTabVisible(c.obdMapTab);
        // Has to come before the switch to the wizard, as it brings up the calibration page and
        // locks the others; that is why the switch below must bypass the lock.
        Run();
        // A calibration the wizard started runs on the wizard's page.
        if (c.fromWizard)
            Gui->PageViews().ActivatePageDespiteLock(Gui->tbsWizard);
        Model().Settings[63] = 0;
        Model().Settings[184] = static_cast<std::uint8_t>(c.adaptation);
        Raise(ceCalibrationLastStep);
        EXPECT_EQ(Gui->PageControlMain->ActivePage(), c.page) << c.name;
        if (c.mapTab) {
            EXPECT_EQ(Gui->pgctrlMapyZakladki->ActivePage(), c.mapTab) << c.name;
            // The tab shows the chart in its own view, filling the tab.
            const TWykres3D* chart = Gui->MapChart().Chart();
            // The same chart object is moved between the tabs, so both its parent and its size
            // have to follow the tab that was opened.
            EXPECT_EQ(chart->Parent(), c.mapTab) << c.name;
            EXPECT_EQ(chart->geometry(), c.mapTab->rect()) << c.name;
        }
        Messages().Close();
    }
}

TEST_F(Calibration, ProgressShowsTheStageAndTheSteps)
{
    TKalibracja& calibration = Model().Calibration;
    // Group 3 is the idle stage, whose caption adds the sub-stage: 2 of 5 becomes "(2/5)". The
    // overall bar takes 40 as its position directly, while the step bar gets its own range, 7 out
    // of 20.
    calibration.StageGroup = 3;
    calibration.IdleSubStage = 2;
    calibration.IdleSubStageCount = 5;
    calibration.OverallProgress = 40;
    calibration.ProgressMax = 20;
    calibration.ProgressPosition = 7;
    Raise(ceCalibrationProgress);
    EXPECT_EQ(Gui->pnlNazwaEtapu->Caption(), QStringLiteral("Калибровка на холостых оборотах (2/5)"));
    EXPECT_EQ(Gui->pbarAutoKalibracja->Position(), 40);
    EXPECT_EQ(Gui->pbarKalibracjaKrok->Max(), 20);
    EXPECT_EQ(Gui->pbarKalibracjaKrok->Position(), 7);
    // The sub-stage fields still hold 2 and 5, but this group's caption must not show them.
    calibration.StageGroup = 1;
    Raise(ceCalibrationProgress);
    EXPECT_EQ(Gui->pnlNazwaEtapu->Caption(), QStringLiteral("Проверка настроек"));
}

} // namespace
