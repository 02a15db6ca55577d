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
        // A Debug build with the sanitizers took over 20 s here beside six
        // copies of the window tests and the builds of others (load 40-50).
        ASSERT_TRUE(QTest::qWaitFor([&] { return Model().ConnectStage() >= 10 && Model().Identified(); }, 60000));
        Gui->resize(1100, 760);
        Gui->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    }

    SimController Sim;
};
