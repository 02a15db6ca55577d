/*
 * Checks the paint and selection events that TMyStringGrid adds to a string grid, with a plain
 * TStringGrid of the same content as the reference picture. The fixture fills the grid and points
 * an Owner at it; a test then connects one of Owner's handlers and triggers it by grabbing the
 * widget or sending input. The handlers store what they saw while the event ran, because the
 * canvas and window handles are gone again when the grab returns.
 */
#include "controls/TMyStringGrid.h"

#include "platform/vcl/Exception.h"
#include "platform/vcl/TApplication.h"
#include "tests/support/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Width of the grid's border in pixels. Client coordinates such as those from CellRect need it
// added to become widget coordinates.
constexpr int Frame = 2;
// TColor keeps red in the low byte, while QImage pixels keep it in the high one, so this Red is
// read back from a grab as 0xFF0000 and Blue as 0x0000FF.
constexpr TColor Red = 0x0000FF;
constexpr TColor Blue = 0xFF0000;

// A template, so that the plain grid and the tested one get identical content and their pictures
// can be compared pixel by pixel.
template <class Grid>
void Fill(Grid& G)
{
    G.SetColCount(4);
    G.SetRowCount(6);
    G.SetDefaultColWidth(30);
    G.SetDefaultRowHeight(14);
    G.resize(150, 100);
    for (int row = 0; row < G.RowCount(); ++row)
        for (int col = 0; col < G.ColCount(); ++col)
            G.SetCells(col, row, QStringLiteral("%1:%2").arg(col).arg(row));
    // Left, top, right, bottom: columns 1 to 3 of rows 2 and 3.
    G.SetSelection({ 1, 2, 3, 3 });
}

// What the owner's handlers saw.
struct Owner {
    TMyStringGrid* grid = nullptr;
    std::vector<TGridRect> moves;
    std::vector<TGridRect> selectionsSeen;
    int ncPaints = 0;
    bool canvasAttached = false;
    int lockCountInside = 0;

    // Stores the old selection next to the one the grid reports during the event, which shows that
    // the grid has already moved when it calls.
    void SelectionMoved(TObject*, const TGridRect& OldSel)
    {
        moves.push_back(OldSel);
        selectionsSeen.push_back(grid->Selection());
    }
    // Fills the whole window, client area included, so cells that are still visible afterwards
    // must have been painted after the frame.
    void NcPaint(TObject*)
    {
        ++ncPaints;
        TCanvas frame;
        frame.SetHandle(grid->WindowDC());
        frame.Brush()->SetColor(Blue);
        frame.FillRect({ 0, 0, grid->width(), grid->height() });
    }
    void PaintWindow(TObject*)
    {
        TCanvas& canvas = *grid->Canvas();
        canvasAttached = canvas.HandleAllocated();
        lockCountInside = canvas.LockCount();
        canvas.Brush()->SetColor(Red);
        canvas.FillRect({ 0, 0, grid->ClientWidth(), grid->ClientHeight() });
    }
    void PaintWindowFails(TObject*) { throw Exception(QStringLiteral("paint failed")); }
};

class MyGridFixture : public testing::Test {
protected:
    MyGridFixture()
    {
        Fill(grid);
        owner.grid = &grid;
    }

    // Grabs anew on each call, so the paint handlers run again. The mask drops the alpha byte.
    QRgb Pixel(int X, int Y) { return grid.grab().toImage().pixel(X, Y) & 0xFFFFFF; }

    TMyStringGrid grid{ nullptr };
    Owner owner;
};

TEST_F(MyGridFixture, WithoutHandlersPaintsLikeAPlainStringGrid)
{
    TStringGrid plain(nullptr);
    Fill(plain);
    EXPECT_EQ(grid.grab().toImage(), plain.grab().toImage());
}

TEST_F(MyGridFixture, OnPaintWindowReplacesTheCellsOnAnAttachedLockedCanvas)
{
    grid.OnPaintWindow = TNotifyEvent(&owner, &Owner::PaintWindow);
    const QImage image = grid.grab().toImage();
    EXPECT_TRUE(owner.canvasAttached);
    EXPECT_EQ(owner.lockCountInside, 1);
    // The client area is the handler's, the frame still the grid's own.
    EXPECT_EQ(image.pixel(Frame, Frame) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(grid.width() - Frame - 1, grid.height() - Frame - 1) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xA0A0A0u);
    // The handle and the lock last no longer than the paint itself.
    EXPECT_FALSE(grid.Canvas()->HandleAllocated());
    EXPECT_EQ(grid.Canvas()->LockCount(), 0);
}

TEST_F(MyGridFixture, OnNcPaintReplacesTheFrameAndTheCellsStillPaint)
{
    TStringGrid plain(nullptr);
    Fill(plain);
    const QImage cells = plain.grab().toImage();

    grid.OnNcPaint = TNotifyEvent(&owner, &Owner::NcPaint);
    const QImage image = grid.grab().toImage();
    EXPECT_EQ(owner.ncPaints, 1);
    EXPECT_EQ(grid.WindowDC(), nullptr);
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(image.pixel(grid.width() - 1, grid.height() - 1) & 0xFFFFFF, 0x0000FFu);
    const QRect client = grid.contentsRect();
    EXPECT_EQ(image.copy(client), cells.copy(client));
}

TEST_F(MyGridFixture, AFailingPaintHandlerLeavesTheCanvasFreeAndIsReported)
{
    ScriptedDialogs dialogs;
    grid.OnPaintWindow = TNotifyEvent(&owner, &Owner::PaintWindowFails);
    // The handler throws during this grab, yet the exception must not come out of it; the message
    // is looked for once the events have been processed.
    grid.grab();
    EXPECT_FALSE(grid.Canvas()->HandleAllocated());
    EXPECT_EQ(grid.Canvas()->LockCount(), 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_TRUE(dialogs.Messages()[0].text.contains(QStringLiteral("paint failed")));

    // A working handler on the same grid proves that the failure did not block later painting.
    grid.OnPaintWindow = TNotifyEvent(&owner, &Owner::PaintWindow);
    EXPECT_EQ(Pixel(Frame + 5, Frame + 5), 0xFF0000u);
}

TEST_F(MyGridFixture, SelectionMovesReportThePreviousSelectionAfterMoving)
{
    grid.OnSelectionMoved = TGridSelectionMovedEvent(&owner, &Owner::SelectionMoved);

    // The block collapses to the cell below its bottom right corner: from column 3, row 3 to { 3,
    // 4, 3, 4 }.
    QTest::keyClick(&grid, Qt::Key_Down);
    const TRect cell = grid.CellRect(2, 4);
    // Shift keeps column 3 as the anchor, so the click in column 2 widens the selection to { 2, 4,
    // 3, 4 }.
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::ShiftModifier, QPoint(Frame + cell.Left + 3, Frame + cell.Top + 3));
    grid.SetSelection({ 1, 1, 1, 1 });
    // No move, no event.
    grid.SetSelection({ 1, 1, 1, 1 });
    // Row 0 is the fixed row, so Up from row 1 has nowhere to go and adds no fourth event.
    QTest::keyClick(&grid, Qt::Key_Up);

    const std::vector<TGridRect> previous{ { 1, 2, 3, 3 }, { 3, 4, 3, 4 }, { 2, 4, 3, 4 } };
    const std::vector<TGridRect> after{ { 3, 4, 3, 4 }, { 2, 4, 3, 4 }, { 1, 1, 1, 1 } };
    EXPECT_EQ(owner.moves, previous);
    EXPECT_EQ(owner.selectionsSeen, after);
}

} // namespace
