#pragma once
// The main window with the simulated controller on a paced pseudo-terminal,
// reached under a port name in the test's own folder. Derived fixtures
// connect as the window would, by the menu or by opening the link.
#include "link/TMorvConnection.h"
#include "link/TSerialPort.h"
#include "tests/mainwindow/GuiFixture.h"
#include "tests/support/SimPtyLine.h"

#include <QFile>
#include <QTest>
#include <functional>

class GuiOnPtyFixture : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        ASSERT_TRUE(Line.Valid());
        PortPath = Folder.filePath(QStringLiteral("ttySIM"));
        ASSERT_TRUE(QFile::link(Line.SlavePath(), PortPath));
        Gui->SerialPort1->SetSynchronousOpen(false);
    }
    void TearDown() override
    {
        Gui->MorvConnection1->Close();
        // A worker the program closed from one of its own events frees
        // itself from the event loop: let it, before the test ends.
        QTest::qWaitFor([] { return TCommPort::LiveWorkers() == 0; }, 10000);
        GuiFixture::TearDown();
    }
    static bool WaitFor(const std::function<bool()>& Done) { return QTest::qWaitFor(Done, 30000); }
    bool LiveDataFlow()
    {
        return WaitFor([&] { return Model().LinkResult() == 3 && Model().ConnectStage() >= 10; });
    }

    SimPtyLine Line;
    QString PortPath;
};
