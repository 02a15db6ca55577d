#pragma once
// The main window with the refuelling log that the program creates beside
// it, and a simulated controller that a test connects when it needs one.
#include "controller/TSterownik.h"
#include "link/TMorvConnection.h"
#include "mainwindow/TSwitchPanelPage.h"
#include "mainwindow/TSwitchPanelViews.h"
#include "pages/TFrmRejestrTankowania.h"
#include "platform/vcl/TCustomPanel.h"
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
        ASSERT_TRUE(QTest::qWaitFor([&] { return Model().LinkResult() == 3 && Model().ConnectStage() >= 10; }, 60000));
    }

    // Connects a controller that powers its digital panel whatever the live
    // data say (model letter '*'), with the panel read as Name ("RGB", "LED"
    // or "-" for an older one) and its page shown.
    void ConnectDigitalPanel(const QString& Name = QStringLiteral("RGB"))
    {
        QByteArray identification = Sim.Identification();
        identification[1] = 42;
        identification[44] = 20;
        Sim.SetIdentification(identification);
        Connect();
        if (::testing::Test::HasFatalFailure())
            return;
        Model().Limits[SwitchType * 4] = 3;
        Model().Limits[SwitchType * 4 + 1] = 0;
        ASSERT_TRUE(Model().Switch().IsDigitalPanelActive());
        Views().ReadSwitchPanelInfo(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Model().Switch().CanDriveDigitalPanel(); }, 30000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Views().Page().infoCentralkiNazwa->Caption() == Name; }, 30000));
        Gui->show();
        Gui->ApplyTabVisibility(false);
        ASSERT_TRUE(Gui->ActivatePage(Gui->tbsCentralkaCyfrowa));
    }
    TSwitchPanelViews& Views() { return Gui->SwitchPanelViews(); }
    SimSwitchPanel& Panel() { return Sim.Panel(); }

    static constexpr int SwitchType = 112;
    SimController Sim;
};
