#pragma once
// The main window with the refuelling log that the program creates beside
// it, and a simulated controller that a test connects when it needs one.
#include "link/TMorvConnection.h"
#include "pages/TFrmRejestrTankowania.h"
#include "tests/mainwindow/GuiFixture.h"
#include "tests/support/SimCommPort.h"
#include "tests/support/SimController.h"

#include <QTest>

class SwitchPanelFixture : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        FrmRejestrTankowania = new TFrmRejestrTankowania(nullptr);
    }
    void TearDown() override
    {
        GuiFixture::TearDown();
        delete FrmRejestrTankowania;
    }
    // Opens the link to the simulated controller and waits for live data.
    void Connect()
    {
        auto* port = new SimCommPort(Gui->MorvConnection1, &Sim);
        Gui->MorvConnection1->SetCommPort(port);
        ASSERT_TRUE(Gui->MorvConnection1->Open());
        ASSERT_TRUE(QTest::qWaitFor([&] { return Model().LinkResult() == 3 && Model().ConnectStage() >= 10; }, 20000));
    }

    SimController Sim;
};
