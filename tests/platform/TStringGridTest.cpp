/*
 * Drives a grid control through its own calls, simulated keys and mouse events, and compares its
 * cells, selection and painted pixels with worked-out values. GoogleTest builds a fresh fixture
 * for each test, so the expected numbers rest on cells of 20 by 10 pixels with a one-pixel line
 * after each. Cell geometry is in client coordinates, which start inside the frame, while events
 * and grabbed images use the control's own, so positions are shifted by Frame in between. The
 * current cell is checked apart from the selection, since it need not be the top-left corner.
 */
#include "platform/vcl/TStringGrid.h"
#include "platform/vcl/EInvalidGridOperation.h"
#include "platform/vcl/VirtualKeys.h"

#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QTest>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

// Printed in failure messages; the grid rectangle lives in the global namespace.
static std::ostream& operator<<(std::ostream& Out, const TGridRect& R)
{
    return Out << '{' << R.Left << ',' << R.Top << ',' << R.Right << ',' << R.Bottom << '}';
}

namespace {

// Width in pixels of the sunken border on each side; add it to a client position to get one in the
// control.
constexpr int Frame = 2;

// 4 columns of 20 pixels and 10 rows of 10, one fixed column and row; the
// control shows rows 0 to 4 exactly.
class GridFixture : public testing::Test {
protected:
    GridFixture()
    {
        grid.SetColCount(4);
        grid.SetRowCount(10);
        grid.SetDefaultColWidth(20);
        grid.SetDefaultRowHeight(10);
        // Each cell takes its size plus one line pixel, so the control is 4 * 21 + 4 = 88 wide and
        // 5 * 11 + 4 = 59 high. Page moves and pixel positions in the tests depend on this.
        grid.resize(4 * 21 + 2 * Frame, 5 * 11 + 2 * Frame);
    }

    // A point inside the cell, in the control's own coordinates.
    QPoint At(int ACol, int ARow) const
    {
        const TRect r = grid.CellRect(ACol, ARow);
        return { Frame + r.Left + r.Width() / 2, Frame + r.Top + r.Height() / 2 };
    }

    // Sends the event straight to the grid and returns once it is handled. Buttons is the state
    // after the event: a press includes its own button, a release does not, and a drag move has
    // NoButton as Button with the held one in Buttons.
    void SendMouse(QEvent::Type Type, QPoint Pos, Qt::MouseButton Button, Qt::MouseButtons Buttons,
        Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        QMouseEvent event(Type, Pos, grid.mapToGlobal(Pos), Button, Buttons, Modifiers);
        QCoreApplication::sendEvent(&grid, &event);
    }

    TStringGrid grid{ nullptr };
};

TEST_F(GridFixture, CellGeometryPutsEachLineWithTheCellBeforeIt)
{
    EXPECT_EQ(grid.CellRect(0, 0), (TRect{ 0, 0, 20, 10 }));
    // Left is 2 * 21 = 42 and top 3 * 11 = 33; the rectangle leaves out the line after the cell.
    EXPECT_EQ(grid.CellRect(2, 3), (TRect{ 42, 33, 62, 43 }));
    // Column 4 does not exist, and asking for its rectangle gives an empty one instead of an
    // exception.
    EXPECT_EQ(grid.CellRect(4, 0), TRect{});

    struct Case {
        int x, y, col, row;
    };
    // Pixel (20, 10) is on the lines after cell (0, 0) and still counts as that cell; (21, 11)
    // starts the next. The four columns end at x = 83, so x = 84 gives column -1 while the row is
    // still found: the two axes are resolved separately.
    for (const Case c : { Case{ 0, 0, 0, 0 }, Case{ 19, 9, 0, 0 }, Case{ 20, 10, 0, 0 }, Case{ 21, 11, 1, 1 },
             Case{ 83, 5, 3, 0 }, Case{ 84, 5, -1, 0 }, Case{ -1, -1, -1, -1 } }) {
        // Start from a value no case expects, so an output left unset shows up.
        int col = 99, row = 99;
        grid.MouseToCell(c.x, c.y, col, row);
        EXPECT_EQ(col, c.col) << c.x;
        EXPECT_EQ(row, c.row) << c.y;
    }
}

TEST_F(GridFixture, ResizingKeepsCellsAndSelectionInside)
{
    grid.SetCells(3, 9, QStringLiteral("far"));
    grid.SetCells(1, 1, QStringLiteral("near"));
    grid.SetSelection({ 2, 8, 3, 9 });
    grid.SetColCount(3);
    grid.SetRowCount(5);
    EXPECT_EQ(grid.Cells(1, 1), QStringLiteral("near"));
    EXPECT_EQ(grid.Cells(3, 9), QString());
    // Columns 2 to 3 are cut to 2 and rows 8 to 9 to 4, which leaves the single cell (2, 4).
    EXPECT_EQ(grid.Selection(), (TGridRect{ 2, 4, 2, 4 }));
    grid.SetColCount(4);
    EXPECT_EQ(grid.Cells(3, 1), QString());
    // A column that comes back has the default width.
    EXPECT_EQ(grid.ColWidths(3), 20);

    // The one fixed column gives way when only one column is left, so the current cell can be in
    // column 0.
    grid.SetColCount(1);
    EXPECT_EQ(grid.FixedCols(), 0);
    EXPECT_EQ(grid.Col(), 0);
}

TEST_F(GridFixture, BadIndexesRaiseAClearError)
{
    // Fixing all 4 columns is refused, as it would leave none for the current cell.
    EXPECT_THROW(grid.SetFixedCols(4), EInvalidGridOperation);
    EXPECT_THROW(grid.SetFixedRows(-1), EInvalidGridOperation);
    EXPECT_THROW(grid.SetCells(4, 0, QStringLiteral("x")), EInvalidGridOperation);
    EXPECT_THROW(grid.SetCells(0, -1, QStringLiteral("x")), EInvalidGridOperation);
    EXPECT_THROW(grid.ColWidths(4), EInvalidGridOperation);
    EXPECT_THROW(grid.SetRowHeights(10, 5), EInvalidGridOperation);
    // Column 0 exists but is fixed, and the current cell may not be put there.
    EXPECT_THROW(grid.SetCol(0), EInvalidGridOperation);
    EXPECT_THROW(grid.SetSelection({ 1, 1, 4, 2 }), EInvalidGridOperation);
    // Reading a cell outside the grid gives an empty string, although writing one raises.
    EXPECT_EQ(grid.Cells(-1, 20), QString());
    // The refused calls have left the selection where a new grid has it, on the first cell that is
    // not fixed.
    EXPECT_EQ(grid.Selection(), (TGridRect{ 1, 1, 1, 1 }));
}

TEST_F(GridFixture, SetSelectionMakesTheBottomRightCornerCurrent)
{
    // The corners are given in reverse. The selection is put in order, but the current cell is the
    // right and bottom as passed, (1, 2), and not those of the ordered rectangle.
    grid.SetSelection({ 3, 4, 1, 2 });
    EXPECT_EQ(grid.Selection(), (TGridRect{ 1, 2, 3, 4 }));
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 2);
}

struct KeyPress {
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// One navigation case: the keys pressed in turn from cell (2, 2), then the selection and current
// cell they must leave.
struct KeyCase {
    const char* name;
    std::vector<KeyPress> keys;
    TGridRect selection;
    int col, row;
};

// GoogleTest finds this by argument lookup and shows the case's name in place of the raw bytes of
// the struct.
void PrintTo(const KeyCase& Case, std::ostream* Out)
{
    *Out << Case.name;
}

class GridKeys : public GridFixture, public testing::WithParamInterface<KeyCase> {};

TEST_P(GridKeys, MoveTheSelectionFromCell2_2)
{
    // With all four sides equal the current cell is (2, 2) too, which the expected values count
    // from.
    grid.SetSelection({ 2, 2, 2, 2 });
    for (const KeyPress& press : GetParam().keys)
        QTest::keyClick(&grid, Qt::Key(press.key), press.modifiers);
    EXPECT_EQ(grid.Selection(), GetParam().selection);
    EXPECT_EQ(grid.Col(), GetParam().col);
    EXPECT_EQ(grid.Row(), GetParam().row);
}

// Five rows are in view and one is fixed, so a page is 4 rows: Page Down goes from row 2 to 6, and
// Page Up stops at row 1 instead of -2. With Shift the current cell stays at (2, 2) and the
// opposite corner moves. A plain key starts from the current cell, so Shift+Down and then Right
// end at (3, 2), not (3, 3).
INSTANTIATE_TEST_SUITE_P(Navigation, GridKeys,
    testing::Values(KeyCase{ "Down", { { Qt::Key_Down } }, { 2, 3, 2, 3 }, 2, 3 },
        KeyCase{ "Up stops at the first non-fixed row", { { Qt::Key_Up }, { Qt::Key_Up } }, { 2, 1, 2, 1 }, 2, 1 },
        KeyCase{ "Left stops at the first non-fixed column", { { Qt::Key_Left }, { Qt::Key_Left } }, { 1, 2, 1, 2 }, 1,
            2 },
        KeyCase{ "Right stops at the last column", { { Qt::Key_Right }, { Qt::Key_Right } }, { 3, 2, 3, 2 }, 3, 2 },
        KeyCase{ "Page Down moves by the rows in view", { { Qt::Key_PageDown } }, { 2, 6, 2, 6 }, 2, 6 },
        KeyCase{ "Page Up", { { Qt::Key_PageUp } }, { 2, 1, 2, 1 }, 2, 1 },
        KeyCase{ "Home and End move along the row", { { Qt::Key_End } }, { 3, 2, 3, 2 }, 3, 2 },
        KeyCase{ "Ctrl+Home", { { Qt::Key_Home, Qt::ControlModifier } }, { 1, 1, 1, 1 }, 1, 1 },
        KeyCase{ "Ctrl+End", { { Qt::Key_End, Qt::ControlModifier } }, { 3, 9, 3, 9 }, 3, 9 },
        KeyCase{ "Ctrl+Down leaves the selection", { { Qt::Key_Down, Qt::ControlModifier } }, { 2, 2, 2, 2 }, 2, 2 },
        KeyCase{ "Shift extends from the current cell",
            { { Qt::Key_Down, Qt::ShiftModifier }, { Qt::Key_Right, Qt::ShiftModifier } }, { 2, 2, 3, 3 }, 2, 2 },
        KeyCase{ "Shift extends upwards too",
            { { Qt::Key_Up, Qt::ShiftModifier }, { Qt::Key_Left, Qt::ShiftModifier } }, { 1, 1, 2, 2 }, 2, 2 },
        KeyCase{ "A plain key after extending collapses to the moved current cell",
            { { Qt::Key_Down, Qt::ShiftModifier }, { Qt::Key_Right } }, { 3, 2, 3, 2 }, 3, 2 }));

TEST_F(GridFixture, AKeyDownHandlerSeesTheKeyCodeAndCanTakeIt)
{
    struct Listener {
        std::vector<std::uint16_t> keys;
        bool take = false;
        bool ctrl = false;
        // The key comes by reference, so setting it to 0 tells the grid that the handler has dealt
        // with it.
        void KeyDown(TObject*, std::uint16_t& Key, TShiftState Shift)
        {
            keys.push_back(Key);
            ctrl = Shift.Contains(ssCtrl);
            if (take)
                Key = 0;
        }
    } listener;
    grid.OnKeyDown = TKeyEvent(&listener, &Listener::KeyDown);
    QTest::keyClick(&grid, Qt::Key_A, Qt::ControlModifier);
    // QTest presses the modifier as a key of its own first, so the handler hears Control before
    // the letter.
    EXPECT_EQ(listener.keys, (std::vector<std::uint16_t>{ VK_CONTROL, 'A' }));
    EXPECT_TRUE(listener.ctrl);

    listener.take = true;
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(listener.keys.back(), VK_DOWN);
    // Without the handler taking the key, Down would have moved the selection to row 2.
    EXPECT_EQ(grid.Selection(), (TGridRect{ 1, 1, 1, 1 }));
}

// Records each press the grid reports, so a test can check both the values and how many arrived.
struct MouseListener {
    struct Press {
        TMouseButton button;
        TShiftState shift;
        int x, y;
    };
    std::vector<Press> presses;
    void MouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y)
    {
        presses.push_back({ Button, Shift, X, Y });
    }
};

TEST_F(GridFixture, ClicksSelectShiftClicksExtendAndTheHandlerGetsClientCoordinates)
{
    MouseListener listener;
    grid.OnMouseDown = TMouseEvent(&listener, &MouseListener::MouseDown);

    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, At(3, 4));
    EXPECT_EQ(grid.Selection(), (TGridRect{ 3, 4, 3, 4 }));
    ASSERT_EQ(listener.presses.size(), 1u);
    EXPECT_EQ(listener.presses[0].button, mbLeft);
    // The click lands at x = 2 + 63 + 10 = 75 in the control, and the handler must be given 73.
    EXPECT_EQ(listener.presses[0].x, At(3, 4).x() - Frame);
    EXPECT_EQ(listener.presses[0].y, At(3, 4).y() - Frame);
    EXPECT_TRUE(listener.presses[0].shift.Contains(ssLeft));

    QTest::mouseClick(&grid, Qt::LeftButton, Qt::ShiftModifier, At(1, 2));
    EXPECT_EQ(grid.Selection(), (TGridRect{ 1, 2, 3, 4 }));
    // The first click's cell stays current and serves as the anchor of the extended selection.
    EXPECT_EQ(grid.Col(), 3);

    // Fixed cells and the right button leave the selection; the handler
    // still hears of them.
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, At(0, 3));
    QTest::mouseClick(&grid, Qt::RightButton, Qt::NoModifier, At(2, 2));
    EXPECT_EQ(grid.Selection(), (TGridRect{ 1, 2, 3, 4 }));
    ASSERT_EQ(listener.presses.size(), 4u);
    EXPECT_EQ(listener.presses[3].button, mbRight);

    // A press on the frame is not the grid's.
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    EXPECT_EQ(listener.presses.size(), 4u);
}

TEST_F(GridFixture, DraggingExtendsAndADoubleClickDoesNotMove)
{
    MouseListener listener;
    grid.OnMouseDown = TMouseEvent(&listener, &MouseListener::MouseDown);

    // The press fixes the anchor at (1, 1). The second move goes right but back up, so the
    // selection must shrink from row 3 to row 2: it spans anchor and pointer, not every cell
    // passed.
    SendMouse(QEvent::MouseButtonPress, At(1, 1), Qt::LeftButton, Qt::LeftButton);
    SendMouse(QEvent::MouseMove, At(2, 3), Qt::NoButton, Qt::LeftButton);
    SendMouse(QEvent::MouseMove, At(3, 2), Qt::NoButton, Qt::LeftButton);
    SendMouse(QEvent::MouseButtonRelease, At(3, 2), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(grid.Selection(), (TGridRect{ 1, 1, 3, 2 }));
    EXPECT_EQ(grid.Col(), 1);
    // With no button held, a move after the release must not go on extending.
    SendMouse(QEvent::MouseMove, At(2, 4), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(grid.Selection(), (TGridRect{ 1, 1, 3, 2 }));

    SendMouse(QEvent::MouseButtonDblClick, At(2, 4), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(grid.Selection(), (TGridRect{ 1, 1, 3, 2 }));
    // The double click reaches the handler as a second press, marked with ssDouble, though the
    // selection stays.
    ASSERT_EQ(listener.presses.size(), 2u);
    EXPECT_TRUE(listener.presses[1].shift.Contains(ssDouble));
}

// Drops the alpha byte so that a pixel compares directly with a 0xRRGGBB value.
QRgb Pixel(const QImage& Image, int X, int Y)
{
    return Image.pixel(X, Y) & 0xFFFFFF;
}

TEST_F(GridFixture, PaintsFrameHeadersLinesSelectionAndBackground)
{
    // The 10 extra pixels leave a strip past the last column, from client x = 84 on, where the
    // grid's own colour shows.
    grid.resize(grid.width() + 10, grid.height());
    grid.SetSelection({ 1, 1, 2, 1 });
    const QImage image = grid.grab().toImage();
    const int right = grid.width() - 1, bottom = grid.height() - 1;

    // Sunken frame.
    EXPECT_EQ(Pixel(image, 0, 0), 0xA0A0A0u);
    EXPECT_EQ(Pixel(image, 1, 1), 0x696969u);
    EXPECT_EQ(Pixel(image, right, bottom), 0xFFFFFFu);
    EXPECT_EQ(Pixel(image, right - 1, bottom - 1), 0xE3E3E3u);
    // Header face, the selection's highlight, a plain cell.
    EXPECT_EQ(Pixel(image, Frame + 10, Frame + 6), 0xF0F0F0u);
    // Client (50, 18) is in column 2, x 42 to 61, and row 1, y 11 to 20, so it is a selected cell.
    EXPECT_EQ(Pixel(image, Frame + 50, Frame + 18), 0x0078D7u);
    EXPECT_EQ(Pixel(image, Frame + 50, Frame + 29), 0xFFFFFFu);
    // Lines after a header cell are black, after a plain cell silver.
    EXPECT_EQ(Pixel(image, Frame + 20, Frame + 30), 0x000000u);
    EXPECT_EQ(Pixel(image, Frame + 30, Frame + 10), 0x000000u);
    // Column 1 ends at x = 41 with its line, and y = 30 is in row 2, outside both the header and
    // the selection.
    EXPECT_EQ(Pixel(image, Frame + 41, Frame + 30), 0xC0C0C0u);
    EXPECT_EQ(Pixel(image, Frame + 50, Frame + 32), 0xC0C0C0u);
    // Past the last column: the grid's colour.
    EXPECT_EQ(Pixel(image, Frame + 88, Frame + 30), 0xFFFFFFu);
    grid.SetColor(0x00FF00);
    EXPECT_EQ(Pixel(grid.grab().toImage(), Frame + 88, Frame + 30), 0x00FF00u);
}

TEST_F(GridFixture, CellTextIsDrawnInsideItsCell)
{
    const QImage empty = grid.grab().toImage();
    // Ten wide letters need more than the cell's 20 pixels, so the text has to be clipped.
    grid.SetCells(2, 3, QStringLiteral("WWWWWWWWWW"));
    const QImage written = grid.grab().toImage();
    // Grows to the bounding box of all pixels that differ; uniting with the initial null rectangle
    // just gives the other one.
    QRect changed;
    for (int y = 0; y < empty.height(); ++y)
        for (int x = 0; x < empty.width(); ++x)
            if (empty.pixel(x, y) != written.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    const TRect cell = grid.CellRect(2, 3);
    // Checked first, because the containment below means nothing if no text was drawn.
    EXPECT_FALSE(changed.isEmpty());
    EXPECT_TRUE(QRect(Frame + cell.Left, Frame + cell.Top, cell.Width(), cell.Height()).contains(changed));
}

} // namespace
