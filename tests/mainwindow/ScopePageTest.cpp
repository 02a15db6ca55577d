// The oscilloscope page: its toolbar clicked as a user does, the trace bars
// and the trace settings kept per value, the layout and zero line kept as
// UI state, its own window, and end to end against the simulated engine on
// the paced line: pausing, browsing with the cursor, exporting and clearing.
#include "controller/TIdentyfikacjaSterownika.h"
#include "controller/TPidObd.h"
#include "controls/TKontrolkaCW.h"
#include "controls/TKontrolkaPB.h"
#include "controls/TScope.h"
#include "controls/TSpinner.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TGasInjectorView.h"
#include "mainwindow/TGasLevelWindow.h"
#include "mainwindow/TLiveScopes.h"
#include "mainwindow/TLiveValuePanels.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TScopePage.h"
#include "mainwindow/TScopeToolbar.h"
#include "mainwindow/TScopeTraceStore.h"
#include "mainwindow/TSwitchPanelViews.h"
#include "pages/TFrmOscyloskop.h"
#include "pages/TFrmUstawieniaWykresu.h"
#include "pages/TFrmWskaznikPoziomuGazu.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TPaintBox.h"
#include "platform/vcl/TSpeedButton.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/mainwindow/GuiOnPtyFixture.h"
#include "tests/mainwindow/ScopeOnPtyFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/MenuClicks.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SimController.h"
#include "tests/support/SimEngine.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <array>
#include <cstring>
#include <functional>
#include <set>

using Vcl::Morvctrls::TKontrolkaPB;

namespace {

void Click(TSpeedButton* Button)
{
    QTest::mouseClick(Button->Button(), Qt::LeftButton);
}

// The CSV the page exported at the path the dialog was given: a click on
// the button with the file chosen, then the file's lines.
QStringList ExportCsv(ScriptedDialogs& Dialogs, TSpeedButton* Button, const QString& Path)
{
    Dialogs.AnswerFile(Path);
    Click(Button);
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

TEST(ScopeTraceStore, KeepsWholeGainsUnderTheValuesNamesAndNeverTheStrips)
{
    QTemporaryDir folder;
    TRegistryStore store(folder.filePath(QStringLiteral("r.reg")));
    TOpcjeProgramuRejestr options;
    options.SetRootKey(TRegKey{ &store, QString() });
    options.OpenKey(QStringLiteral("Software\\PELM\\PELM-VUSK"), true);

    EXPECT_EQ(TScopeTraceStore::NamePattern(4), QStringLiteral("W004%02d"));
    EXPECT_EQ(TScopeTraceStore::ValueName(262, 3), QStringLiteral("W26203"));
    TScopeChannelDisplay kept{ 2.7, 33, 0x123456, false };
    TScopeTraceStore::Save(options, kept, 4);
    EXPECT_EQ(options.ReadIntegerDef(QStringLiteral("W00401"), -1), 33);
    EXPECT_EQ(options.ReadIntegerDef(QStringLiteral("W00402"), -1), 2);
    EXPECT_EQ(options.ReadIntegerDef(QStringLiteral("W00403"), -1), 0x123456);
    EXPECT_FALSE(options.ReadBoolDef(QStringLiteral("W00404"), true));

    const TScopeChannelDisplay defaults{ 1.0, 70, 0x0000FF, true };
    TScopeChannelDisplay read = defaults;
    TScopeTraceStore::Load(options, read, 4, defaults);
    EXPECT_EQ(read.Gain, 2.0);
    EXPECT_EQ(read.Level, 33);
    EXPECT_EQ(read.Color, 0x123456);
    EXPECT_FALSE(read.Visible);
    // Nothing kept: the defaults, the gain rounded.
    TScopeChannelDisplay fresh{};
    TScopeTraceStore::Load(options, fresh, 5, { 1.6, 60, 0x80, true });
    EXPECT_EQ(fresh.Gain, 2.0);
    EXPECT_EQ(fresh.Level, 60);
    EXPECT_TRUE(fresh.Visible);

    for (const int strip : { -2, -1 }) {
        TScopeTraceStore::Save(options, kept, strip);
        TScopeChannelDisplay untouched = defaults;
        TScopeTraceStore::Load(options, untouched, strip, kept);
        EXPECT_EQ(untouched.Level, 70);
    }
    EXPECT_EQ(options.ReadIntegerDef(QStringLiteral("W-0201"), -1), -1);
    EXPECT_EQ(options.ReadIntegerDef(QStringLiteral("W-0101"), -1), -1);
}

class ScopePage : public GuiFixture {
protected:
    void ShowScopePage()
    {
        Gui->resize(1100, 720);
        Gui->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
        Gui->ActivatePage(Gui->tbsOscyloskop);
    }
    TScope& Scope() { return *Gui->LiveViews().Scopes().Main(); }
    TScopeToolbar& Bar() { return Gui->ScopePage().Toolbar(); }
    TKontrolkaPB* Panel(int Id) { return Gui->LiveViews().Panels().Find(Id); }
    // A recording of three records of a four-cylinder engine at 850 rpm.
    void LoadRecording()
    {
        std::array<std::uint8_t, 3 * 128> bytes{};
        for (int n = 0; n < 3; ++n) {
            std::uint8_t* record = bytes.data() + 128 * n;
            record[7] = 10;
            record[12] = 85;
            record[18] = 16;
            record[35] = 16;
        }
        Scope().LoadRecords(bytes.data(), bytes.size(), 100, 128);
    }
};

TEST_F(ScopePage, LayoutAndZeroLineButtonsDriveTheChartAndAreKeptAsUiState)
{
    ShowScopePage();
    EXPECT_EQ(Scope().Layout(), 1);
    EXPECT_TRUE(Bar().spdbtnScopeAutoRozmieszenie->Down());
    EXPECT_TRUE(Bar().spdbtnScopeMiejsceZerowe->Down());

    Click(Bar().spdbtnScopeReczneRozmieszczenie);
    EXPECT_EQ(Scope().Layout(), 0);
    EXPECT_TRUE(Bar().spdbtnScopeReczneRozmieszczenie->Down());
    EXPECT_FALSE(Bar().spdbtnScopeAutoRozmieszenie->Down());
    Click(Bar().spdbtnScopeWszystkieLinia);
    EXPECT_EQ(Scope().Layout(), 2);
    Click(Bar().spdbtnScopeMiejsceZerowe);
    EXPECT_FALSE(Scope().ZeroLine());
    EXPECT_FALSE(Bar().spdbtnScopeMiejsceZerowe->Down());
    EXPECT_TRUE(Bar().SpeedButton11->Down());
    const int zoom = Scope().Zoom();
    Click(Bar().spdbtnScopeZoomOut);
    EXPECT_GT(Scope().Zoom(), zoom);
    Click(Bar().spdbtnScopeZoomIn);
    EXPECT_EQ(Scope().Zoom(), zoom);

    Gui->SaveWindowState();
    auto key = OpenKey();
    EXPECT_EQ(key->ReadIntegerDef(QStringLiteral("25"), -1), 2);
    EXPECT_FALSE(key->ReadBoolDef(QStringLiteral("26"), true));

    key->WriteInteger(QStringLiteral("25"), 0);
    key->WriteBool(QStringLiteral("26"), true);
    Gui->LoadWindowState();
    EXPECT_EQ(Scope().Layout(), 0);
    EXPECT_TRUE(Scope().ZeroLine());
    EXPECT_TRUE(Bar().spdbtnScopeReczneRozmieszczenie->Down());
    EXPECT_TRUE(Bar().spdbtnScopeMiejsceZerowe->Down());
    EXPECT_FALSE(Bar().SpeedButton11->Down());
}

TEST_F(ScopePage, TraceBarsOpenTheSettingsAndARightClickTogglesTheTrace)
{
    ShowScopePage();
    TKontrolkaPB* panel = Panel(4);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());
    TPaintBox* bar = panel->Bar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }, 30000));
    // The stroke across the middle in the trace's colour, a white square.
    const QImage drawn = bar->grab().toImage();
    const int middle = bar->Height() / 2;
    EXPECT_EQ(drawn.pixelColor(bar->Width() / 2, middle + 1), QColor(Qt::red));
    EXPECT_EQ(drawn.pixelColor(bar->Width() / 2, 2), QColor(Qt::white));

    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->rect().center());
    TFrmUstawieniaWykresu& window = *Gui->FrmUstawieniaWykresu;
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(window.edtNazwa->Text(), Gui->LanguageModule()->GetLiveParamName(4));
    EXPECT_TRUE(window.CheckBox1->Checked());
    // The level is the automatic layout's: it can be set only in manual.
    EXPECT_FALSE(window.edtPoyzcjaY->isEnabled());
    Click(Bar().spdbtnScopeReczneRozmieszczenie);
    EXPECT_TRUE(window.edtPoyzcjaY->isEnabled());

    QTest::mouseClick(bar, Qt::RightButton, {}, bar->rect().center());
    const wykres* trace = Scope().FindChannel(4);
    EXPECT_FALSE(trace->Display.Visible);
    EXPECT_FALSE(trace->Shown);
    EXPECT_FALSE(window.CheckBox1->Checked());
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->grab().toImage().pixelColor(bar->Width() / 2, middle + 1), QColor(Qt::white));
    QTest::mouseClick(bar, Qt::RightButton, {}, bar->rect().center());
    EXPECT_TRUE(Scope().FindChannel(4)->Shown);

    // A second click on the same bar closes the settings; another page
    // closes them and hides the bars.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->rect().center());
    EXPECT_FALSE(window.isVisible());
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->rect().center());
    Gui->ActivatePage(Gui->tbsMapa);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(ScopePage, TheCylindersTimesHaveTraceBarsThatOpenAndToggleTheirTraces)
{
    Model().ActiveBlock[TIdentyfikacjaSterownika::InjectorOutputs] = 4;
    Raise(ceLiveStatusChanged);
    ShowScopePage();
    const auto& cylinders = Gui->GasInjectors().InjectionTimePanels();
    TKontrolkaPB* gas = cylinders[0]->Bar2();
    ASSERT_TRUE(gas->isVisible());
    TPaintBox* bar = gas->Bar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }, 30000));
    // The gas time's trace is blue and shown from the start.
    const int middle = bar->Height() / 2;
    EXPECT_EQ(bar->grab().toImage().pixelColor(bar->Width() / 2, middle + 1), QColor(Qt::blue));

    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->rect().center());
    TFrmUstawieniaWykresu& window = *Gui->FrmUstawieniaWykresu;
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(window.edtNazwa->Text(), Gui->LanguageModule()->GetLiveParamName(14));
    QTest::mouseClick(bar, Qt::RightButton, {}, bar->rect().center());
    EXPECT_FALSE(Scope().FindChannel(14)->Display.Visible);
    EXPECT_FALSE(window.CheckBox1->Checked());
    // The petrol time beside it has a bar of its own.
    TPaintBox* petrol = cylinders[0]->Bar1()->Bar();
    EXPECT_TRUE(petrol->isVisible());
    QTest::mouseClick(petrol, Qt::LeftButton, {}, petrol->rect().center());
    EXPECT_EQ(window.edtNazwa->Text(), Gui->LanguageModule()->GetLiveParamName(13));

    Gui->ActivatePage(Gui->tbsMapa);
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(ScopePage, TheColourDialogOpensOnTheTracesColourAndTheTraceTakesTheChoice)
{
    ShowScopePage();
    TKontrolkaPB* panel = Panel(5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->Bar()->isVisible(); }, 30000));
    wykres* trace = Scope().FindChannel(5);
    trace->Display.Color = 0x123456;
    QTest::mouseClick(panel->Bar(), Qt::LeftButton, {}, panel->Bar()->rect().center());
    TFrmUstawieniaWykresu& window = *Gui->FrmUstawieniaWykresu;
    ASSERT_TRUE(window.isVisible());
    ScriptedDialogs dialogs;
    dialogs.AnswerColour(0x00A0B0);
    QTest::mouseClick(window.pnlKolor, Qt::LeftButton, {}, window.pnlKolor->rect().center());
    ASSERT_EQ(dialogs.ColourRequests().size(), 1u);
    EXPECT_EQ(dialogs.ColourRequests()[0], 0x123456u);
    EXPECT_EQ(trace->Display.Color, 0x00A0B0);
    EXPECT_EQ(window.pnlKolor->Color(), 0x00A0B0);
}

TEST_F(ScopePage, TraceSettingsAreKeptPerValueAcrossRuns)
{
    ShowScopePage();
    wykres* trace = Scope().FindChannel(4);
    trace->Display.Gain = 2.7;
    trace->Display.Level = 44;
    Gui->SaveWindowState();
    auto key = OpenKey();
    EXPECT_EQ(key->ReadIntegerDef(QStringLiteral("W00402"), -1), 2);
    EXPECT_EQ(key->ReadIntegerDef(QStringLiteral("W00401"), -1), 44);
    EXPECT_EQ(key->ReadIntegerDef(QStringLiteral("W-0101"), -1), -1);

    // The next run's window reads them as it makes its channels.
    Gui.reset();
    Gui = std::make_unique<TFrmGui>(nullptr);
    Gui->Options().SetRootKey(Root());
    static_cast<TForm*>(Gui.get())->DoCreate();
    const wykres* again = Gui->LiveViews().Scopes().Main()->FindChannel(4);
    EXPECT_EQ(again->Display.Gain, 2.0);
    EXPECT_EQ(again->Display.Level, 44);

    ScriptedDialogs dialogs;
    dialogs.Answer(IDOK);
    Gui->resize(1100, 720);
    Gui->show();
    Gui->ActivatePage(Gui->tbsOscyloskop);
    Click(Gui->ScopePage().Toolbar().spdbtnScopeUstawienia);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text, Gui->LanguageModule()->GetMessageText(36));
    EXPECT_EQ(again->Display.Level, 70);
    EXPECT_EQ(again->Display.Gain, 1.0);
}

TEST_F(ScopePage, TheOwnWindowTakesTheChartAndGivesItBack)
{
    ShowScopePage();
    // The button is the administrator's.
    EXPECT_FALSE(Bar().spdbtnOscyloskopNoweOkno->Visible());
    Gui->EnterAdminMode();
    Gui->activateWindow();
    Click(Bar().spdbtnOscyloskopNoweOkno);
    TFrmOscyloskop* window = Gui->FrmOscyloskop;
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(Gui->pnlOscyloskop->Parent(), window);
    EXPECT_FALSE(Gui->tbsOscyloskop->TabVisible());
    EXPECT_EQ(Gui->PageControlMain->ActivePage(), Gui->tbsMapa);
    // As wide as the main window and as high as it can get; the chart fills
    // it inside its frame.
    EXPECT_EQ(window->size(), QSize(Gui->width(), Gui->minimumHeight()));
    EXPECT_EQ(Gui->pnlOscyloskop->geometry(), window->rect().adjusted(4, 4, -4, -4));
    // The chart shows in its window: the bars stay.
    EXPECT_TRUE(Panel(1)->Bar()->isVisible());

    Click(Bar().spdbtnOscyloskopNoweOkno);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(Gui->pnlOscyloskop->Parent(), Gui->tbsOscyloskop);
    EXPECT_TRUE(Gui->tbsOscyloskop->TabVisible());
    // Back on its page at the page's size, the newest data in sight.
    EXPECT_EQ(Gui->PageControlMain->ActivePage(), Gui->tbsOscyloskop);
    EXPECT_EQ(Gui->pnlOscyloskop->geometry(), Gui->tbsOscyloskop->rect());
}

TEST_F(ScopePage, FilesGoOnlyWhereTheyCanBeWritten)
{
    ShowScopePage();
    ScriptedDialogs dialogs;
    // Nothing recorded: no dialog at all.
    Click(Bar().spdbtnScopeExportCSV);
    EXPECT_TRUE(dialogs.FileRequests().empty());

    LoadRecording();
    const QStringList lines
        = ExportCsv(dialogs, Bar().spdbtnScopeExportCSV, Folder.filePath(QStringLiteral("engine.csv")));
    ASSERT_EQ(lines.size(), 4);
    ASSERT_EQ(dialogs.FileRequests().size(), 1u);
    EXPECT_TRUE(dialogs.FileRequests()[0].FileName.startsWith(QStringLiteral("Mark_Model_20240510_120000")))
        << qPrintable(dialogs.FileRequests()[0].FileName);
    for (const QString& line : lines)
        EXPECT_EQ(line.count(';'), 26) << qPrintable(line);
    EXPECT_EQ(lines[1].split(';')[1], QStringLiteral("850"));
}

// Every save the user starts either writes its file or says which file and
// why not: into a folder that cannot be made (its place holds a file), and
// over an older file with the write cut short (the file-size limit, which
// holds for root too), which leaves the older file as it was.
TEST_F(ScopePage, EverySaveThatFailsSaysWhichFileAndWhyAndKeepsTheOlderFile)
{
    ShowScopePage();
    LoadRecording();
    QFile blocker(Folder.filePath(QStringLiteral("afile")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    struct Kind {
        const char* name;
        QString extension;
        std::function<void()> start;
    };
    const Kind kinds[] = {
        { "settings", QStringLiteral("Set"), [&] { MenuClicks::Click(Gui->menuZapiszUstawienia); } },
        { "recording", QStringLiteral("Scope"), [&] { Click(Bar().spdbtnScopeZapisz); } },
        { "CSV", QStringLiteral("csv"), [&] { Click(Bar().spdbtnScopeExportCSV); } },
        { "picture", QStringLiteral("png"), [&] { Click(Bar().spdbtnScopeZapiszObraz); } },
    };
    const QString notWritten = Gui->LanguageModule()->GetMessageText(902);
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        ScriptedDialogs dialogs;
        const QString blocked = blocker.fileName() + QStringLiteral("/out.") + kind.extension;
        dialogs.AnswerFile(blocked);
        kind.start();
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        EXPECT_EQ(dialogs.Messages()[0].text,
            notWritten.arg(blocked) + QLatin1Char('\n') + QString::fromLocal8Bit(std::strerror(ENOTDIR)));
        EXPECT_EQ(dialogs.Messages()[0].flags, MB_OK | MB_ICONWARNING);

        const QString older = Folder.filePath(QStringLiteral("older.") + kind.extension);
        QFile file(older);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("older");
        file.close();
        dialogs.AnswerFile(older);
        dialogs.Answer(IDYES); // replace it
        {
            const FileSizeLimit limit(64);
            kind.start();
        }
        ASSERT_EQ(dialogs.Messages().size(), 3u);
        EXPECT_EQ(dialogs.Messages()[2].text,
            notWritten.arg(older) + QLatin1Char('\n') + QString::fromLocal8Bit(std::strerror(EFBIG)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("older"));
        file.close();
    }
    for (const QString& name : QDir(Folder.path()).entryList(QDir::Files | QDir::Hidden)) {
        if (name.startsWith(QLatin1String("older."))) {
            EXPECT_EQ(name.count(QLatin1Char('.')), 1) << "a part of a file is left: " << name.toStdString();
        }
    }
}

TEST_F(ScopePage, TheCursorReadsTheFuelSystemStatusAndTheWorkStateOfItsRecord)
{
    ShowScopePage();
    Gui->LiveViews().Panels().Create(259);
    std::array<std::uint8_t, 2 * 128> bytes{};
    for (int n = 0; n < 2; ++n) {
        std::uint8_t* record = bytes.data() + 128 * n;
        record[7] = 10;
        record[8] = 3;
        record[18] = 16;
        // The model keeps bank 2 at byte 126 and bank 1 at byte 127.
        record[126] = 4;
        record[127] = 2;
    }
    // A recording opened from a file, as the model reports it.
    Model().Archives().RecordingLoaded = true;
    Scope().LoadRecords(bytes.data(), bytes.size(), 100, 128);
    Gui->ScopePage().SetPauseState(true);
    // The newest records stand at the right end of the plot.
    QTest::mouseMove(&Scope(), QPoint(Scope().Width() - 145, Scope().Height() / 2));
    EXPECT_EQ(Panel(259)->ValuePanel()->Caption().trimmed(),
        TPidObd::FuelSystemStatusText(2) + QStringLiteral("; ") + TPidObd::FuelSystemStatusText(4));
    EXPECT_EQ(Gui->pnlTrybPracy->Caption(),
        Gui->LanguageModule()->GetWorkStateText(TFrmGui::WorkStateTextId(3, false)));
}

TEST_F(ScopePage, TheGasLevelWindowReadsTheRecordUnderTheCursorAndLiveFramesLeaveIt)
{
    ShowScopePage();
    // Sensor byte and lit LEDs (the highest bit names the level) at offset
    // 8 of the second item; an older record has a second item too short.
    struct Case {
        int Sensor, Leds, Level;
        bool ShortItem;
    };
    const Case cases[]
        = { { 150, 0x1F, 5, false }, { 60, 0x05, 3, false }, { 0, 0x00, 0, false }, { 99, 0x01, 0, true } };
    // Two records a case: the plot shows every second record.
    constexpr int RecordCount = 2 * static_cast<int>(std::size(cases));
    std::array<std::uint8_t, RecordCount * 128> bytes{};
    for (int n = 0; n < RecordCount; ++n) {
        std::uint8_t* record = bytes.data() + 128 * n;
        const Case& c = cases[n / 2];
        record[7] = 10;
        record[18] = c.ShortItem ? 8 : 16;
        record[19 + 8] = static_cast<std::uint8_t>(c.Sensor);
        record[19 + 9] = static_cast<std::uint8_t>(c.Leds);
    }
    Model().Archives().RecordingLoaded = true;
    Scope().LoadRecords(bytes.data(), bytes.size(), 100, 128);
    Gui->ScopePage().SetPauseState(true);
    MenuClicks::Click(Gui->SwitchPanelViews().menuRejestrOstatniegoTankowania);
    TFrmWskaznikPoziomuGazu& window = *Gui->SwitchPanelViews().GasLevel().Window();
    ASSERT_TRUE(window.isVisible());
    const TParametrBiezacy& voltage = *Model().GetLiveValue(9);
    const auto volts
        = [&voltage](int Raw) { return QString::asprintf("%4.2f V", (Raw + voltage.Offset) * voltage.Scale); };
    // The pointer swept over the plot from the right to the oldest record:
    // at each record the window shows its reading.
    std::set<int> seen;
    for (int x = Scope().Width() - 1, before = Scope().Position(); x >= 0; --x) {
        QTest::mouseMove(&Scope(), QPoint(x, Scope().Height() / 2));
        const int record = Scope().Position();
        if (record == before)
            continue;
        before = record;
        const Case& c = cases[record / 2];
        seen.insert(record / 2);
        EXPECT_EQ(window.pnlPoziomGazu->Caption(), volts(c.ShortItem ? 0 : c.Sensor)) << record;
        EXPECT_EQ(window.Leds[4]->Tag(), c.Level) << record;
    }
    ASSERT_EQ(seen.size(), std::size(cases));
    ASSERT_EQ(Scope().Position(), 0);
    // A live frame of another level leaves the cursor's reading standing.
    Model().SwitchDisplayLevel = 1;
    std::array<std::uint8_t, 128> frame{};
    Raise(ceLiveData, reinterpret_cast<std::intptr_t>(frame.data()));
    EXPECT_EQ(window.pnlPoziomGazu->Caption(), volts(150));
    EXPECT_EQ(window.Leds[4]->Tag(), 5);
    window.Close();
}

// End to end: the simulated engine on the paced line, the page used with
// the mouse.
class ScopePageOnPty : public ScopeOnPtyFixture {
protected:
    void SetSpeed(double Rpm)
    {
        Line.WithController([&](SimController&) { Engine.State.Speed = Rpm; });
    }
    TScopeToolbar& Bar() { return Gui->ScopePage().Toolbar(); }
};

TEST_F(ScopePageOnPty, APausedRecordingIsBrowsedExportedAndCleared)
{
    Connect();
    ASSERT_TRUE(WaitFor([&] { return Scope().RecordCount() >= 5 && SpeedShown().startsWith("2500"); }))
        << Scope().RecordCount() << " " << qPrintable(SpeedShown()) << " " << Scope().Browsing() << " "
        << Gui->Controller()->GetLiveValueScaled(1);

    Click(Bar().spdbtnScopePause);
    EXPECT_TRUE(Scope().Browsing());
    EXPECT_EQ(Bar().spdbtnScopePause->Tag(), 184);
    EXPECT_EQ(Bar().spdbtnScopePause->Hint(), Gui->LanguageModule()->GetText("6", "018401"));
    // The engine speeds up; the panel keeps the record under the cursor.
    SetSpeed(3000);
    QTest::mouseMove(&Scope(), QPoint(Scope().Width() / 2, Scope().Height() / 2));
    ASSERT_TRUE(WaitFor([&] { return Gui->Controller()->GetLiveValueScaled(1) == 3000; }));
    // Frames at the new speed have been shown meanwhile.
    ASSERT_TRUE(RequestsPass(2));
    EXPECT_TRUE(SpeedShown().startsWith("2500")) << qPrintable(SpeedShown());

    Click(Bar().spdbtnScopePause);
    EXPECT_FALSE(Scope().Browsing());
    EXPECT_EQ(Bar().spdbtnScopePause->Tag(), 183);
    ASSERT_TRUE(WaitFor([&] { return SpeedShown().startsWith("3000"); }));

    ScriptedDialogs dialogs;
    const QStringList lines
        = ExportCsv(dialogs, Bar().spdbtnScopeExportCSV, Folder.filePath(QStringLiteral("drive.csv")));
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines[0].split(';').size(), 27);
    QStringList speeds;
    for (qsizetype n = 1; n < lines.size(); ++n)
        speeds << lines[n].split(';').value(1);
    EXPECT_TRUE(speeds.contains(QStringLiteral("2500")));
    EXPECT_TRUE(speeds.contains(QStringLiteral("3000")));

    const std::uint32_t before = Scope().RecordCount();
    dialogs.Answer(IDOK);
    Click(Bar().spdbtnScopeKasujPrzebiegi);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text, Gui->LanguageModule()->GetMessageText(32));
    EXPECT_LT(Scope().RecordCount(), before);
}

} // namespace
