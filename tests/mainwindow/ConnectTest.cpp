// The main window connecting to the simulated controller: in process, and
// once over a paced pseudo-terminal with the window's own serial port.
#include "link/TMorvConnection.h"
#include "link/TSerialPort.h"
#include "mainwindow/TPageViews.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TProgressBar.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/mainwindow/GuiFixture.h"
#include "tests/support/SimCommPort.h"
#include "tests/support/SimController.h"
#include "tests/support/SimEngine.h"
#include "tests/support/SimPtyLine.h"
#include "tests/support/WindowMouse.h"

#include <QApplication>
#include <QFile>
#include <QTest>

namespace {

// Watches the window while it connects to a simulated controller, from the first state to a lost
// or closed line. Plug() opens the link and returns at once, so a test can look at the states on
// the way and then wait for the one it needs. Whatever the controller is to report has to be set
// in Sim before Plug(). One test leaves Sim and Port aside and uses the window's own serial port
// on a pseudo-terminal.
class Connect : public GuiFixture {
protected:
    void Plug()
    {
        Port = new SimCommPort(Gui->MorvConnection1, &Sim);
        Gui->MorvConnection1->SetCommPort(Port);
        ASSERT_TRUE(Gui->MorvConnection1->Open());
    }
    bool Connected() { return Model().LinkResult() == 3 && Model().ConnectStage() >= 10; }
    // Runs the event loop and calls Done again and again, so Done may collect what it sees as well
    // as test it.
    static bool WaitFor(const std::function<bool()>& Done) { return QTest::qWaitFor(Done, 60000); }

    SimController Sim;
    SimCommPort* Port = nullptr; // owned by the window
};

TEST_F(Connect, TheWindowFollowsTheLinkFromConnectingToAVanishedLine)
{
    // The controller counted 37 emergency starts.
    QByteArray settings = Sim.Memory().Page(8, 0);
    // Set before connecting, so that the settings read brings it to the edit field checked below.
    settings[126] = 37;
    Sim.Memory().SetPage(8, 0, settings);
    std::vector<int> states;
    Plug();
    ASSERT_TRUE(WaitFor([&] {
        // Keeps a result only when it changed: 1, 1, 2, 2, 3 is stored as 1, 2, 3.
        if (states.empty() || states.back() != Model().LinkResult())
            states.push_back(Model().LinkResult());
        return Connected();
    }));
    EXPECT_NE(std::find(states.begin(), states.end(), 2), states.end()) << "connecting came first";
    EXPECT_FALSE(Gui->ConnectingMode());
    EXPECT_TRUE(Gui->PageControlMain->isVisibleTo(Gui.get()));
    EXPECT_EQ(Gui->pnlStanPolaczenia->Caption(), QStringLiteral("Подключён"));
    // Reads the same in RGB and in BGR order, so it does not show which one Color() uses.
    EXPECT_EQ(Gui->pnlStanPolaczenia->Color(), 0xAAEEAA);
    EXPECT_EQ(Gui->menuPolaczRozlacz->Caption(), QStringLiteral("Рассоединить"));
    EXPECT_TRUE(Gui->Caption().contains(TSterownik::ModelName(Model().ActiveBlock))) << Gui->Caption().toStdString();
    ASSERT_TRUE(WaitFor([&] { return !Gui->pnlTrybPracy->Caption().isEmpty(); })) << "live frames reach the panels";
    // The tag is one above the ignition state: state 0 gives tag 1.
    EXPECT_EQ(Gui->pnlStanStacyjki->Tag(), Model().GetIgnitionState() + 1);
    EXPECT_EQ(Gui->edtLicznikAwaryjnych->Text(), QStringLiteral("37"));

    Port->Vanish();
    ASSERT_TRUE(WaitFor([&] { return Model().LinkResult() == 1; }));
    EXPECT_FALSE(Gui->ConnectingMode());
    EXPECT_FALSE(Gui->FirmwareMode());
    EXPECT_EQ(Gui->pnlStanPolaczenia->Caption(), QStringLiteral("Нет подключения"));
    EXPECT_EQ(Gui->menuPolaczRozlacz->Caption(), QStringLiteral("Соединить"));
    EXPECT_TRUE(Gui->PageControlMain->isVisibleTo(Gui.get()));
}

TEST_F(Connect, ALineLostWhileConnectingLeavesTheWindowUsable)
{
    Plug();
    // The line must vanish while the connect is under way; any earlier and there would be no
    // connecting mode to leave.
    ASSERT_TRUE(WaitFor([&] { return Gui->ConnectingMode(); }));
    Port->Vanish();
    ASSERT_TRUE(WaitFor([&] { return Model().LinkResult() == 1; }));
    EXPECT_FALSE(Gui->ConnectingMode());
    EXPECT_FALSE(Gui->ProgressBar1->isVisibleTo(Gui.get()));
    EXPECT_TRUE(Gui->menuSterownik->Enabled());
    EXPECT_TRUE(Gui->edtpnlDolnyInfo->Text().isEmpty());
}

TEST_F(Connect, ABootLoaderAnswerGivesFirmwareMode)
{
    QByteArray identification = Sim.Identification();
    // This one byte of the identification makes the window take the controller for its boot
    // loader; the rest stays as it was.
    identification[TIdentyfikacjaSterownika::Kind] = 1;
    Sim.SetIdentification(identification);
    Plug();
    ASSERT_TRUE(WaitFor([&] { return Gui->FirmwareMode(); }));
    EXPECT_FALSE(Gui->ConnectingMode());
    EXPECT_EQ(Gui->pnlStanPolaczenia->Caption(), QStringLiteral("Firmware"));
    // The page hangs directly on the main panel, which is why it can be seen while the page
    // control is hidden.
    EXPECT_EQ(Gui->tbsFirmware->Parent(), Gui->pnlGlowny);
    EXPECT_FALSE(Gui->PageControlMain->isVisibleTo(Gui.get())) << "the firmware page alone";
    EXPECT_TRUE(Gui->menuObd->Enabled());

    // F11 switches the full screen, and the firmware page stays alone: no
    // tile menu leads to other pages.
    Gui->resize(1024, 700);
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    for (const bool fullScreen : { true, false }) {
        QWidget* focus = QApplication::focusWidget();
        // The key goes where a keyboard would send it, to the focused widget, or to the window
        // when nothing has the focus.
        QTest::keyClick(focus ? focus : Gui.get(), Qt::Key_F11);
        EXPECT_EQ(Gui->FullScreen(), fullScreen);
        EXPECT_TRUE(Gui->tbsFirmware->isVisible());
        EXPECT_EQ(Gui->tbsFirmware->Parent(), Gui->pnlGlowny);
        EXPECT_FALSE(Gui->PageViews().TabFull()->isVisible()) << "no tile menu";
        EXPECT_FALSE(Gui->PageControlMain->isVisible());
    }
}

TEST_F(Connect, AClickOrADoubleClickOnTheWorkStateAsksForOneFuelSwitch)
{
    SimEngine engine;
    Sim.SetEngine(&engine);
    Gui->resize(1024, 700);
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    Plug();
    // The caption is filled by live frames, so the panel has a work state to click on.
    ASSERT_TRUE(WaitFor([&] { return Connected() && !Gui->pnlTrybPracy->Caption().isEmpty(); }));
    const struct {
        const char* Name;
        void (*Input)(QWidget*, QPoint);
    } inputs[] = { { "click", WindowMouse::Click }, { "double click", WindowMouse::DoubleClick } };
    // The engine counts its switches over the whole test, so the number expected grows with each
    // input: 1 after the click, 2 after the double click.
    int asked = 0;
    for (const auto& input : inputs) {
        input.Input(Gui->pnlTrybPracy, Gui->pnlTrybPracy->rect().center());
        ++asked;
        EXPECT_TRUE(WaitFor([&] { return engine.FuelSwitches() >= asked; })) << input.Name;
        // The program's requests come in order: a second switch asked for
        // would have come before the next two requests.
        const std::size_t seen = Sim.Requests.size();
        // Two more requests show that the queue has moved on; only then does an unchanged count
        // prove that no second switch was asked for.
        EXPECT_TRUE(WaitFor([&] { return Sim.Requests.size() >= seen + 2; }));
        EXPECT_EQ(engine.FuelSwitches(), asked) << input.Name;
    }
}

TEST_F(Connect, OverThePacedLineWithTheWindowsSerialPort)
{
    SimPtyLine line;
    ASSERT_TRUE(line.Valid());
    const QString path = Folder.filePath(QStringLiteral("ttySIM"));
    // The port is opened through a link in the test's folder, so its name is the same whatever
    // terminal the system hands out.
    ASSERT_TRUE(QFile::link(line.SlavePath(), path));
    Gui->MorvConnection1->SetPortName(path);
    Gui->SerialPort1->SetSynchronousOpen(false);
    // SetCommPort() is not called here, so the connection works through the window's own serial
    // port.
    ASSERT_TRUE(Gui->MorvConnection1->Open());
    ASSERT_TRUE(WaitFor([&] { return Connected(); }));
    EXPECT_EQ(Gui->pnlStanPolaczenia->Caption(), QStringLiteral("Подключён"));
    EXPECT_EQ(Gui->menuPolaczRozlacz->Caption(), QStringLiteral("Рассоединить"));
    ASSERT_TRUE(WaitFor([&] { return !Gui->pnlTrybPracy->Caption().isEmpty(); }));
    Gui->MorvConnection1->Close();
    // The result is waited for, as closing need not be finished when Close() returns.
    ASSERT_TRUE(WaitFor([&] { return Model().LinkResult() == 1; }));
    EXPECT_FALSE(Gui->ConnectingMode());
}

} // namespace
