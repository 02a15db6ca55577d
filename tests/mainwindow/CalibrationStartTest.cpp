// Starting a calibration against the simulated controller: when corrections
// the calibration would overwrite hold data, the user is warned with a line
// for each kind and may cancel; without any it starts at once.
#include "controller/TSterownik.h"
#include "controls/TMyButton.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TWizardNavigator.h"
#include "mainwindow/TWizardView.h"
#include "pages/TFrmKalibracjaStart.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TMemo.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/mainwindow/GuiOnSimFixture.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace {

class CalibrationStart : public GuiOnSimFixture {
protected:
    // No correction holds data: the cylinders' corrections, the three
    // curves and the rpm corrections of both banks.
    void ClearCorrections()
    {
        auto& settings = Model().Settings;
        std::fill(settings.begin() + 96, settings.begin() + 112, 0);
        std::fill(settings.begin() + 129, settings.begin() + 176, 0);
        Model().Bank1Correction.fill(100);
        Model().Bank2Correction.fill(100);
    }
    void PressStart()
    {
        QTest::mouseClick(Gui->btnStartKalibracja->Button(), Qt::LeftButton);
        ASSERT_TRUE(Gui->FrmKalibracjaStart->isVisible());
        QTest::mouseClick(Gui->FrmKalibracjaStart->btnStartKalibracja->Button(), Qt::LeftButton);
    }
    QString Line(int Text) { return QStringLiteral(" - ") + Gui->LanguageModule()->GetExtraText(Text); }
};

TEST_F(CalibrationStart, EachCorrectionWithDataIsNamedAndCancelStartsNothing)
{
    const struct {
        const char* name;
        std::function<void(TSterownik&)> fill;
        int text;
    } cases[] = {
        { "cylinder corrections", [](TSterownik& M) { M.Settings[1] = 4, M.Settings[97] = 3; }, 72 },
        { "rpm corrections", [](TSterownik& M) { M.Bank1Correction[33] = 105; }, 68 },
        { "first curve", [](TSterownik& M) { M.Settings[129] = 1, M.Settings[131] = 2; }, 71 },
        { "second curve", [](TSterownik& M) { M.Settings[144] = 1, M.Settings[145] = 2; }, 69 },
        { "third curve", [](TSterownik& M) { M.Settings[160] = 1, M.Settings[161] = 2; }, 70 },
    };
    for (const auto& c : cases) {
        ClearCorrections();
        c.fill(Model());
        ScriptedDialogs dialogs;
        dialogs.Answer(IDCANCEL);
        PressStart();
        ASSERT_EQ(dialogs.Messages().size(), 1u) << c.name;
        const QString text = dialogs.Messages()[0].text;
        for (const int other : { 72, 68, 71, 69, 70 })
            EXPECT_EQ(text.contains(Line(other)), other == c.text) << c.name << " " << other;
        EXPECT_FALSE(Model().Calibration.Calibrating) << c.name;
        EXPECT_TRUE(Gui->FrmKalibracjaStart->isVisible()) << c.name;
        Gui->FrmKalibracjaStart->Close();
    }
}

TEST_F(CalibrationStart, WithoutCorrectionsItStartsAtOnce)
{
    ClearCorrections();
    ScriptedDialogs dialogs;
    PressStart();
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_TRUE(Model().Calibration.Calibrating);
    EXPECT_FALSE(Gui->FrmKalibracjaStart->isVisible());
    // The start is logged.
    ASSERT_FALSE(Model().OperatingLog.empty());
    EXPECT_EQ(Model().OperatingLog.back().Type, 10);
}

// Enter in the read-only memo of the calibration's parameters stays there;
// on the focused start button it starts.
TEST_F(CalibrationStart, EnterStartsOnlyFromTheStartButton)
{
    ClearCorrections();
    ScriptedDialogs dialogs;
    QTest::mouseClick(Gui->btnStartKalibracja->Button(), Qt::LeftButton);
    TFrmKalibracjaStart& options = *Gui->FrmKalibracjaStart;
    ASSERT_TRUE(options.isVisible());
    options.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&options));
    auto* memo = static_cast<QPlainTextEdit*>(options.Memo1->Inner());
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_TRUE(memo->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(Model().Calibration.Calibrating);
    EXPECT_TRUE(options.isVisible());

    options.btnStartKalibracja->SetFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(Model().Calibration.Calibrating);
    EXPECT_TRUE(dialogs.Messages().empty());
}

// The wizard's calibration step: Next opens the options, their start button
// starts the calibration, and while it runs neither of the wizard's buttons
// leads off the step; the stop button ends it and frees them.
TEST_F(CalibrationStart, FromTheWizardNextStartsItAndTheStepHoldsWhileItRuns)
{
    ClearCorrections();
    ScriptedDialogs dialogs;
    QTabBar* tabs = Gui->PageControlMain->TabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(Gui->tbsWizard->PageIndex()).center());
    ASSERT_EQ(Gui->PageControlMain->ActivePage(), Gui->tbsWizard);
    TWizardView& view = Gui->WizardView();
    const auto click = [](Vcl::Morvctrls::TMyButton* Button) {
        QTest::mouseClick(Button, Qt::LeftButton, {}, Button->rect().center());
    };
    for (int steps = 0; Gui->Wizard().Page() < TWizardNavigator::CalibrationPage && steps < 20; ++steps)
        click(view.Next());
    ASSERT_EQ(Gui->Wizard().Page(), TWizardNavigator::CalibrationPage);

    click(view.Next());
    ASSERT_TRUE(Gui->FrmKalibracjaStart->isVisible());
    QTest::mouseClick(Gui->FrmKalibracjaStart->btnStartKalibracja->Button(), Qt::LeftButton);
    ASSERT_TRUE(Model().Calibration.Calibrating);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.Next()->Enabled(); }));
    EXPECT_FALSE(view.Back()->Enabled());
    click(view.Next());
    click(view.Back());
    EXPECT_EQ(Gui->Wizard().Page(), TWizardNavigator::CalibrationPage);
    EXPECT_EQ(Gui->PageControlMain->ActivePage(), Gui->tbsWizard);
    EXPECT_TRUE(dialogs.Messages().empty());

    // Stopped by the user, who confirms it.
    dialogs.Answer(IDOK);
    ASSERT_TRUE(Gui->btnStopKalibracja->Visible());
    QTest::mouseClick(Gui->btnStopKalibracja->Button(), Qt::LeftButton);
    EXPECT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_FALSE(Model().Calibration.Calibrating);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.Next()->Enabled() && view.Back()->Enabled(); }));
    click(view.Back());
    EXPECT_LT(Gui->Wizard().Page(), TWizardNavigator::CalibrationPage);
}

} // namespace
