// What reaches a digital switch panel from the window by itself, checked by
// the frames the simulated panel receives: status frames on live frames,
// keep-alives only while its settings show, nothing but a session with the
// panel option off, the preview level on the repeat timer; and the panel's
// page after its information and settings arrive.
#include "controller/TSterownik.h"
#include "mainwindow/TGasLevelWindow.h"
#include "mainwindow/TSwitchPanelDrive.h"
#include "mainwindow/TSwitchPanelPage.h"
#include "mainwindow/TSwitchPanelViews.h"
#include "pages/TFrmWskaznikPoziomuGazu.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TTimer.h"
#include "tests/mainwindow/SwitchPanelFixture.h"
#include "tests/support/ScriptedDialogs.h"

#include <QPushButton>
#include <QTest>

namespace {

class SwitchPanelDrive : public SwitchPanelFixture {
protected:
    void SetUp() override
    {
        SwitchPanelFixture::SetUp();
        ConnectDigitalPanel();
    }
    void OpenSettings() { QTest::mouseClick(Views().Page().Button9->Button(), Qt::LeftButton); }
    TFrmWskaznikPoziomuGazu& GasLevel() { return *Views().GasLevel().Window(); }
    // Waits for Count more live frames.
    bool LiveFrames(int Count)
    {
        const int until = Sim.Memory().LiveReplies + Count;
        return QTest::qWaitFor([&] { return Sim.Memory().LiveReplies >= until; }, 30000);
    }
    void UseDigitalPanel(bool On)
    {
        TProgramOptions options = Gui->ProgramOptions();
        options.DigitalSwitchPanel = On;
        Gui->ApplyProgramOptions(options);
    }

    ScriptedDialogs Unscripted;
};

TEST_F(SwitchPanelDrive, LiveFramesSendStatusKeepAlivesOrOnlyASession)
{
    struct Case {
        const char* name;
        bool option;
        bool settingsShown;
        bool offline;
        bool displays, keepAlives, session;
    };
    const Case cases[] = {
        { "option on: status frames", true, false, false, true, false, false },
        { "option on, settings shown: keep-alives only", true, true, false, false, true, false },
        { "option off: nothing", false, false, false, false, false, false },
        { "option off, the panel offline: a session", false, false, true, false, false, true },
    };
    // The preview's repeat stays out of the count.
    Model().RepeatTimer()->SetInterval(600000);
    for (const Case& c : cases) {
        UseDigitalPanel(c.option);
        if (c.settingsShown)
            OpenSettings();
        // The session may leave on the first live frame after the panel went
        // offline (when the last one is over five seconds old), so it counts
        // from there.
        const int sessionsOffline = Panel().Sessions;
        if (c.offline)
            Model().SwitchPanel().GoOffline();
        ASSERT_TRUE(LiveFrames(2)) << c.name;
        const int displays = Panel().Displays, keepAlives = Panel().KeepAlives;
        const int sessions = c.offline ? sessionsOffline : Panel().Sessions;
        // What is due comes within a few frames; a session waits out the
        // five seconds since the last one. The wait ends as soon as all of
        // it came, so its limit only serves a machine under load.
        const int until = Sim.Memory().LiveReplies + 6;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return Sim.Memory().LiveReplies >= until && (!c.displays || Panel().Displays > displays)
                    && (!c.keepAlives || Panel().KeepAlives > keepAlives)
                    && (!c.session || Panel().Sessions > sessions);
            },
            60000))
            << c.name;
        EXPECT_EQ(Panel().Displays > displays, c.displays) << c.name;
        EXPECT_EQ(Panel().KeepAlives > keepAlives, c.keepAlives) << c.name;
        EXPECT_EQ(Panel().Sessions > sessions, c.session) << c.name;
        GasLevel().Close();
        if (c.offline) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return Model().Switch().IsSwitchPanelOnline(); }, 30000)) << c.name;
        }
    }
}

TEST_F(SwitchPanelDrive, TheRepeatTimerRunsOnlyWhileTheSettingsShowAndLightsThePreviewOnEachTick)
{
    EXPECT_FALSE(Model().RepeatTimer()->Enabled());
    OpenSettings();
    ASSERT_TRUE(Views().GasLevel().SettingsShown());
    EXPECT_TRUE(Model().RepeatTimer()->Enabled());

    // Three ticks, three frames with the preview level: the live frames
    // meanwhile send keep-alives only.
    Model().RepeatTimer()->SetInterval(100);
    const int before = Panel().Displays;
    ASSERT_TRUE(QTest::qWaitFor([&] { return Panel().Displays >= before + 3; }, 30000));
    EXPECT_TRUE(Model().RepeatTimer()->Enabled());

    UseDigitalPanel(false);
    EXPECT_FALSE(Model().RepeatTimer()->Enabled()) << "the panel's option off stops it";
    UseDigitalPanel(true);
    EXPECT_TRUE(Model().RepeatTimer()->Enabled());
    GasLevel().Close();
    EXPECT_FALSE(Model().RepeatTimer()->Enabled()) << "closing the window stops it";
}

TEST_F(SwitchPanelDrive, ThePageShowsThePanelsStateVersionAndKind)
{
    EXPECT_EQ(Views().Page().infoCentralkiStanProgramu->Caption(), QStringLiteral("ОК"));
    EXPECT_EQ(Views().Page().infoCentralkiStanProgramu->Color(), 0x00FF00u);
    // Version 3 of firmware 1.2.3, built 2018-05-01.
    EXPECT_EQ(Views().Page().infoCentralkiWersja->Caption(), QStringLiteral("3 (0.1.2.3, 2018-05-01)"));
    EXPECT_EQ(Views().Page().infoCentralkiNazwa->Caption(), QStringLiteral("RGB"));
    EXPECT_EQ(Model().ConnectStage(), 11);

    // A panel that lost its data: the fields empty, the kind unknown.
    Model().SwitchPanel().ClearInfo();
    Raise(cePanelData);
    EXPECT_EQ(Views().Page().infoCentralkiStanProgramu->Caption(), QString());
    EXPECT_EQ(Views().Page().infoCentralkiWersja->Caption(), QString());
    EXPECT_EQ(Views().Page().infoCentralkiNazwa->Caption(), QStringLiteral("-"));
    EXPECT_EQ(Gui->infoCentralkiNumerSeryjny->Caption(), QString());

    // The read button asks again.
    const int sessions = Panel().Sessions;
    QTest::mouseClick(Views().Page().btnCzytajInfoCentralki->Button(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Views().Page().infoCentralkiNazwa->Caption() == "RGB"; }, 30000));
    EXPECT_EQ(Panel().Sessions, sessions + 1);
}

TEST_F(SwitchPanelDrive, TheIgnitionWarningComesOnceFromItsTimer)
{
    ScriptedDialogs dialogs;
    Raise(ceSettingsWrittenOnce);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.Messages().empty(); }, 30000));
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_TRUE(dialogs.Messages()[0].text.startsWith(QStringLiteral("Зажигание включено")));
    EXPECT_EQ(dialogs.Messages()[0].flags & MB_ICONWARNING, unsigned(MB_ICONWARNING));
    EXPECT_FALSE(Gui->tmrKomunikatRIRUDAZ->Enabled());
}

} // namespace
