#include "platform/vcl/TAdvStringGrid.h"

#include <QApplication>
#include <QHelpEvent>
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
    AdvGrid()
    {
        grid.SetColCount(3);
        grid.SetRowCount(4);
        for (int col = 0; col < 3; ++col)
            grid.SetColWidths(col, 80);
        grid.resize(260, 140);
        grid.show();
        QTest::qWaitForWindowExposed(&grid);
    }

    QWidget* Viewport() const { return grid.Table()->viewport(); }
    // The centre of a cell, rows counted with the header.
    QPoint At(int Col, int Row) const
    {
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
    grid.SetColors(5, 9, 0x123456);
    grid.ClearRow(2);
    EXPECT_EQ(grid.Cells(1, 2), QString());
    EXPECT_EQ(grid.Colors(1, 2), clWindow);
    EXPECT_EQ(grid.Objects(1, 2), 0);
}

TEST_F(AdvGrid, TheCellColourIsPainted)
{
    grid.SetColors(1, 2, 0x0000FF);
    const QImage image = grid.grab().toImage();
    EXPECT_EQ(image.pixelColor(Viewport()->mapTo(&grid, At(1, 2))), QColor(255, 0, 0));
    EXPECT_NE(image.pixelColor(Viewport()->mapTo(&grid, At(2, 2))), QColor(255, 0, 0));
}

// The leftmost dark column of a cell's text, relative to the cell.
int TextLeft(TAdvStringGrid& Grid, int Col, int Row)
{
    QTableWidget* table = Grid.Table();
    const QRect cell = table->visualRect(table->model()->index(Row - 1, Col));
    const QImage image = table->viewport()->grab(cell).toImage();
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 100)
                return x;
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
