// The main oscilloscope's recording when the line to the controller is lost,
// against the simulated engine on the paced pseudo-terminal: what was
// recorded stays when a controller answers again, and recorded values reach
// the live views only while the user browses them.
#include "controller/TIdentyfikacjaSterownika.h"
#include "controls/TKontrolkaPB.h"
#include "controls/TScope.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TGasLevelWindow.h"
#include "mainwindow/TLiveScopes.h"
#include "mainwindow/TLiveValuePanels.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TScopePage.h"
#include "mainwindow/TScopeToolbar.h"
#include "mainwindow/TSwitchPanelViews.h"
#include "pages/TFrmWskaznikPoziomuGazu.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TSpeedButton.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/mainwindow/ScopeOnPtyFixture.h"
#include "tests/support/MenuClicks.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SimController.h"
#include "tests/support/SimEngine.h"

#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

namespace {

constexpr int StartAnewQuestion = 960;

class RecordingOnPty : public ScopeOnPtyFixture {
protected:
    // A record the oscilloscope holds, oldest first; empty when not held.
    QByteArray Record(int Index)
    {
        const std::uint8_t* record = Scope().HeldRecord(Index);
        return record ? QByteArray(reinterpret_cast<const char*>(record), Scope().RecordSize()) : QByteArray();
    }
    // The engine recorded at 2500 rpm, then the controller falls silent and
    // the window searches for it; the first record is returned.
    QByteArray RecordThenFallSilent()
    {
        Connect();
        EXPECT_TRUE(WaitFor([&] { return Scope().RecordCount() >= 10 && SpeedShown().startsWith("2500"); }));
        Line.WithController([](SimController& Sim) { Sim.Faults().Next(SimFaultScript::TFault::Silent); });
        EXPECT_TRUE(WaitFor([&] { return Model().LinkResult() == 6; }));
        return Record(0);
    }
    // The engine speeds up and the controller answers again.
    void AnswerAgain()
    {
        Line.WithController([&](SimController& Sim) {
            Engine.State.Speed = 3000;
            Sim.Faults().Recover();
        });
    }
    // Where the main oscilloscope's channels read their values.
    std::vector<int> ChannelPlaces()
    {
        std::vector<int> places;
        for (const int id : Scope().ChannelIds())
            places.push_back(Scope().FindChannel(id)->Offset);
        return places;
    }

    ScriptedDialogs Dialogs;
};

TEST_F(RecordingOnPty, TheRecordingGoesOnWhenTheControllerAnswersAgain)
{
    const QByteArray first = RecordThenFallSilent();
    ASSERT_FALSE(first.isEmpty());
    const std::uint32_t before = Scope().RecordCount();

    AnswerAgain();
    ASSERT_TRUE(LiveDataFlow());
    ASSERT_TRUE(WaitFor([&] { return SpeedShown().startsWith("3000") && Scope().RecordCount() > before + 5; }));
    EXPECT_EQ(Record(0), first) << "the records before the line was lost stay";
    EXPECT_FALSE(Scope().Browsing()) << "the recording follows the controller again";
    EXPECT_TRUE(Dialogs.Messages().empty());
}

// A controller that answers in another record layout: the user decides
// whether the recording so far is dropped.
class RecordingOfAnotherLayoutOnPty : public RecordingOnPty, public ::testing::WithParamInterface<int> {};

TEST_P(RecordingOfAnotherLayoutOnPty, TheUserIsAskedBeforeTheRecordingStartsAnew)
{
    const QByteArray first = RecordThenFallSilent();
    ASSERT_FALSE(first.isEmpty());
    const std::uint32_t before = Scope().RecordCount();
    const std::vector<int> recordedPlaces = ChannelPlaces();
    // The controller now answers with its status one byte longer: every
    // input lies a byte further on.
    Line.WithController([](SimController& Sim) {
        QByteArray block = Sim.Identification();
        char& layout = block[TIdentyfikacjaSterownika::Layout];
        layout = layout == 2 ? 0 : 2;
        Sim.SetIdentification(block);
    });
    Dialogs.Answer(GetParam());
    AnswerAgain();
    ASSERT_TRUE(LiveDataFlow());
    ASSERT_TRUE(WaitFor([&] { return !Dialogs.Messages().empty(); }));
    EXPECT_EQ(Dialogs.Messages().front().text, Gui->LanguageModule()->GetMessageText(StartAnewQuestion));
    ASSERT_TRUE(WaitFor([&] { return SpeedShown().startsWith("3000"); }));

    if (GetParam() == IDYES) {
        ASSERT_TRUE(WaitFor([&] { return Scope().RecordCount() > 0 && Record(0) != first; }));
        EXPECT_FALSE(Scope().Browsing());
        EXPECT_NE(ChannelPlaces(), recordedPlaces);
        return;
    }
    // Kept as it was made: paused, read in its own layout, taking nothing
    // of the controller's.
    ASSERT_TRUE(RequestsPass(6));
    EXPECT_EQ(Scope().RecordCount(), before);
    EXPECT_EQ(Record(0), first);
    EXPECT_TRUE(Scope().Browsing());
    EXPECT_EQ(ChannelPlaces(), recordedPlaces);
    EXPECT_TRUE(SpeedShown().startsWith("3000")) << "the live views show the controller, not the kept recording";
    // Cleared, the oscilloscope records the controller in its layout.
    Dialogs.Answer(IDOK);
    QTest::mouseClick(Gui->ScopePage().Toolbar().spdbtnScopeKasujPrzebiegi->Button(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return Scope().RecordCount() > 0; }));
    EXPECT_NE(Record(0), first);
    EXPECT_NE(ChannelPlaces(), recordedPlaces);
}

INSTANTIATE_TEST_SUITE_P(Answers, RecordingOfAnotherLayoutOnPty, ::testing::Values(IDYES, IDNO),
    [](const ::testing::TestParamInfo<int>& Info) {
        return std::string(Info.param == IDYES ? "StartAnew" : "KeepIt");
    });

// What the user does while no controller is connected that has the live
// views take their values again.
struct TAction {
    const char* Name;
    std::function<void(TFrmGui&)> Do;
};

void PrintTo(const TAction& Action, std::ostream* Out)
{
    *Out << Action.Name;
}

class RecordingAfterTheLineClosedOnPty : public RecordingOnPty, public ::testing::WithParamInterface<TAction> {};

TEST_P(RecordingAfterTheLineClosedOnPty, TheRecordReachesTheLiveViewsOnlyWhenTheUserBrowsesIt)
{
    Connect();
    ASSERT_TRUE(WaitFor([&] { return Scope().RecordCount() >= 5 && SpeedShown().startsWith("2500"); }));
    // The line closes.
    MenuClicks::Click(Gui->menuPolaczRozlacz);
    ASSERT_TRUE(WaitFor([&] { return Model().LinkResult() == 1; }));
    ASSERT_TRUE(Scope().Browsing()) << "the recording stays to be browsed";
    ASSERT_TRUE(SpeedShown().isEmpty()) << qPrintable(SpeedShown());

    GetParam().Do(*Gui);
    EXPECT_TRUE(SpeedShown().isEmpty()) << "the recording is not live: " << qPrintable(SpeedShown());
    EXPECT_TRUE(Gui->pnlTrybPracy->Caption().isEmpty()) << qPrintable(Gui->pnlTrybPracy->Caption());

    // The user browses the recording: the record under the cursor is shown.
    QTest::mouseMove(&Scope(), QPoint(Scope().Width() / 2, Scope().Height() / 2));
    EXPECT_TRUE(SpeedShown().startsWith("2500")) << qPrintable(SpeedShown());
    EXPECT_FALSE(Gui->pnlTrybPracy->Caption().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Actions, RecordingAfterTheLineClosedOnPty,
    ::testing::Values(TAction{ "GasLevelWindowOpened",
                          [](TFrmGui& Gui) {
                              MenuClicks::Click(Gui.SwitchPanelViews().menuRejestrOstatniegoTankowania);
                              ASSERT_TRUE(Gui.SwitchPanelViews().GasLevel().Window()->isVisible());
                          } },
        TAction{ "UnitsSwitched", [](TFrmGui& Gui) { MenuClicks::Click(Gui.menuJednostkiUSA); } }),
    [](const ::testing::TestParamInfo<TAction>& Info) { return std::string(Info.param.Name); });

} // namespace
