#pragma once
// The main window with the simulated controller on a paced pseudo-terminal,
// reached under a port name in the test's own folder. Derived fixtures
// connect as the window would, by the menu or by opening the link.
#include "link/TMorvConnection.h"
#include "link/TSerialPort.h"
#include "mainwindow/TPortMenu.h"
#include "platform/vcl/TMenuItem.h"
#include "tests/mainwindow/GuiFixture.h"
#include "tests/support/SimController.h"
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
    }
    void TearDown() override
    {
        Gui->MorvConnection1->Close();
        // A worker the program closed from one of its own events frees
        // itself from the event loop: let it, before the test ends.
        EXPECT_TRUE(QTest::qWaitFor([] { return TCommPort::LiveWorkers() == 0; }, 30000)) << "the port's workers ended";
        GuiFixture::TearDown();
    }
    static bool WaitFor(const std::function<bool()>& Done) { return QTest::qWaitFor(Done, PtyConnectWait); }
    // Connected by the port's name, live data flowing, the window shown.
    void Connect()
    {
        Gui->MorvConnection1->SetPortName(PortPath);
        ASSERT_TRUE(Gui->MorvConnection1->Open());
        ASSERT_TRUE(LiveDataFlow());
        Gui->resize(1024, 700);
        Gui->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    }
    // The connection menu offers the pseudo-terminal as its only port; its
    // item, null when the menu has none.
    TMenuItem* OfferThePtyPort()
    {
        Gui->PortMenu().Sources.SerialPorts = [this](TPortMenu::TPortList& List) { List.emplace_back(PortPath); };
        Gui->PortMenu().Sources.FtdiCables = nullptr;
        Gui->PortMenu().Sources.WlanModules = nullptr;
        Gui->RescanPorts();
        return PtyPortItem();
    }
    TMenuItem* PtyPortItem() const
    {
        for (int i = 0; i < Gui->menuPolaczenie->Count(); ++i)
            if (Gui->menuPolaczenie->Items(i)->Hint() == PortPath)
                return Gui->menuPolaczenie->Items(i);
        return nullptr;
    }
    // A byte of the simulated controller's settings.
    int Stored(int Address)
    {
        int value = -1;
        Line.WithController(
            [&](SimController& Sim) { value = static_cast<unsigned char>(Sim.Memory().Page(8, 0).at(Address)); });
        return value;
    }
    void Store(int Address, int Value)
    {
        Line.WithController([&](SimController& Sim) {
            QByteArray settings = Sim.Memory().Page(8, 0);
            settings[Address] = static_cast<char>(Value);
            Sim.Memory().SetPage(8, 0, settings);
        });
    }
    // Whether the controller received the injector mask.
    bool MaskSent(int Mask)
    {
        bool sent = false;
        Line.WithController([&](SimController& Sim) {
            for (const auto& [message, data] : Sim.Memory().Commands)
                sent |= message == 2 && !data.isEmpty() && static_cast<unsigned char>(data[0]) == Mask;
        });
        return sent;
    }
    // Waits until the controller has received Count more requests: the
    // program has taken the answers to those before them.
    bool RequestsPass(std::size_t Count)
    {
        const std::size_t start = Line.RequestCount();
        return WaitFor([&] { return Line.RequestCount() >= start + Count; });
    }
    // A failure says how far the connection came: a stall and a slow line
    // look alike from the outside.
    ::testing::AssertionResult LiveDataFlow()
    {
        if (WaitFor([&] { return Model().LinkResult() == 3 && Model().ConnectStage() >= 10; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "connect stage " << Model().ConnectStage() << ", link result "
                                             << Model().LinkResult() << ", requests taken " << Line.RequestCount();
    }

    SimPtyLine Line;
    QString PortPath;
};
