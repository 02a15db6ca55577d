// The list grids: errors, change history and the operating-state log, as
// the errors page and the list windows show them.
#include "foundation/TModulJezyka.h"
#include "pages/TChangeHistoryGrid.h"
#include "pages/TErrorGridFiller.h"
#include "pages/TEventTexts.h"
#include "pages/TOperatingLogGrid.h"
#include "platform/vcl/TAdvStringGrid.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

// Fills one string grid through each list filler and compares its cells and colours with texts
// taken from the same language module. Row 0 is the heading and entries start at row 1; an empty
// list still leaves one blank row, so the grid never drops below two rows here. The grid starts
// with four columns, and tests for narrower lists set their column count before filling. Fillers
// are also run again on a used grid, to show that nothing of the earlier content stays.
class ListGrids : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Language.LoadLanguage(TModulJezyka::LanguageRussian));
        Grid.SetColCount(4);
    }
    TModulJezyka Language;
    TEventTexts Texts{ Language };
    TAdvStringGrid Grid{ nullptr };
};

TEST_F(ListGrids, AnEmptyErrorListLeavesOneEmptyRow)
{
    // Fills two coloured rows first, so that the empty fill has texts and colours to clear.
    TErrorGridFiller::Fill(Grid, { { 3, 0 }, { 4, 0 } }, Language);
    TErrorGridFiller::Fill(Grid, {}, Language);
    EXPECT_EQ(Grid.RowCount(), 2);
    for (int col = 0; col < 4; ++col) {
        EXPECT_EQ(Grid.Cells(col, 1), QString());
        EXPECT_EQ(Grid.Colors(col, 1), clWindow);
    }
}

TEST_F(ListGrids, ErrorsShowTheirGroupTextCylinderCounterAndColour)
{
    // Code 24: cylinder 1, an error; code 4: a warning; 48: no text at all.
    TErrorGridFiller::Fill(Grid, { { 24, 5 }, { 4, 3 }, { 48, 0 } }, Language);
    ASSERT_EQ(Grid.RowCount(), 4);
    EXPECT_EQ(Grid.Cells(0, 1), QStringLiteral("1"));
    EXPECT_EQ(Grid.Cells(1, 1), Language.GetErrorGroupText(4));
    // Code 24 takes its text from entry 19 and adds the cylinder number, while code 4 uses its own
    // entry with nothing added.
    EXPECT_EQ(Grid.Cells(2, 1), Language.GetErrorText(19) + QStringLiteral(" 1"));
    EXPECT_EQ(Grid.Cells(3, 1), QStringLiteral("2")) << "a counter above 3 counts from 4";
    EXPECT_EQ(Grid.Colors(2, 1), TErrorGridFiller::ErrorColour);
    EXPECT_EQ(Grid.Colors(3, 1), TErrorGridFiller::ErrorColour);
    EXPECT_EQ(Grid.Cells(2, 2), Language.GetErrorText(4)) << "no cylinder, no number";
    EXPECT_EQ(Grid.Cells(3, 2), QStringLiteral("4"));
    EXPECT_EQ(Grid.Colors(2, 2), TErrorGridFiller::WarningColour);
    EXPECT_EQ(Grid.Cells(2, 3), QStringLiteral("[14] -48")) << "a code without a text shows the mark";
    // Counters up to 3 show one more than stored, and larger ones show three less: 3 gives 4, 4
    // gives 1 again and 255 gives 252.
    for (const auto& [counter, shown] : { std::pair{ 0u, 1u }, { 3u, 4u }, { 4u, 1u }, { 5u, 2u }, { 255u, 252u } })
        EXPECT_EQ(TErrorGridFiller::CounterText(counter), shown) << counter;
}

TEST_F(ListGrids, TheCurrentErrorsHaveNoCounterColumn)
{
    // The filler goes by the grid's column count, so three columns must be set before the call;
    // the counter of 9 is then left out.
    Grid.SetColCount(3);
    TErrorGridFiller::Fill(Grid, { { 1, 9 } }, Language);
    EXPECT_EQ(Grid.ColCount(), 3);
    EXPECT_EQ(Grid.Cells(3, 1), QString());
}

TEST_F(ListGrids, EveryKnownErrorHasItsTextsInBothLanguages)
{
    for (const int language : { TModulJezyka::LanguageRussian, TModulJezyka::LanguageUkrainian }) {
        TModulJezyka module;
        ASSERT_TRUE(module.LoadLanguage(language));
        // The codes run from -1 to 47, since 48 is the first without a text, as the test above
        // shows.
        for (int code = -1; code < 48; ++code) {
            const TBladSterownika error{ code, 0 };
            // A missing text comes back as a mark that begins with a bracket, like the \"[14]
            // -48\" above, so the first character is enough to tell.
            EXPECT_FALSE(module.GetErrorText(error.NameTextIndex()).startsWith(QLatin1Char('['))) << code;
            EXPECT_FALSE(module.GetErrorGroupText(error.GroupTextIndex()).startsWith(QLatin1Char('['))) << code;
        }
        for (const int kind : { -2, -1, 1, 2, 3, 4, 5, 6, 7 })
            EXPECT_FALSE(module.GetHistoryEventText(kind).contains(QLatin1Char('_'))) << kind;
    }
}

TEST_F(ListGrids, TheHistoryShowsTheNewestChangeFirstAndAFirstConnectionInGreen)
{
    Grid.SetColCount(3);
    TRekordZmiana first;
    first.Kind = TRekordZmiana::FirstConnection;
    first.Date = TRekordZmiana::DateOf(QDate(2024, 1, 2));
    // Sixteen bytes, shown in order as hexadecimal digits in groups of 4, 2, 2, 2 and 6 bytes.
    first.PcId = { 0xAB, 0xCD, 0xEF, 0x01, 0x23, 0x45, 0x67, 0x89, 0, 1, 2, 3, 4, 5, 6, 0xFF };
    TRekordZmiana last;
    last.Kind = 7;
    // A date counts in days, so adding 0.5 makes it noon.
    last.Date = TRekordZmiana::DateOf(QDate(2024, 3, 4)) + 0.5;
    // Records go in with the oldest first and are shown in reverse, which puts the second one in
    // row 1.
    TChangeHistoryGrid::Fill(Grid, { first, last }, Language);
    ASSERT_EQ(Grid.RowCount(), 3);
    EXPECT_EQ(Grid.Cells(1, 1), Language.GetHistoryEventText(7)) << "kind 7 has a text of its own";
    EXPECT_EQ(Grid.Colors(0, 1), clWhite);
    EXPECT_EQ(Grid.Cells(1, 2), Language.GetHistoryEventText(-2));
    EXPECT_EQ(Grid.Cells(2, 2), QStringLiteral("ABCDEF01-2345-6789-0001-0203040506FF"));
    for (int col = 0; col < 3; ++col)
        EXPECT_EQ(Grid.Colors(col, 2), TChangeHistoryGrid::FirstConnectionColour) << col;
    // The empty fill must clear a grid that has just held two changes.
    TChangeHistoryGrid::Fill(Grid, {}, Language);
    EXPECT_EQ(Grid.RowCount(), 2);
    EXPECT_EQ(Grid.Cells(1, 1), QString());
}

TEST_F(ListGrids, AHistoryDateShowsWhatItHolds)
{
    // In the form of the language's locale, not the system's.
    const QLocale locale(QLocale::Ukrainian, QLocale::Ukraine);
    const TDateTime day = TRekordZmiana::DateOf(QDate(2024, 3, 4));
    // A whole number shows the date alone, a bare fraction the time alone, and both together a
    // date with a time. A quarter of a day is 6:00 and three quarters are 18:00.
    for (const auto& [date, text] : {
             std::pair{ day, QStringLiteral("04.03.24") },
             std::pair{ 0.25, locale.toString(QTime(6, 0), QLocale::LongFormat) },
             std::pair{ day + 0.75, QStringLiteral("04.03.24 18:00") },
         })
        EXPECT_EQ(TChangeHistoryGrid::DateText(date, locale), text) << date;
}

TEST_F(ListGrids, TheLogNumbersItsEntriesAndKeepsOneRowWhenEmpty)
{
    Grid.SetColCount(3);
    // The caller supplies the wording of the time, so the filler only passes on the seconds; 1.5
    // must come back as \"1.5 s\".
    const auto time = [](double Seconds) { return QStringLiteral("%1 s").arg(Seconds); };
    TOperatingLogGrid::Fill(Grid, { { 3, 0 }, { 7, 1.5 }, { 255, 2 } }, Texts, time);
    ASSERT_EQ(Grid.RowCount(), 4);
    EXPECT_EQ(Grid.Cells(0, 3), QStringLiteral("3"));
    EXPECT_EQ(Grid.Cells(1, 1), Language.GetLogEventText(3));
    // Code 255 is the switch event with reason 2, so its text joins the entries 253 and 255.
    // Unlike the history, the log keeps the order of its entries.
    EXPECT_EQ(Grid.Cells(1, 3), Language.GetLogEventText(253) + QStringLiteral(": ") + Language.GetLogEventText(255));
    EXPECT_EQ(Grid.Cells(2, 2), QStringLiteral("1.5 s"));
    TOperatingLogGrid::FillOld(Grid, {});
    EXPECT_EQ(Grid.RowCount(), 2);
    EXPECT_EQ(Grid.Cells(1, 1), QString());
    // Older entries come as finished texts; the second of the pair goes into column 2.
    TOperatingLogGrid::FillOld(Grid, { { QStringLiteral("a"), QStringLiteral("b") } });
    EXPECT_EQ(Grid.Cells(2, 1), QStringLiteral("b"));
}

TEST_F(ListGrids, EventAndReasonTextsFollowTheirRule)
{
    // Codes from 253 to 508 stand for one event, with the reason added to 253: 254 is reason 1 and
    // 508 is reason 255. The codes 12 and 1000 lie outside that range and have plain texts of
    // their own.
    for (const auto& [code, text] : {
             std::pair{ 1000, Language.GetLogEventText(1000) },
             { 12, Language.GetLogEventText(12) },
             { 253, Language.GetLogEventText(253) + QStringLiteral(": (0)") },
             { 254, Language.GetLogEventText(253) + QStringLiteral(": ") + Language.GetLogEventText(254) },
             { 508, Language.GetLogEventText(253) + QStringLiteral(": (255)") },
         })
        EXPECT_EQ(Texts.EventText(code), text) << code;
    EXPECT_EQ(Texts.SwitchReasonText(0, false), QStringLiteral("(0)"));
    EXPECT_EQ(Texts.SwitchReasonText(1, false), Language.GetLogEventText(254));
    // A reason without a text shows its number in brackets.
    EXPECT_EQ(Texts.SwitchReasonText(200, false), QStringLiteral("(200)"));
}

} // namespace
