// The errors page, the operating-state log, the change history and the
// freeze frames as the model's events fill them, and their windows.
#include "controls/TScope.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TChangeHistoryView.h"
#include "mainwindow/TErrorsPage.h"
#include "mainwindow/TFreezeFrameView.h"
#include "mainwindow/TLiveScopes.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TOperatingLog.h"
#include "pages/TErrorGridFiller.h"
#include "pages/TFrmHistoriaZmianSterownik.h"
#include "pages/TFrmPGKomunikaty.h"
#include "pages/TFrmRamkiZamrozone.h"
#include "pages/TFrmRejestrStanuPracy.h"
#include "platform/vcl/TAdvStringGrid.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTimer.h"
#include "tests/mainwindow/GuiFixture.h"
#include "tests/support/ScriptedDialogs.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Puts errors, log entries, history and freeze frames into the model, raises the matching event
// and checks what the main window's pages and the separate windows then show. No controller is
// connected, so the model and the events take its place, and some tests rely on that absence. Show
// brings a page to the screen for the tests that click, measure or paint; the others read the
// grids without showing the window. Two hooks steer what is seen: ScopeDuration supplies the
// oscilloscope's time, and an event filter catches a grid's first paint after a language pick.
class ErrorsAndLogs : public GuiFixture {
protected:
    // Waits for the window to be exposed before turning the page, then processes events so that
    // sizes and visibility are settled when it returns. A failed wait returns from this helper
    // alone, not from the calling test.
    void Show(TTabSheet* Page)
    {
        Gui->resize(1024, 700);
        Gui->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
        Gui->PageControlMain->SetActivePage(Page);
        QCoreApplication::processEvents();
    }
    // Inner is the Qt widget inside the wrapper, and the mouse events have to go to that one.
    static void Click(TButton* Button) { QTest::mouseClick(Button->Inner(), Qt::LeftButton); }
};

// Fills both lists, checks the texts and colours, then empties them to show that nothing of the
// old rows stays behind.
TEST_F(ErrorsAndLogs, TheErrorListsReachTheirGrids)
{
    Model().ControllerErrors = { { 24, 0 }, { 4, 0 } };
    Model().CountedControllerErrors = { { 9, 5 } };
    Raise(ceErrorListsRead);
    TErrorsPage& page = Gui->ErrorsPage();
    // Two errors below the heading row make three rows.
    EXPECT_EQ(page.advsgridBledyBiezace->RowCount(), 3);
    EXPECT_TRUE(page.advsgridBledyBiezace->Cells(2, 1).endsWith(QStringLiteral(" 1")));
    EXPECT_EQ(page.advsgridBledyBiezace->Colors(2, 2), TErrorGridFiller::WarningColour);
    // The counter of 5 is written as 2, under the heading checked in the next line.
    EXPECT_EQ(page.advsgridBledyZarejestrowane->Cells(3, 1), QStringLiteral("2"));
    EXPECT_EQ(page.advsgridBledyZarejestrowane->Cells(3, 0), Gui->LanguageModule()->GetExtraText(88));
    // Counts the two current errors; with the registered one added it would be 3.
    EXPECT_EQ(Gui->ErrorCount(), 2);
    Model().ControllerErrors.clear();
    Model().CountedControllerErrors.clear();
    Raise(ceErrorListsRead);
    // An emptied grid keeps one blank row below its heading, so it has 2 rows and not 1.
    EXPECT_EQ(page.advsgridBledyBiezace->RowCount(), 2);
    EXPECT_EQ(page.advsgridBledyBiezace->Cells(2, 1), QString());
}

TEST_F(ErrorsAndLogs, TheDescriptionColumnTakesTheRestOfThePage)
{
    Show(Gui->tbsBledy);
    TAdvStringGrid& grid = *Gui->ErrorsPage().advsgridBledyZarejestrowane;
    // What the other three columns leave over, less 25 pixels, goes to the description. In a grid
    // 800 wide with the others taking 60, 60 and 100, that would be 555.
    EXPECT_EQ(grid.ColWidths(2), grid.Width() - grid.ColWidths(0) - grid.ColWidths(1) - grid.ColWidths(3) - 25);
    TAdvStringGrid& log = *Gui->ErrorsPage().advsgridRejestrStanuPracy;
    EXPECT_GE(log.ColWidths(2), 100);
    // In the log the middle column takes the rest instead, again less 25 pixels, while the time
    // column has a lower limit of 100.
    EXPECT_EQ(log.ColWidths(1), log.Width() - log.ColWidths(0) - log.ColWidths(2) - 25);
}

// Each grid is made to overflow and then to fit by its row count alone, so the same bar must
// appear and go away again without the window being resized.
TEST_F(ErrorsAndLogs, AListGridShowsItsScrollBarOnlyWithMoreRowsThanFit)
{
    struct Case {
        TTabSheet* page; // null: the grid's own window
        TAdvStringGrid* grid;
    };
    const Case cases[] = {
        { Gui->tbsBledy, Gui->ErrorsPage().advsgridBledyBiezace },
        { Gui->tbsBledy, Gui->ErrorsPage().advsgridBledyZarejestrowane },
        { Gui->tbsBledy, Gui->ErrorsPage().advsgridRejestrStanuPracy },
        { Gui->tbsSterownikInformacje, Gui->ChangeHistory().sgridHistoriaZmian },
        { nullptr, Gui->ChangeHistory().Window()->sgridHistoriaZmian },
        { nullptr, Gui->OperatingLog().Window()->advsgridRejestrStanuPracy },
        { nullptr, Gui->MessageHistoryWindow()->sgridHistoriaKomunikatow },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid->Name().toStdString());
        if (c.page) {
            Show(c.page);
        } else {
            c.grid->window()->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(c.grid->window()));
        }
        // The same bar is watched through both changes. Its visibility follows the layout, so both
        // checks wait for it.
        const QScrollBar* bar = c.grid->Table()->verticalScrollBar();
        c.grid->SetRowCount(100);
        EXPECT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }));
        c.grid->SetRowCount(2);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !bar->isVisible(); }));
        // A grid with its own window is hidden again, so that it does not cover the windows of the
        // following cases.
        if (!c.page)
            c.grid->window()->hide();
    }
}

// The status and acknowledgement events must leave no entry, while the two connection events get
// through: four attempts, two entries.
TEST_F(ErrorsAndLogs, WithoutAControllerOnlyConnectionEventsAreLogged)
{
    TOperatingLog& log = Gui->OperatingLog();
    // Raised first, so that an entry wrongly made from it would take the place checked as type 3
    // below.
    Raise(ceStatusInformation, 1000);
    log.Add(TOperatingLog::ConnectionEvent);
    Raise(ceInjectorMaskAcknowledged);
    log.Add(TOperatingLog::LinkConnectedEvent);
    ASSERT_EQ(Model().OperatingLog.size(), 2u);
    EXPECT_EQ(Model().OperatingLog[0].Type, 3);
    EXPECT_EQ(Model().OperatingLog[1].Type, 7);
    TAdvStringGrid& grid = *Gui->ErrorsPage().advsgridRejestrStanuPracy;
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Row(), 2) << "the last entry is selected";
    // The log's own window is filled along with the page although it has not been opened.
    EXPECT_EQ(log.Window()->advsgridRejestrStanuPracy->Cells(1, 2), grid.Cells(1, 2));
}

// Both histories ask the same hook for the time. It answers in milliseconds and they store
// seconds, so 4200 becomes 4.2.
TEST_F(ErrorsAndLogs, AnEntryTakesTheOscilloscopeTimeTheMessagesTake)
{
    double duration = 4200;
    Gui->ScopeDuration = [&] { return duration; };
    Gui->OperatingLog().Add(TOperatingLog::ConnectionEvent);
    Gui->AddMessageHistory(QStringLiteral("text"));
    ASSERT_EQ(Model().OperatingLog.size(), 1u);
    EXPECT_DOUBLE_EQ(Model().OperatingLog[0].Time, 4.2);
    EXPECT_DOUBLE_EQ(Gui->MessageHistory().back().ScopeTime, 4.2);
}

// The message history and the operating-state log show the oscilloscope's
// time as the oscilloscope writes it, minutes and hours included, and always
// with its unit, in the language's words.
TEST_F(ErrorsAndLogs, TheLogsWriteTheOscilloscopeTimeAsTheOscilloscopeDoes)
{
    const TAdvStringGrid& grid = *Gui->MessageHistoryWindow()->sgridHistoriaKomunikatow;
    const TAdvStringGrid& log = *Gui->ErrorsPage().advsgridRejestrStanuPracy;
    // The whole minutes and hours are split off first: 75400 ms are 75.4 s, or 1:15.4, and 3725500
    // ms are 3600 + 120 + 5.5 s, or 1:02:05.5. Minutes and seconds after an hour are padded to two
    // digits.
    struct Case {
        double milliseconds;
        const char* unit;
        const char* shown;
    } cases[] = {
        { 5500, "", "5.5 s" },
        { 5500, "s", "5.5 s" },
        { 5500, "с", "5.5 с" },
        { 75400, "s", "1:15.4 s" },
        { 3725500, "s", "1:02:05.5 s" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // The unit is set before the entries are added, because their texts take it from the main
        // oscilloscope.
        Gui->LiveViews().Scopes().Main()->SetTimeUnit(QString::fromUtf8(c.unit));
        Gui->ScopeDuration = [&] { return c.milliseconds; };
        Gui->AddMessageHistory(QStringLiteral("text"));
        EXPECT_EQ(grid.Cells(3, 1), QString::fromUtf8(c.shown));
        // New messages come first, so row 1 shows the latest one without clearing. The log adds at
        // its end and has to be emptied for the new entry to land in row 1.
        Model().OperatingLog.clear();
        Gui->OperatingLog().Add(TOperatingLog::ConnectionEvent);
        EXPECT_EQ(log.Cells(2, 1), QString::fromUtf8(c.shown));
    }
    Gui->ClearMessageScopeTimes();
    // The message keeps its row; a dash takes the place of its time.
    EXPECT_EQ(grid.Cells(3, 1), QStringLiteral("-"));
}

TEST_F(ErrorsAndLogs, AnArchiveWithoutALogEmptiesTheGrid)
{
    // Gives the grid an entry first, so that the empty grid checked below is the work of the event
    // and not the state it began in.
    Gui->OperatingLog().Add(TOperatingLog::ConnectionEvent);
    Model().OperatingLog.clear();
    Raise(ceOperatingLogLoaded);
    TAdvStringGrid& grid = *Gui->ErrorsPage().advsgridRejestrStanuPracy;
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cells(1, 1), QString());
    EXPECT_EQ(Gui->OperatingLog().Window()->advsgridRejestrStanuPracy->RowCount(), 2);
}

// The same button opens the window and, while it is open, closes it.
TEST_F(ErrorsAndLogs, TheLogWindowOpensAndClosesFromItsButton)
{
    Show(Gui->tbsBledy);
    TFrmRejestrStanuPracy* window = Gui->OperatingLog().Window();
    Click(Gui->ErrorsPage().btRejestrStanuPracyNoweOkno);
    EXPECT_TRUE(window->isVisible());
    Click(Gui->ErrorsPage().btRejestrStanuPracyNoweOkno);
    EXPECT_FALSE(window->isVisible());
}

// The headings a grid's first paint after a language pick cut short: each
// column narrower than its new heading needs, with that heading.
class FirstPaintAfterPick : public QObject {
public:
    explicit FirstPaintAfterPick(const TAdvStringGrid& Grid) : FGrid(Grid)
    {
        // A header is a scroll area, so its paint events arrive at its viewport and the filter has
        // to sit there.
        Grid.Table()->horizontalHeader()->viewport()->installEventFilter(this);
    }
    // The first paint once Picked tells that the pick was made counts.
    void Arm(std::function<bool()> Picked)
    {
        // Clearing Cut as well lets one watcher serve pick after pick. Arm has to be called before
        // the pick, as the paint may come during it.
        FPicked = std::move(Picked);
        Cut.reset();
    }
    // Without a value, no paint has been seen since Arm; with an empty list, the paint came and no
    // heading was cut. A test must wait for a value before reading the list.
    std::optional<QStringList> Cut;

private:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        // The filter runs before the header handles the event, so the sizes read here are those
        // this paint will use. Paints before the pick fail the last condition, and later ones fail
        // on Cut, so a correction made after the first paint cannot hide a cut heading.
        if (Event->type() == QEvent::Paint && !Cut && FPicked && FPicked()) {
            const QHeaderView& header = *FGrid.Table()->horizontalHeader();
            Cut.emplace();
            for (int col = 0; col < FGrid.ColCount(); ++col)
                if (header.sectionSize(col) < header.sectionSizeHint(col))
                    *Cut << QStringLiteral("%1 (%2 of %3 px)")
                                .arg(FGrid.Cells(col, 0))
                                .arg(header.sectionSize(col))
                                .arg(header.sectionSizeHint(col));
        }
        // Lets the event go on to the header, which still has to paint itself.
        return false;
    }

    // Held by reference, so the grid must outlive its watcher.
    const TAdvStringGrid& FGrid;
    std::function<bool()> FPicked;
};

// A language pick renames the headings after the lists have been filled:
// the errors page's grids and the log's window, open beside it, hold every
// new heading whole from their first paint on, at the window's first size
// and on a large screen.
TEST_F(ErrorsAndLogs, ALanguagePickFitsTheLogsColumnsToTheirNewHeadings)
{
    // Page and window must both be on the screen, since a hidden grid would get no paint to
    // examine.
    Show(Gui->tbsBledy);
    Click(Gui->ErrorsPage().btRejestrStanuPracyNoweOkno);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui->OperatingLog().Window()));
    const TErrorsPage& page = Gui->ErrorsPage();
    // Held through pointers because a QObject can be neither copied nor moved into the vector.
    std::vector<std::unique_ptr<FirstPaintAfterPick>> grids;
    for (const TAdvStringGrid* grid : { page.advsgridBledyBiezace, page.advsgridBledyZarejestrowane,
             page.advsgridRejestrStanuPracy, Gui->OperatingLog().Window()->advsgridRejestrStanuPracy })
        grids.push_back(std::make_unique<FirstPaintAfterPick>(*grid));
    for (const QSize size : { QSize(864, 572), QSize(1920, 1080) }) {
        Gui->resize(size);
        // The resize must be over before the watchers are armed; a layout still under way would
        // mix its changes with those of the pick.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Gui->LayoutPending(); }, 30000));
        // Two languages take turns, so from the second pick on each one changes the language, also
        // when the next size begins.
        for (const int language : { TModulJezyka::LanguageUkrainian, TModulJezyka::LanguageRussian }) {
            SCOPED_TRACE(
                QStringLiteral("%1x%2 in %3").arg(size.width()).arg(size.height()).arg(language).toStdString());
            // The condition turns true once the new language is current, so a paint still showing
            // the old headings is not counted.
            for (const auto& grid : grids)
                grid->Arm([&] { return Gui->LanguageModule()->CurrentLanguage() == language; });
            PickLanguage(language);
            ASSERT_EQ(page.advsgridRejestrStanuPracy->Cells(2, 0), Gui->LanguageModule()->GetExtraText(8));
            for (std::size_t i = 0; i < grids.size(); ++i) {
                // The grids paint at their own time, so each is awaited separately.
                ASSERT_TRUE(QTest::qWaitFor([&] { return grids[i]->Cut.has_value(); })) << "grid " << i << " painted";
                EXPECT_EQ(*grids[i]->Cut, QStringList()) << "grid " << i;
            }
        }
    }
}

// Past the hundredth entry and the hundredth minute, on a large screen's
// larger font, the log's numbers and times stay whole on the errors page and
// in the log's window.
TEST_F(ErrorsAndLogs, TheLogsNumbersAndTimesStayWholePastTheHundredthEntry)
{
    Show(Gui->tbsBledy);
    Click(Gui->ErrorsPage().btRejestrStanuPracyNoweOkno);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui->OperatingLog().Window()));
    // 6.0e6 ms are 6000 s or 100 minutes, so the time is written with an hour in front and is
    // longer than those of a short run.
    const double duration = 6.0e6;
    Gui->ScopeDuration = [&] { return duration; };
    // 104 entries take the numbers to three digits; row 104 holds the last one, since row 0 is the
    // heading.
    for (int entry = 0; entry < 104; ++entry)
        Gui->OperatingLog().Add(TOperatingLog::ConnectionEvent);
    // Enlarged after the rows are in, so the columns have to be fitted again to text that is
    // already there.
    Gui->resize(1920, 1080);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Gui->LayoutPending(); }, 30000));
    for (const TAdvStringGrid* grid :
        { Gui->ErrorsPage().advsgridRejestrStanuPracy, Gui->OperatingLog().Window()->advsgridRejestrStanuPracy }) {
        // Seen as its base class because QTableView makes sizeHintForColumn protected, while
        // QAbstractItemView has it public.
        const QAbstractItemView& table = *grid->Table();
        for (const int col : { 0, 2 })
            EXPECT_GE(grid->Table()->columnWidth(col), table.sizeHintForColumn(col))
                << grid->window()->objectName().toStdString() << ": " << grid->Cells(col, 104).toStdString();
    }
}

// With no controller connected, the click gives message 25 and the entry stays in the log.
TEST_F(ErrorsAndLogs, ClearingTheLogNeedsAControllerAndAYes)
{
    Show(Gui->tbsBledy);
    Gui->OperatingLog().Add(TOperatingLog::ConnectionEvent);
    ScriptedDialogs dialogs;
    Click(Gui->ErrorsPage().btnKasujRejestrPracy);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text, Gui->LanguageModule()->GetMessageText(25));
    EXPECT_EQ(Model().OperatingLog.size(), 1u);
}

TEST_F(ErrorsAndLogs, TheHistoryReachesThePageAndItsWindow)
{
    TRekordZmiana first;
    first.Kind = TRekordZmiana::FirstConnection;
    first.Date = TRekordZmiana::DateOf(QDate(2024, 1, 2));
    TRekordZmiana last;
    last.Kind = 6;
    last.Date = TRekordZmiana::DateOf(QDate(2024, 2, 3));
    // The model keeps the oldest change first and the grids show the newest first: kind 6 lands in
    // row 1 and the first connection in row 2.
    Model().History().HistoryList = { first, last };
    Raise(ceHistoryRead);
    TChangeHistoryView& view = Gui->ChangeHistory();
    EXPECT_EQ(view.sgridHistoriaZmian->Cells(1, 1), Gui->LanguageModule()->GetHistoryEventText(6));
    TAdvStringGrid& copy = *view.Window()->sgridHistoriaZmian;
    EXPECT_EQ(copy.RowCount(), 3);
    // The first connection takes its text from number -2, not from a positive kind like the other
    // change.
    EXPECT_EQ(copy.Cells(1, 2), Gui->LanguageModule()->GetHistoryEventText(-2));
    // The window's grid is a copy of the page's, row colours included.
    EXPECT_EQ(copy.Colors(0, 2), view.sgridHistoriaZmian->Colors(0, 2));

    Show(Gui->tbsSterownikInformacje);
    Click(view.btnHistoriaZmianNoweOkno);
    EXPECT_TRUE(view.Window()->isVisible());
    Click(view.btnHistoriaZmianNoweOkno);
    EXPECT_FALSE(view.Window()->isVisible()) << "a second click closes it";
}

// The same event takes two ways: with frames it opens the window at once, without them it leaves a
// message for later.
TEST_F(ErrorsAndLogs, FramesOpenTheirWindowAndNoFramesAMessageOnce)
{
    ScriptedDialogs dialogs;
    Model().ActiveBlock[TIdentyfikacjaSterownika::InjectorOutputs] = 4;
    ECUFreezeFrame1_t_ frame;
    frame.Bytes[0] = 1;
    Model().Vehicle().FreezeFrames = { frame };
    Raise(ceFreezeFrames);
    TFrmRamkiZamrozone* window = Gui->FreezeFrames().Window();
    EXPECT_TRUE(window->isVisible());
    // Reason 1 has its text at 254 and, in the next test, reason 2 at 255: the frame's first byte
    // plus 253.
    EXPECT_EQ(window->Panel1->Caption(), Gui->GetErrorText(254)) << "the first frame's reason";
    window->Close();
    Model().Vehicle().FreezeFrames.clear();
    Raise(ceFreezeFrames);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(dialogs.Messages().empty()) << "the message waits for the event's end";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.Messages().empty(); }));
    // Anything the event left for later was queued before this.
    bool later = false;
    // Zero timers run in the order they were started, so once this one has fired a second message
    // queued by the event would have been shown and counted.
    QTimer::singleShot(0, [&later] { later = true; });
    ASSERT_TRUE(QTest::qWaitFor([&later] { return later; }));
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text, Gui->LanguageModule()->GetMessageText(24));
}

TEST_F(ErrorsAndLogs, ChoosingAFrameShowsItsReason)
{
    Model().ActiveBlock[TIdentyfikacjaSterownika::InjectorOutputs] = 4;
    // The frames differ in their first byte, so the caption tells which of them is chosen.
    ECUFreezeFrame1_t_ button, other;
    button.Bytes[0] = 1;
    other.Bytes[0] = 2;
    Model().Vehicle().FreezeFrames = { button, other };
    Raise(ceFreezeFrames);
    TFrmRamkiZamrozone* window = Gui->FreezeFrames().Window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QTableWidget* table = window->asgridRamkiZamrozone->Table();
    // Column 0 holds the row names, so column 2 is the second frame. visualRect answers in the
    // viewport's coordinates, which is why the click goes to the viewport and not to the table.
    const QPoint cell = table->visualRect(table->model()->index(2, 2)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell);
    EXPECT_EQ(window->Panel1->Caption(), Gui->GetErrorText(255));
}

} // namespace
