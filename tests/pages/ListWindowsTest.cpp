// The plain list and text windows: their column layouts and how they close.
#include "pages/TFrmHistoriaZmianSterownik.h"
#include "pages/TFrmNastawaPomoc.h"
#include "pages/TFrmRamkiZamrozone.h"
#include "pages/TFrmRejestrStanuPracy.h"
#include "pages/TFrmWartosciOBD.h"
#include "platform/vcl/TAdvStringGrid.h"
#include "platform/vcl/TMemo.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Opens the list and text windows for real and drives them with key presses, double clicks and
// resizes. Each test shows its window through the helper here and waits until it is exposed,
// because the column widths depend on a finished layout. A shared check then compares the widths
// of a grid's columns with the room its viewport offers.
bool Shown(TForm& Window)
{
    Window.Show();
    return QTest::qWaitForWindowExposed(&Window);
}

TEST(ListWindows, EscapeClosesEachWindow)
{
    // Makers instead of ready windows, so each one is created when its turn comes and destroyed
    // before the next.
    const std::function<std::unique_ptr<TForm>()> makers[] = {
        [] { return std::make_unique<TFrmHistoriaZmianSterownik>(nullptr); },
        [] { return std::make_unique<TFrmRejestrStanuPracy>(nullptr); },
        [] { return std::make_unique<TFrmNastawaPomoc>(nullptr); },
        [] { return std::make_unique<TFrmRamkiZamrozone>(nullptr); },
        [] { return std::make_unique<TFrmWartosciOBD>(nullptr); },
    };
    for (const auto& make : makers) {
        std::unique_ptr<TForm> window = make();
        SCOPED_TRACE(window->Name().toStdString());
        ASSERT_TRUE(Shown(*window));
        // The key goes to the control that holds the focus, as it would from a keyboard, so Escape
        // must work from inside a grid or memo as well. The window itself stands in when no child
        // has the focus.
        QWidget* focus = window->focusWidget() ? window->focusWidget() : window.get();
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible());
    }
}

TEST(ListWindows, ADoubleClickInTheHelpTextClosesIt)
{
    TFrmNastawaPomoc help(nullptr);
    help.memoHelp->SetText(QStringLiteral("help"));
    ASSERT_TRUE(Shown(help));
    // A scrolling text widget takes its mouse events on the viewport, so a double click sent to
    // the outer widget would not test the same path.
    QWidget* text = static_cast<QPlainTextEdit*>(help.memoHelp->Inner())->viewport();
    QTest::mouseDClick(text, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_FALSE(help.isVisible());
}

// The columns as a person sees them: side by side across the list, none
// running out of sight or leaving more than a scroll bar's room empty, each
// heading whole.
void ExpectColumnsFillTheList(TAdvStringGrid& Grid, const std::string& Where)
{
    QTableWidget& table = *Grid.Table();
    const QFontMetrics heading(table.horizontalHeader()->font());
    int columns = 0;
    for (int col = 0; col < table.columnCount(); ++col) {
        columns += table.columnWidth(col);
        const QString text = Grid.Cells(col, 0);
        // Six pixels are kept beside the heading text for the cell's margins.
        EXPECT_LE(heading.horizontalAdvance(text) + 6, table.columnWidth(col))
            << Where << ": \"" << text.toStdString() << "\" is cut";
    }
    // The viewport is what remains of the table's width without its frame and any vertical scroll
    // bar.
    const int room = table.viewport()->width();
    EXPECT_LE(columns, room) << Where << ": a column runs out of sight";
    // With a room of 500 and a scroll bar 15 wide, the columns may add up to anything from 475 to
    // 500.
    EXPECT_GE(columns, room - table.style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 10)
        << Where << ": the columns leave the list half empty";
    EXPECT_FALSE(table.horizontalScrollBar()->isVisible()) << Where;
}

TEST(ListWindows, TheChangeHistoryColumnsFillTheListAtEveryWidth)
{
    TFrmHistoriaZmianSterownik history(nullptr);
    ASSERT_TRUE(Shown(history));
    TAdvStringGrid& grid = *history.sgridHistoriaZmian;
    const QString row[] = { QStringLiteral("3 Feb 2024 09:36:00"), QStringLiteral("Калибровка"),
        QStringLiteral("01811F95-AD66-C3AC-BDEF-60B069A57B2C") };
    for (int col = 0; col < 3; ++col)
        grid.SetCells(col, 1, row[col]);
    // A narrow and a wide window, so that widths fixed for one size would fail at the other.
    for (const int width : { 534, 800 }) {
        history.resize(width, 512);
        // Lets the resize and any layout work it posts finish before the columns are measured.
        QCoreApplication::processEvents();
        ExpectColumnsFillTheList(grid, "history at " + std::to_string(width));
        // The dates take a sixth and the changes a third, as before.
        EXPECT_LT(grid.ColWidths(0), grid.ColWidths(1)) << width;
        // What the dates and changes leave is about half the list, so the last column is the
        // widest.
        EXPECT_LT(grid.ColWidths(1), grid.ColWidths(2)) << width;
    }
}

TEST(ListWindows, TheLogAndValueWindowsGiveTheirWidthToOneColumn)
{
    TFrmRejestrStanuPracy log(nullptr);
    TFrmWartosciOBD values(nullptr);
    ASSERT_TRUE(Shown(log));
    ASSERT_TRUE(Shown(values));
    values.resize(1000, 500);
    log.resize(700, 474);
    QCoreApplication::processEvents();
    TAdvStringGrid& logGrid = *log.advsgridRejestrStanuPracy;
    ExpectColumnsFillTheList(logGrid, "log");
    // The heading check measures row 0, so column 2 has to grow to show this text whole.
    logGrid.SetCells(2, 0, QStringLiteral("A heading much wider than the column"));
    // A size different from the 700 before, so that a real resize happens and the columns are
    // shared out again with the long heading.
    log.resize(720, 474);
    QCoreApplication::processEvents();
    ExpectColumnsFillTheList(logGrid, "log with a wide heading");
    // Column 1 takes the remaining width, and even after giving some up to the heading it must
    // stay the wider one.
    EXPECT_GT(logGrid.ColWidths(1), logGrid.ColWidths(2)) << "the event names keep the most room";
    ExpectColumnsFillTheList(*values.sgridObdPidy, "OBD values");
    EXPECT_EQ(values.minimumSize(), QSize(784, 428));
}

} // namespace
