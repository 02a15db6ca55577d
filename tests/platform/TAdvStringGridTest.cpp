/*
 * Tests the string grid through its own calls and through the Qt table inside it. The first
 * fixture shows a sized grid, so that painting, mouse, keys and hints can be tried at real cell
 * positions. The second holds handlers that a test attaches to the grid's events before it fills,
 * sorts or clicks. Grid rows count the header as row 0, while the Qt model starts at the first
 * data row.
 */
#include "platform/vcl/TAdvStringGrid.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLocale>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>

#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Three columns of 80 pixels, a header and three rows.
class AdvGrid : public testing::Test {
protected:
    // The grid must be on screen before a test asks for cell positions or grabs pixels; three
    // columns of 80 fit in its width of 260.
    AdvGrid()
    {
        grid.SetColCount(3);
        grid.SetRowCount(4);
        for (int col = 0; col < 3; ++col)
            grid.SetColWidths(col, 80);
        grid.resize(260, 140);
        grid.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    QWidget* Viewport() const { return grid.Table()->viewport(); }
    // The centre of a cell, rows counted with the header.
    QPoint At(int Col, int Row) const
    {
        // Row 1 of the grid is row 0 of the model, hence the minus one. The result is in viewport
        // coordinates.
        return grid.Table()->visualRect(grid.Table()->model()->index(Row - 1, Col)).center();
    }

    TAdvStringGrid grid{ nullptr };
};

TEST_F(AdvGrid, CellsKeepTheirColoursAndNumbersUntilTheirRowIsCleared)
{
    grid.SetCells(1, 2, QStringLiteral("text"));
    grid.SetColors(1, 2, 0x00FFFF);
    grid.SetObjects(1, 2, 24);
    EXPECT_EQ(grid.Colors(1, 2), 0x00FFFF);
    EXPECT_EQ(grid.Objects(1, 2), 24);
    EXPECT_EQ(grid.Colors(0, 2), clWindow) << "a cell without a colour";
    EXPECT_EQ(grid.Objects(2, 3), 0);
    EXPECT_EQ(grid.Colors(5, 9), clWindow) << "outside the grid";
    // Column 5 and row 9 do not exist; the write must simply be tolerated.
    grid.SetColors(5, 9, 0x123456);
    grid.ClearRow(2);
    EXPECT_EQ(grid.Cells(1, 2), QString());
    EXPECT_EQ(grid.Colors(1, 2), clWindow);
    EXPECT_EQ(grid.Objects(1, 2), 0);
}

TEST_F(AdvGrid, TheCellColourIsPainted)
{
    // Red is the low byte of a grid colour, so 0x0000FF is painted as QColor(255, 0, 0).
    grid.SetColors(1, 2, 0x0000FF);
    const QImage image = grid.grab().toImage();
    // The picture is of the whole grid, header included, so the viewport point is first mapped to
    // the grid. The cell is empty, so its centre shows the background.
    EXPECT_EQ(image.pixelColor(Viewport()->mapTo(&grid, At(1, 2))), QColor(255, 0, 0));
    EXPECT_NE(image.pixelColor(Viewport()->mapTo(&grid, At(2, 2))), QColor(255, 0, 0));
}

// The leftmost dark column of a cell's text, relative to the cell.
int TextLeft(TAdvStringGrid& Grid, int Col, int Row)
{
    QTableWidget* table = Grid.Table();
    const QRect cell = table->visualRect(table->model()->index(Row - 1, Col));
    const QImage image = table->viewport()->grab(cell).toImage();
    // Going column by column makes the first dark pixel found the leftmost one.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 100)
                return x;
    // No dark pixel gives -1. The caller checks for that first, since -1 would also pass as less
    // than 8.
    return -1;
}

TEST_F(AdvGrid, TheOwnerPlacesTheTextAndTheDefaultCentresIt)
{
    grid.SetCells(0, 1, QStringLiteral("ab"));
    const int centred = TextLeft(grid, 0, 1);
    grid.OnGetAlignment = [](TObject*, int, int, TAlignment& H, TVerticalAlignment&) { H = taLeftJustify; };
    grid.Table()->viewport()->update();
    const int left = TextLeft(grid, 0, 1);
    ASSERT_GE(left, 0);
    EXPECT_LT(left, 8);
    EXPECT_GT(centred, 25) << "two letters centred in 80 pixels";
}

TEST_F(AdvGrid, TheOwnerMayKeepTheCurrentCellWhereItIs)
{
    grid.SetCells(0, 1, QStringLiteral("a"));
    grid.SelectCell(0, 1);
    bool allow = false;
    int asked[4] = {};
    // The event passes row before column, while At takes column first: a click on At(2, 3) from
    // cell (0, 1) records 1, 0, 3, 2.
    grid.OnCellChanging = [&](TObject*, int OldRow, int OldCol, int NewRow, int NewCol, bool& Allow) {
        asked[0] = OldRow, asked[1] = OldCol, asked[2] = NewRow, asked[3] = NewCol;
        Allow = allow;
    };
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At(2, 3));
    EXPECT_EQ(grid.Col(), 0);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ((std::vector<int>(asked, asked + 4)), (std::vector<int>{ 1, 0, 3, 2 }));
    QTest::keyClick(grid.Table(), Qt::Key_Right);
    EXPECT_EQ(grid.Col(), 0) << "keys ask too";
    allow = true;
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At(2, 3));
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.Row(), 3);
}

TEST_F(AdvGrid, TheHintOverACellIsTheOwnersOrTheGridsOwn)
{
    grid.SetHint(QStringLiteral("grid"));
    // For column 1 the handler leaves Hint alone, and the grid's own hint must then appear.
    grid.OnGridHint = [](TObject*, int ARow, int ACol, QString& Hint) {
        if (ARow > 0 && ACol == 2)
            Hint = QStringLiteral("row %1").arg(ARow);
    };
    for (const auto& [col, row, text] : { std::tuple{ 2, 2, "row 2" }, std::tuple{ 1, 2, "grid" } }) {
        const QPoint at = At(col, row);
        QHelpEvent help(QEvent::ToolTip, at, Viewport()->mapToGlobal(at));
        QApplication::sendEvent(Viewport(), &help);
        EXPECT_EQ(QToolTip::text(), QString::fromLatin1(text));
    }
}

} // namespace

namespace {

// Each handler here has an effect only in tests that assign it to an event of the grid.
class Grid : public QObject {
public:
    Grid()
    {
        grid.SetColCount(2);
        grid.SetRowCount(5);
        grid.resize(300, 200);
    }
    // The number in column 1 is the row where the text was first put, so after a sort it tells
    // where a row came from.
    void Fill(const QStringList& Texts)
    {
        for (int row = 1; row <= Texts.size(); ++row) {
            grid.SetCells(0, row, Texts[row - 1]);
            grid.SetObjects(1, row, row);
        }
    }
    QStringList Column(int Col) const
    {
        QStringList texts;
        for (int row = 1; row < grid.RowCount(); ++row)
            texts << grid.Cells(Col, row);
        return texts;
    }
    void Shown(TObject*, int Col, int Row, QString& Value)
    {
        Value = QStringLiteral("<%1,%2:%3>").arg(Col).arg(Row).arg(Value);
    }
    void Format(TObject*, int, TSortFormat& Value) { Value = format; }
    void Compare(TObject*, int, int Row1, int Row2, int& Result)
    {
        // Orders by the original row numbers and ignores the text, so a descending sort must give
        // rows 4, 3, 2, 1, the blank included.
        Result = int(grid.Objects(1, Row1) - grid.Objects(1, Row2));
    }
    void DoubleClicked(TObject*, int Row, int Col) { clicked = { Row, Col }; }

    TAdvStringGrid grid{ nullptr };
    // Read when the grid asks for it, so a test may change it between two sorts.
    TSortFormat format = ssAutomatic;
    std::pair<int, int> clicked{ -1, -1 };
};

TEST(TAdvStringGridTest, SortsByFormatWithBlanksLast)
{
    Grid g;
    g.grid.OnGetFormat = TGetFormatEvent(&g, &Grid::Format);
    g.Fill({ QStringLiteral("10"), QString(), QStringLiteral("9"), QStringLiteral("100") });
    g.grid.SortByColumn(0, false);
    // Numbers are compared by value; as text, "10" and "100" would come before "9".
    EXPECT_EQ(g.Column(0), (QStringList{ "9", "10", "100", "" }));
    g.grid.SortByColumn(0, true);
    EXPECT_EQ(g.Column(0), (QStringList{ "100", "10", "9", "" })) << "blanks last either way";

    const QLocale locale = QLocale::system();
    const auto text
        = [&](int Day) { return locale.toString(QDateTime(QDate(2024, 3, Day), QTime(10, 0)), QLocale::ShortFormat); };
    g.format = ssDateTime;
    // Filling again also resets the numbers in column 1, so the 3 read at the end is the row where
    // day 11 started. Where days have no leading zero, a text compare would put day 2 above it.
    g.Fill({ text(2), QString(), text(11), text(1) });
    g.grid.SortByColumn(0, true);
    EXPECT_EQ(g.Column(0), (QStringList{ text(11), text(2), text(1), "" }));
    // The objects moved with their rows.
    EXPECT_EQ(g.grid.Objects(1, 1), 3);
}

TEST(TAdvStringGridTest, RawCompareDecidesAndDisplayFollowsTheStoredText)
{
    Grid g;
    g.format = ssRaw;
    g.grid.OnGetFormat = TGetFormatEvent(&g, &Grid::Format);
    g.grid.OnRawCompare = TRawCompareCellEvent(&g, &Grid::Compare);
    g.grid.OnGetDisplText = TGetDisplTextEvent(&g, &Grid::Shown);
    g.Fill({ QStringLiteral("a"), QStringLiteral("b"), QString(), QStringLiteral("d") });
    g.grid.SortByColumn(0, true);
    EXPECT_EQ(g.Column(0), (QStringList{ "d", "", "b", "a" })) << "the raw compare places blanks itself";
    EXPECT_EQ(g.grid.Cells(0, 1), QStringLiteral("d"));
    // The shown text still names row 4, where "d" was filled in, though it now stands in row 1;
    // Cells gives the bare text.
    EXPECT_EQ(g.grid.Table()->item(0, 0)->text(), QStringLiteral("<0,4:d>"));
    g.grid.SetCellIcon(0, 2, 3);
    EXPECT_EQ(g.grid.CellIcon(0, 2), 3);
    g.grid.RemoveAllIcons();
    EXPECT_EQ(g.grid.CellIcon(0, 2), -1);
}

TEST(TAdvStringGridTest, DoubleClickNamesTheCell)
{
    Grid g;
    g.grid.OnDblClickCell = TClickCellEvent(&g, &Grid::DoubleClicked);
    g.Fill({ QStringLiteral("a"), QStringLiteral("b") });
    g.grid.show();
    QTableWidget* table = g.grid.Table();
    // A user's double click: the first click, then the second as a double.
    const QPoint at = table->visualItemRect(table->item(1, 1)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    // The handler stores row, then column: item(1, 1) of the table is grid row 2, column 1.
    EXPECT_EQ(g.clicked, std::make_pair(2, 1));
    g.grid.SetRow(2);
    EXPECT_EQ(g.grid.Row(), 2);
}

} // namespace
