// The main oscilloscope's recording when the line to the controller is lost
// or a file is opened, against the simulated engine on the paced
// pseudo-terminal: what was recorded stays when the controller it was made
// of answers again, is read and saved as it was made whatever controller
// answers since, and recorded values reach the live views only while the
// user browses them.
#include "controller/TIdentyfikacjaSterownika.h"
#include "controller/archive/ArchiveFile.h"
#include "controller/archive/ArchiveFormat.h"
#include "controller/archive/TArchiveContent.h"
#include "controls/TKontrolkaCW.h"
#include "controls/TKontrolkaPB.h"
#include "controls/TScope.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TGasInjectorView.h"
#include "mainwindow/TGasLevelWindow.h"
#include "mainwindow/TLiveScopes.h"
#include "mainwindow/TLiveValuePanels.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TScopePage.h"
#include "mainwindow/TScopeToolbar.h"
#include "mainwindow/TSwitchPanelViews.h"
#include "pages/TFrmWskaznikPoziomuGazu.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TModalResult.h"
#include "platform/vcl/TPaintBox.h"
#include "platform/vcl/TSpeedButton.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/mainwindow/ScopeOnPtyFixture.h"
#include "tests/support/MenuClicks.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SimController.h"
#include "tests/support/SimEngine.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

namespace {

constexpr int StartAnewQuestion = 960;
// The pause button's tag while the recording is paused.
constexpr int PausedTag = 184;
// The manifold pressure: an analogue input, which a longer status moves.
constexpr int ManifoldPressure = 3;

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
    // The controller now answers with another identification.
    void ChangeIdentification(const std::function<void(QByteArray&)>& Change)
    {
        Line.WithController([&](SimController& Sim) {
            QByteArray block = Sim.Identification();
            Change(block);
            Sim.SetIdentification(block);
        });
    }
    // The side panel's value of a live value.
    QString Shown(int Id) { return Gui->LiveViews().Panels().Find(Id)->ValuePanel()->Caption(); }
    // The user moves the cursor over the recording: the side panel shows the
    // record under it.
    void Browse()
    {
        QTest::mouseMove(&Scope(), QPoint(Scope().Width() / 2 + 1, Scope().Height() / 2));
        QTest::mouseMove(&Scope(), QPoint(Scope().Width() / 2, Scope().Height() / 2));
    }
    void ClickPause() { QTest::mouseClick(Gui->ScopePage().Toolbar().spdbtnScopePause->Button(), Qt::LeftButton); }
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
    ChangeIdentification([](QByteArray& Block) {
        char& layout = Block[TIdentyfikacjaSterownika::Layout];
        layout = layout == 2 ? 0 : 2;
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

// A kept recording of another layout reads the values recorded wherever it
// is read: at the cursor, after its trace is hidden and shown by right clicks
// on the side panel's bar, and from the file it is saved into.
TEST_F(RecordingOnPty, AKeptRecordingOfAnotherLayoutReadsTheValuesRecorded)
{
    ASSERT_FALSE(RecordThenFallSilent().isEmpty());
    ChangeIdentification([](QByteArray& Block) {
        char& layout = Block[TIdentyfikacjaSterownika::Layout];
        layout = layout == 2 ? 0 : 2;
    });
    Dialogs.Answer(IDNO);
    AnswerAgain();
    ASSERT_TRUE(LiveDataFlow());
    ASSERT_TRUE(WaitFor([&] { return !Dialogs.Messages().empty(); }));
    ASSERT_TRUE(Scope().Browsing());
    Browse();
    const QString recorded = Shown(ManifoldPressure);
    ASSERT_TRUE(QString(recorded).remove(QRegularExpression("[^0-9]")).startsWith("035")) << qPrintable(recorded);

    // Back on the oscilloscope page, which the connect may have left.
    Gui->ActivatePage(Gui->tbsOscyloskop);
    TPaintBox* bar = Gui->LiveViews().Panels().Find(ManifoldPressure)->Bar();
    ASSERT_TRUE(WaitFor([&] { return bar->isVisible(); }));
    QTest::mouseClick(bar, Qt::RightButton, {}, bar->rect().center());
    QTest::mouseClick(bar, Qt::RightButton, {}, bar->rect().center());
    ASSERT_TRUE(Scope().FindChannel(ManifoldPressure)->Shown);
    Browse();
    EXPECT_EQ(Shown(ManifoldPressure), recorded) << "the trace hidden and shown";

    const QString file = Folder.filePath(QStringLiteral("kept.Scope"));
    Dialogs.AnswerFile(file);
    QTest::mouseClick(Gui->ScopePage().Toolbar().spdbtnScopeZapisz->Button(), Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(file));
    Dialogs.AnswerFile(file);
    QTest::mouseClick(Gui->ScopePage().Toolbar().spdbtnScopeOdczytaj->Button(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !Scope().Live() && Scope().RecordCount() > 0; }));
    Browse();
    EXPECT_EQ(Shown(ManifoldPressure), recorded) << "the recording saved and opened again";
    EXPECT_TRUE(SpeedShown().startsWith("2500")) << qPrintable(SpeedShown());
}

// A kept recording of another layout is shown in the form its own layout
// gave each value: a value the new layout lacks keeps its trace, and a time
// keeps its decimals in the trace's legend and at the cursor.
TEST_F(RecordingOnPty, AKeptRecordingOfAnotherLayoutIsShownInItsOwnForm)
{
    constexpr int GasPressure = 4, FirstGasTime = 14;
    const QRegularExpression hundredths(QStringLiteral("^\\d+[.,]\\d\\d$"));
    // Gas times in hundredths of a millisecond.
    ChangeIdentification([](QByteArray& Block) { Block[TIdentyfikacjaSterownika::GasTimeFactor] = 10; });
    ASSERT_FALSE(RecordThenFallSilent().isEmpty());
    // One analogue input, which has no gas pressure, and gas times in
    // tenths.
    ChangeIdentification([](QByteArray& Block) {
        Block[TIdentyfikacjaSterownika::AnalogInputs] = 1;
        Block[TIdentyfikacjaSterownika::GasTimeFactor] = static_cast<char>(200);
    });
    Dialogs.Answer(IDNO);
    AnswerAgain();
    ASSERT_TRUE(LiveDataFlow());
    ASSERT_TRUE(WaitFor([&] { return !Dialogs.Messages().empty(); }));
    ASSERT_TRUE(Scope().Browsing());
    EXPECT_TRUE(Scope().FindChannel(GasPressure)->Shown) << "the gas pressure was recorded";
    const QString legend = SysUtils::FormatFloat(Scope().FindChannel(FirstGasTime)->Format, 1.0);
    EXPECT_TRUE(hundredths.match(legend.section(QLatin1Char(' '), 0, 0)).hasMatch()) << qPrintable(legend);
    // Back on the oscilloscope page, which the connect may have left.
    Gui->ActivatePage(Gui->tbsOscyloskop);
    ASSERT_TRUE(WaitFor([&] { return Scope().isVisible(); }));
    Browse();
    const QString shown = Gui->GasInjectors().InjectionTimePanels().front()->Bar2()->ValuePanel()->Caption().trimmed();
    EXPECT_TRUE(hundredths.match(shown).hasMatch()) << qPrintable(shown);
    // The traces' defaults brought back keep the recorded value's trace.
    Dialogs.Answer(IDOK);
    QTest::mouseClick(Gui->ScopePage().Toolbar().spdbtnScopeUstawienia->Button(), Qt::LeftButton);
    EXPECT_TRUE(Scope().FindChannel(GasPressure)->Shown) << "the defaults hid the recorded gas pressure";
}

// Another controller of the same layout cannot go on with the recording
// either: the user is asked, and a kept recording stays paused until the user
// starts anew.
TEST_F(RecordingOnPty, AnotherControllerOfTheSameLayoutAsksBeforeGoingOn)
{
    const QByteArray first = RecordThenFallSilent();
    ASSERT_FALSE(first.isEmpty());
    const std::uint32_t before = Scope().RecordCount();
    ChangeIdentification([](QByteArray& Block) { Block[TIdentyfikacjaSterownika::Identity] ^= 1; });
    Dialogs.Answer(IDNO);
    AnswerAgain();
    ASSERT_TRUE(LiveDataFlow());
    ASSERT_TRUE(WaitFor([&] { return !Dialogs.Messages().empty(); }));
    EXPECT_EQ(Dialogs.Messages().front().text, Gui->LanguageModule()->GetMessageText(StartAnewQuestion));
    ASSERT_TRUE(RequestsPass(6));
    EXPECT_EQ(Scope().RecordCount(), before);
    EXPECT_EQ(Record(0), first);
    EXPECT_TRUE(Scope().Browsing());

    // Play asks again; kept, the recording stays paused as it records nothing.
    Dialogs.Answer(IDNO);
    ClickPause();
    ASSERT_EQ(Dialogs.Messages().size(), 2u);
    EXPECT_TRUE(Scope().Browsing());
    EXPECT_EQ(Gui->ScopePage().Toolbar().spdbtnScopePause->Tag(), PausedTag);
    // Started anew, it records the controller that answers.
    Dialogs.Answer(IDYES);
    ClickPause();
    EXPECT_FALSE(Scope().Browsing());
    ASSERT_TRUE(WaitFor([&] { return Scope().RecordCount() > 0 && Record(0) != first; }));
}

TEST_F(RecordingOnPty, TheControllerAnsweringAgainKeepsTheUsersPause)
{
    Connect();
    ASSERT_TRUE(WaitFor([&] { return Scope().RecordCount() >= 5; }));
    ClickPause();
    ASSERT_TRUE(Scope().Browsing());
    Line.WithController([](SimController& Sim) { Sim.Faults().Next(SimFaultScript::TFault::Silent); });
    ASSERT_TRUE(WaitFor([&] { return Model().LinkResult() == 6; }));
    AnswerAgain();
    ASSERT_TRUE(LiveDataFlow());
    ASSERT_TRUE(RequestsPass(6));
    EXPECT_TRUE(Scope().Browsing());
    EXPECT_EQ(Gui->ScopePage().Toolbar().spdbtnScopePause->Tag(), PausedTag);
    EXPECT_TRUE(Dialogs.Messages().empty());
}

// A settings file opened while the controller records, to be shown or
// uploaded.
struct TFileOpening {
    const char* Name;
    bool Shown;
};

void PrintTo(const TFileOpening& Opening, std::ostream* Out)
{
    *Out << Opening.Name;
}

class RecordingAcrossASettingsFileOnPty : public RecordingOnPty, public ::testing::WithParamInterface<TFileOpening> {
protected:
    static QByteArray Identity(const TArchiveContent& Content)
    {
        return Content.Sections[ArchiveFormat::secIdentification].mid(TIdentyfikacjaSterownika::Identity,
            TIdentyfikacjaSterownika::IdentityLength);
    }
};

TEST_P(RecordingAcrossASettingsFileOnPty, TheRecordingStaysAndGoesOnWithTheController)
{
    Connect();
    ASSERT_TRUE(WaitFor([&] { return Scope().RecordCount() >= 10 && SpeedShown().startsWith("2500"); }));
    const QByteArray first = Record(0);
    // The file is of another controller.
    TArchiveContent other = Model().Archives().ControllerContent();
    const QByteArray controller = Identity(other);
    other.Sections[ArchiveFormat::secIdentification][TIdentyfikacjaSterownika::Identity] ^= 1;
    const QString file = Folder.filePath(QStringLiteral("car.Set"));
    ASSERT_TRUE(Model().Archives().WriteArchive(0, file, other));
    Dialogs.AnswerFile(file);
    if (GetParam().Shown) {
        // Read into the program, the parts window's first mode.
        Dialogs.AnswerForm([](TForm&) { return mrOk; });
        MenuClicks::Click(Gui->menuOdczytajUstawienia);
        ASSERT_TRUE(Model().ArchiveMode());
    } else {
        MenuClicks::Click(Gui->menuSzybkieWgrywanieUstawien1);
    }
    const std::uint32_t opened = Scope().RecordCount();
    EXPECT_GE(opened, 10u);
    EXPECT_EQ(Record(0), first);

    if (GetParam().Shown) {
        // Nothing of the controller's live state stands beside the file.
        EXPECT_TRUE(SpeedShown().isEmpty()) << qPrintable(SpeedShown());
        EXPECT_TRUE(Gui->pnlTrybPracy->Caption().isEmpty()) << qPrintable(Gui->pnlTrybPracy->Caption());
        EXPECT_TRUE(Gui->pnlStanStacyjki->Caption().isEmpty()) << qPrintable(Gui->pnlStanStacyjki->Caption());
        // Saved beside the file, the recording names the controller it was
        // made of.
        const QString saved = Folder.filePath(QStringLiteral("recording.Scope"));
        Dialogs.AnswerFile(saved);
        QTest::mouseClick(Gui->ScopePage().Toolbar().spdbtnScopeZapisz->Button(), Qt::LeftButton);
        EXPECT_EQ(Identity(ArchiveFile::Read(ArchiveFile::Load(saved), 1, Model().Archives().ArchiveLayout)),
            controller);
        // The user connects again.
        TMenuItem* port = OfferThePtyPort();
        ASSERT_NE(port, nullptr);
        MenuClicks::Click(port);
    }
    ASSERT_TRUE(LiveDataFlow());
    ASSERT_TRUE(WaitFor([&] { return Scope().RecordCount() > opened + 5; }));
    EXPECT_EQ(Record(0), first);
    EXPECT_FALSE(Scope().Browsing());
    EXPECT_TRUE(Dialogs.Messages().empty()) << qPrintable(Dialogs.Messages().front().text);
}

INSTANTIATE_TEST_SUITE_P(Openings, RecordingAcrossASettingsFileOnPty,
    ::testing::Values(TFileOpening{ "Shown", true }, TFileOpening{ "Uploaded", false }),
    [](const ::testing::TestParamInfo<TFileOpening>& Info) { return std::string(Info.param.Name); });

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
