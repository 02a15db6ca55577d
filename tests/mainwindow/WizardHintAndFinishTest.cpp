// Beside the wizard's pages: the hint of the setting editor the user enters,
// put away by the plain edits, a page change and a change of language; the
// way to the final page through a calibration; the final page's reminder to
// collect the petrol map; and "Finish", which leaves the wizard for the page
// that suits the adaptation.
#include "controller/TSterownik.h"
#include "controls/TKontrolkaNastaw.h"
#include "controls/TMyButton.h"
#include "controls/TMyPanel.h"
#include "foundation/TModulJezyka.h"
#include "foundation/TPrecTimer.h"
#include "mainwindow/TSettingEditors.h"
#include "mainwindow/TWizardNavigator.h"
#include "mainwindow/TWizardPages.h"
#include "mainwindow/TWizardView.h"
#include "pages/TFrmKalibracjaPomijanie.h"
#include "pages/TFrmKalibracjaStart.h"
#include "pages/wizard/TCreatorFinalPage.h"
#include "pages/wizard/TCreatorPageComponents.h"
#include "pages/wizard/TCreatorPageEngineRPM.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TMemo.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/mainwindow/GuiFixture.h"
#include "tests/mainwindow/GuiOnSimFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SimEngine.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using Vcl::Morvctrls::TKontrolkaNastaw;
using Vcl::Morvctrls::TMyButton;

namespace {

void Click(QWidget* Button)
{
    QTest::mouseClick(Button, Qt::LeftButton, {}, Button->rect().center());
}

// The main window on its wizard page, walked by its buttons.
template <class Base>
class WizardWalk : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (this->HasFatalFailure())
            return;
        this->Gui->resize(1024, 700);
        this->Gui->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(this->Gui.get()));
        this->Gui->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(this->Gui.get()));
        ASSERT_TRUE(this->Gui->ActivatePage(this->Gui->tbsWizard));
    }
    TWizardNavigator& Wizard() { return this->Gui->Wizard(); }
    // Clicks Next or Back until the wizard stands on Page; a Next that opens
    // the calibration's options is followed through by Calibrate.
    void GoTo(int Page)
    {
        for (int guard = 0; guard < 2 * TWizardNavigator::FinalPage && Wizard().Page() != Page; ++guard) {
            if (Wizard().Page() > Page) {
                Click(this->Gui->WizardView().Back());
                continue;
            }
            Click(this->Gui->WizardView().Next());
            if (this->Gui->FrmKalibracjaStart->isVisible())
                Calibrate();
            ASSERT_FALSE(this->HasFatalFailure());
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(Wizard().Page(), Page);
    }
    virtual void Calibrate() { FAIL() << "no controller to calibrate"; }
};

class WizardHintAndFinish : public WizardWalk<GuiFixture> {
protected:
    // Clicks the caption of the page's editor of that setting.
    TKontrolkaNastaw* Enter(int Setting, const QWidget* Page)
    {
        TKontrolkaNastaw* editor = nullptr;
        for (TKontrolkaNastaw* each : Gui->SettingEditors().Editors())
            if (each->FSettingIndex == Setting && Page->isAncestorOf(each))
                editor = each;
        EXPECT_TRUE(editor) << Setting;
        if (editor)
            QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(10, 10));
        QCoreApplication::processEvents();
        return editor;
    }
    TMemo& Hint() { return *Gui->WizardView().HintMemo(); }
};

TEST_F(WizardHintAndFinish, TheEnteredEditorsHintShowsUntilAPlainEditAPageOrALanguageChange)
{
    GoTo(3);
    const TKontrolkaNastaw* editor = Enter(3, Gui->WizardPages().EngineRPM);
    ASSERT_TRUE(editor);
    EXPECT_TRUE(Hint().isVisible());
    EXPECT_FALSE(editor->Hint().isEmpty());
    EXPECT_EQ(Hint().Text(), editor->Hint());

    GoTo(6);
    EXPECT_FALSE(Hint().isVisible()) << "a new page starts without a hint";
    const TCreatorPageComponents& components = *Gui->WizardPages().Components;
    ASSERT_TRUE(Enter(12, &components));
    EXPECT_TRUE(Hint().isVisible());
    QTest::mouseClick(components.edtInfoReduktorProd->Inner(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Hint().isVisible()) << "the reducer's maker has no hint";

    ASSERT_TRUE(Enter(13, &components));
    ASSERT_TRUE(Hint().isVisible());
    for (int index = 0; index < Gui->menuJezyk->Count(); ++index)
        if (Gui->menuJezyk->Items(index)->Tag() == TModulJezyka::LanguageUkrainian)
            MenuClicks::Click(Gui->menuJezyk->Items(index));
    EXPECT_FALSE(Hint().isVisible());
    EXPECT_TRUE(Hint().Text().isEmpty());
}

// The wizard before a simulated controller whose idling engine calibrates.
class WizardToTheEnd : public WizardWalk<GuiOnSimFixture> {
protected:
    void SetUp() override
    {
        // Warm enough that the calibration asks nothing.
        Engine.State.ReducerTemperature = 75;
        Sim.SetEngine(&Engine);
        WizardWalk::SetUp();
        if (HasFatalFailure())
            return;
        // Live data ten times as often: the calibration's hundreds of
        // cycles take seconds, not a minute.
        Vcl::Morvctrls::TPrecTimer& poll = *Model().PollClock();
        poll.SetPeriod(poll.Period() / 10);
        poll.SetEnabled(true);
    }
    void TearDown() override
    {
        Sim.SetEngine(nullptr);
        WizardWalk::TearDown();
    }
    // The user starts the calibration in its options window, answers what
    // it asks with "Continue" and closes its closing message.
    void Calibrate() override
    {
        Click(Gui->FrmKalibracjaStart->btnStartKalibracja->Button());
        ASSERT_TRUE(Gui->CalibrationRunning());
        EXPECT_EQ(Wizard().Page(), TWizardNavigator::CalibrationPage) << "it runs on the wizard's step";
        TFrmKalibracjaPomijanie& messages = *Gui->FrmKalibracjaPomijanie;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                if (messages.isVisible() && messages.btnKontynuuj->isVisible() && messages.btnKontynuuj->Enabled())
                    Click(messages.btnKontynuuj->Button());
                return !Gui->CalibrationRunning();
            },
            300000));
        ASSERT_TRUE(Model().Calibration.CalibrationSucceeded);
        // What it wrote is read back before a test sets settings of its own.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !Model().IsSettingsTrafficQueued() && !Model().IsSettingsReadQueued(); }));
        ASSERT_TRUE(messages.isVisible());
        Click(messages.btnZamknijOkno->Button());
        // Back in the main window, as a window manager hands it on.
        Gui->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Gui.get()));
        ++Calibrations;
    }

    SimEngine Engine;
    // Answers the questions before a start: the errors are kept, the
    // corrections overwritten.
    ScriptedDialogs Dialogs;
    int Calibrations = 0;
};

TEST_F(WizardToTheEnd, NextWalksFromTheStartThroughACalibrationToTheFinalPage)
{
    TMyButton* next = Gui->WizardView().Next();
    GoTo(TWizardNavigator::CalibrationPage);
    EXPECT_EQ(Calibrations, 0);
    Click(next);
    ASSERT_TRUE(Gui->FrmKalibracjaStart->isVisible()) << "Next on the calibration step starts a calibration";
    Calibrate();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Wizard().Page(), TWizardNavigator::CalibrationPage) << "the calibration's end moves no page";

    // Once it ended well, Next goes on, past the adaptation step when that is off.
    Click(next);
    EXPECT_FALSE(Gui->FrmKalibracjaStart->isVisible());
    if (Model().Nastawy[184].Enabled) {
        EXPECT_EQ(Wizard().Page(), TWizardNavigator::AdaptationPage);
        Click(next);
    }
    ASSERT_EQ(Wizard().Page(), TWizardNavigator::FinalPage);
    // Back to the calibration step and on again: no second calibration.
    GoTo(TWizardNavigator::CalibrationPage);
    GoTo(TWizardNavigator::FinalPage);
    EXPECT_EQ(Calibrations, 1);

    Click(Gui->WizardPages().Final->Button1->Button());
    EXPECT_EQ(Wizard().Page(), TWizardNavigator::FirstPage);
    // The wizard begun again calibrates again.
    ASSERT_TRUE(Gui->ActivatePage(Gui->tbsWizard));
    GoTo(TWizardNavigator::CalibrationPage);
    Click(next);
    EXPECT_TRUE(Gui->FrmKalibracjaStart->isVisible());
    Click(Gui->FrmKalibracjaStart->btnStopKalibracja->Button());
}

TEST_F(WizardToTheEnd, TheFinalPageAsksForThePetrolMapWhileAdaptationByMapsLacksIt)
{
    TSterownik& model = Model();
    const TCreatorFinalPage& last = *Gui->WizardPages().Final;
    struct Case {
        bool visible;
        std::uint8_t adaptation;
        int filledLow, filledHigh; // cells filled in the small and the large block
        bool asked;
    } cases[] = {
        { true, 1, 0, 0, true },
        { true, 1, 16, 10, true },
        { true, 1, 10, 100, true },
        { true, 1, 11, 11, false },
        { true, 0, 0, 0, false },
        { true, 2, 0, 0, false },
        { false, 1, 0, 0, false },
    };
    GoTo(TWizardNavigator::FinalPage);
    for (const Case& c : cases) {
        Click(Gui->WizardView().Back());
        model.PetrolMap.fill(0);
        int low = c.filledLow, high = c.filledHigh;
        for (int row = 1; row <= 4; ++row)
            for (int column = 1; column <= 4; ++column)
                model.PetrolMap[static_cast<std::size_t>(row * TSterownik::MapWidth + column)] = low-- > 0;
        for (int row = 2; row <= 11; ++row)
            for (int column = 15; column <= 24; ++column)
                model.PetrolMap[static_cast<std::size_t>(row * TSterownik::MapWidth + column)] = high-- > 0 ? 50 : 0;
        model.Nastawy[184].Visible = c.visible;
        model.Settings[184] = c.adaptation;
        GoTo(TWizardNavigator::FinalPage);
        EXPECT_EQ(last.Panel2->isVisible(), c.asked)
            << c.visible << " " << int(c.adaptation) << " " << c.filledLow << " " << c.filledHigh;
        EXPECT_TRUE(last.Button1->Focused());
    }
}

TEST_F(WizardToTheEnd, FinishOpensThePageForTheAdaptationAndRewindsTheWizard)
{
    GoTo(TWizardNavigator::FinalPage);
    Model().Settings[184] = 0;
    QTest::mouseClick(Gui->WizardPages().Final->Button1->Button(), Qt::LeftButton);
    EXPECT_EQ(Gui->PageControlMain->ActivePage(), Gui->tbsTrybZaawansowany);
    EXPECT_EQ(Gui->Wizard().Page(), TWizardNavigator::FirstPage);
}

} // namespace
