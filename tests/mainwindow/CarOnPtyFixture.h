#pragma once
// The main window and the car the simulator tool serves, on the paced
// pseudo-terminal, connected as the user does: the port picked in the
// connection menu, the OBD question answered with the module.
#include "mainwindow/TPortMenu.h"
#include "mainwindow/TSwitchPanelPage.h"
#include "mainwindow/TSwitchPanelViews.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TMenuItem.h"
#include "tests/mainwindow/GuiOnPtyFixture.h"
#include "tests/mainwindow/PickObdModule.h"
#include "tests/support/MenuClicks.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/car/SimWholeCar.h"

class CarOnPtyFixture : public GuiOnPtyFixture {
protected:
    void SetUp() override
    {
        GuiOnPtyFixture::SetUp();
        if (HasFatalFailure())
            return;
        Line.WithController([&](SimController& Sim) { Car.Fit(Sim, DigitalPanel()); });
        // The controller and the module both reach the vehicle's OBD: each
        // connect asks which reads it.
        PickObdModule(Dialogs);
        PickObdModule(Dialogs);
        Gui->resize(1024, 700);
        Gui->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
        Gui->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Gui.get()));
        TMenuItem* port = OfferThePtyPort();
        ASSERT_NE(port, nullptr);
        MenuClicks::Click(port);
        ASSERT_TRUE(Finished(1));
    }
    void TearDown() override
    {
        GuiOnPtyFixture::TearDown();
        Line.WithController(&SimWholeCar::Unfit);
    }
    // The car's switch is the digital panel instead of a classic one.
    virtual bool DigitalPanel() const { return false; }
    // The Connects-th connect has finished: live data flow, the OBD question
    // has been answered and the user is back in the main window, and the
    // digital panel's information has been shown.
    ::testing::AssertionResult Finished(std::size_t Connects)
    {
        if (::testing::AssertionResult flowing = LiveDataFlow(); !flowing)
            return flowing;
        if (!WaitFor([&] { return Dialogs.Forms().size() >= Connects; }))
            return ::testing::AssertionFailure() << "the OBD question never came";
        Gui->activateWindow();
        if (!QTest::qWaitForWindowActive(Gui.get()))
            return ::testing::AssertionFailure() << "the main window stays inactive";
        TPanel* panelState = Gui->SwitchPanelViews().Page().infoCentralkiStanProgramu;
        if (DigitalPanel() && !WaitFor([&] { return !panelState->Caption().isEmpty(); }))
            return ::testing::AssertionFailure() << "the digital panel's information never came";
        return ::testing::AssertionSuccess();
    }

    SimWholeCar Car;
    ScriptedDialogs Dialogs;
};
