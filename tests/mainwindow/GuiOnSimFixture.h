#pragma once
// The main window connected to the simulated controller in this process,
// through a port that hands the bytes over directly, the window shown.
#include "link/TMorvConnection.h"
#include "tests/mainwindow/GuiFixture.h"
#include "tests/support/SimCommPort.h"
#include "tests/support/SimController.h"

#include <QTest>

class GuiOnSimFixture : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        Gui->MorvConnection1->SetCommPort(new SimCommPort(Gui->MorvConnection1, &Sim));
        ASSERT_TRUE(Gui->MorvConnection1->Open());
        ASSERT_TRUE(QTest::qWaitFor([&] { return Model().ConnectStage() >= 10 && Model().Identified(); }, 20000));
        Gui->resize(1100, 760);
        Gui->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    }

    SimController Sim;
};
