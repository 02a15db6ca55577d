// Grid panels: column sizes by absolute, percent and auto items, placement
// of children in their cells, spans, growth and empty grids.
#include "ControlFixture.h"
#include "controls/TMyCustomGridPanel.h"
#include "controls/TMyGridPanel.h"
#include "platform/vcl/TCustomPanel.h"

#include <vector>

using namespace Vcl::Morvctrls;

namespace {

// A grid alone on a shown form: Qt tells shown widgets of their sizes.
template <class Panel>
struct Grid {
    std::unique_ptr<TForm> form = ShownForm(300, 200);
    Panel* panel = new Panel(nullptr);
    Panel* operator->() const { return panel; }
    Panel* get() const { return panel; }
};

// Both grid panels lay out alike: the library's own and the platform's one
// painted the library's way.
template <class Panel>
class GridPanels : public testing::Test {
protected:
    static Grid<Panel> NewGrid(int Width, int Height);
};
using GridPanelTypes = testing::Types<TMyCustomGridPanel, TMyGridPanel>;
TYPED_TEST_SUITE(GridPanels, GridPanelTypes);

template <class Panel>
Grid<Panel> GridPanels<Panel>::NewGrid(int Width, int Height)
{
    Grid<Panel> grid;
    grid->SetParent(grid.form.get());
    grid->SetBevelOuter(bvNone);
    grid->SetBounds(0, 0, Width, Height);
    grid->show();
    return grid;
}

TTestControl* NewChild(TWinControl* Parent, int Width, int Height)
{
    return new TTestControl(Parent, QString(), { 0, 0, Width, Height }, Red);
}

struct Column {
    TSizeStyle style;
    double value;
};

TYPED_TEST(GridPanels, SizesColumns)
{
    struct {
        int width;
        std::vector<Column> columns;
        std::vector<int> sizes;
        std::vector<double> values;
    } cases[] = {
        { 200, { { ssPercent, 50 }, { ssPercent, 50 } }, { 100, 100 }, { 50, 50 } },
        { 100, { { ssPercent, 1 }, { ssPercent, 1 }, { ssPercent, 1 } }, { 33, 33, 34 }, {} },
        { 100, { { ssPercent, 0 }, { ssPercent, 0 } }, { 50, 50 }, { 50, 50 } },
        { 200, { { ssAbsolute, 40.9 }, { ssPercent, 30 } }, { 40, 160 }, { 40.9, 100 } },
        { 200, { { ssAuto, 0 }, { ssPercent, 50 } }, { 0, 200 }, {} },
        { 101, { { ssPercent, 50 }, { ssPercent, 50 }, { ssAbsolute, 1 } }, { 50, 50, 1 }, {} },
    };
    for (const auto& c : cases) {
        auto grid = this->NewGrid(c.width, 50);
        // Laid out once all are there: each layout normalises the percents.
        grid->ColumnCollection()->BeginUpdate();
        grid->ColumnCollection()->Clear();
        for (const Column& column : c.columns)
            grid->ColumnCollection()->Add(column.style, column.value);
        grid->ColumnCollection()->EndUpdate();
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            EXPECT_EQ(grid->ColumnCollection()->Items(int(i))->Size(), c.sizes[i]) << c.width << " column " << i;
            if (!c.values.empty()) {
                EXPECT_DOUBLE_EQ(grid->ColumnCollection()->Items(int(i))->Value(), c.values[i]) << i;
            }
        }
    }
}

TYPED_TEST(GridPanels, AutoColumnTakesItsWidestControlInsideTheBevel)
{
    auto grid = this->NewGrid(102, 52);
    grid->SetBevelOuter(bvRaised);
    grid->ColumnCollection()->Items(0)->SetSizeStyle(ssAuto);
    TTestControl* child = NewChild(grid.get(), 30, 10);
    EXPECT_EQ(grid->ColumnCollection()->Items(0)->Size(), 30);
    EXPECT_EQ(grid->ColumnCollection()->Items(1)->Size(), 70);
    EXPECT_EQ(grid->RowCollection()->Items(0)->Size(), 25);
    EXPECT_EQ(child->geometry(), QRect(1 + 0, 1 + 7, 30, 10));
}

TYPED_TEST(GridPanels, PlacesChildrenInTheirCells)
{
    struct {
        TAlign align;
        TAnchors anchors;
        QRect expected;
    } cases[] = {
        { alNone, {}, { 40, 20, 20, 10 } }, // centred
        { alNone, { akLeft, akTop }, { 0, 0, 20, 10 } },
        { alNone, { akRight, akBottom }, { 80, 40, 20, 10 } },
        { alNone, { akLeft, akRight }, { 40, 20, 20, 10 } }, // both: centred
        { alClient, {}, { 0, 0, 100, 50 } },
        { alBottom, {}, { 0, 40, 100, 10 } },
    };
    for (const auto& c : cases) {
        auto grid = this->NewGrid(200, 100);
        TTestControl* child = NewChild(grid.get(), 20, 10);
        child->SetAlign(c.align);
        child->SetAnchors(c.anchors);
        grid->Realign();
        EXPECT_EQ(child->geometry(), c.expected) << int(c.align);
    }
    // A control larger than its cell is cut to it.
    auto grid = this->NewGrid(200, 100);
    TTestControl* wide = NewChild(grid.get(), 150, 80);
    EXPECT_EQ(wide->geometry(), QRect(0, 0, 100, 50));
}

TYPED_TEST(GridPanels, ChildrenFollowTheirCellsAndNeverTakeANegativeSize)
{
    // A control sized by its constructor grows back when its cell does.
    auto grid = this->NewGrid(150, 60);
    auto* panel = new TPanel(nullptr); // 185 x 41
    panel->SetParent(grid.get());
    EXPECT_EQ(panel->size(), QSize(75, 30));
    grid->SetBounds(0, 0, 400, 200);
    EXPECT_EQ(panel->size(), QSize(185, 41));

    // Padding wider than the cell leaves the control no room, not less.
    grid->Padding()->SetMargins(120, 60, 120, 60);
    grid->Realign();
    EXPECT_EQ(panel->size(), QSize(0, 0));
}

TYPED_TEST(GridPanels, DeletingAColumnOrRowMovesTheControlsAfterIt)
{
    const struct {
        bool Column;
        int Deleted;
        std::vector<std::pair<int, int>> Cells; // of children 0..8 afterwards
    } cases[] = {
        { true, 1, { { 0, 0 }, { 1, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 }, { 1, 1 }, { 0, 2 }, { 1, 2 }, { 1, 2 } } },
        { false, 1, { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 0, 1 }, { 1, 1 }, { 2, 1 }, { 0, 1 }, { 1, 1 }, { 2, 1 } } },
        { true, 2, { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 0, 1 }, { 1, 1 }, { 2, 1 }, { 0, 2 }, { 1, 2 }, { 2, 2 } } },
    };
    for (const auto& c : cases) {
        auto grid = this->NewGrid(300, 300);
        grid->SetPercentShares({ 1, 1, 1 }, { 1, 1, 1 });
        std::vector<TTestControl*> children;
        for (int i = 0; i < 9; ++i)
            children.push_back(NewChild(grid.get(), 10, 10));
        (c.Column ? grid->ColumnCollection() : grid->RowCollection())->Delete(c.Deleted);
        for (int i = 0; i < 9; ++i) {
            const TControlItem* item
                = grid->ControlCollection()->Items(grid->ControlCollection()->IndexOf(children[i]));
            EXPECT_EQ(std::make_pair(item->Column(), item->Row()), c.Cells[i])
                << (c.Column ? "column " : "row ") << c.Deleted << ", child " << i;
        }
    }
}

TYPED_TEST(GridPanels, FillsFreeCellsSpansAndGrows)
{
    auto grid = this->NewGrid(200, 100);
    TTestControl* children[5];
    for (auto*& child : children)
        child = NewChild(grid.get(), 20, 10);
    // Row by row; the fifth goes into a new auto row.
    EXPECT_EQ(grid->ControlCollection()->Items(1)->Column(), 1);
    EXPECT_EQ(grid->ControlCollection()->Items(2)->Row(), 1);
    ASSERT_EQ(grid->RowCollection()->Count(), 3);
    EXPECT_EQ(grid->RowCollection()->Items(2)->SizeStyle(), ssAuto);
    EXPECT_EQ(grid->RowCollection()->Items(2)->Size(), 10);
    // The auto row goes again with its control.
    delete children[4];
    EXPECT_EQ(grid->RowCollection()->Count(), 2);
    // A span of two columns centres over both.
    delete children[1];
    grid->ControlCollection()->Items(0)->SetColumnSpan(2);
    EXPECT_EQ(children[0]->geometry(), QRect(90, 20, 20, 10));
}

TYPED_TEST(GridPanels, ACellTwoControlsCoverBelongsToTheFirst)
{
    auto grid = this->NewGrid(200, 100);
    TTestControl* first = NewChild(grid.get(), 20, 10);
    TTestControl* second = NewChild(grid.get(), 20, 10);
    EXPECT_EQ(second->geometry(), QRect(140, 20, 20, 10));
    // The first spans the second's cell too: the second is no longer laid
    // out, and a new child takes the next cell neither covers.
    grid->ControlCollection()->Items(0)->SetColumnSpan(2);
    grid->SetBounds(0, 0, 220, 100);
    EXPECT_EQ(first->geometry(), QRect(100, 20, 20, 10));
    EXPECT_EQ(second->geometry(), QRect(140, 20, 20, 10));
    NewChild(grid.get(), 20, 10);
    EXPECT_EQ(grid->ControlCollection()->Items(2)->Column(), 0);
    EXPECT_EQ(grid->ControlCollection()->Items(2)->Row(), 1);
}

TYPED_TEST(GridPanels, EmptyGridsTakeChildrenWithoutLayingThemOut)
{
    for (TExpandStyle expand : { emAddRows, emAddColumns, emFixedSize }) {
        auto grid = this->NewGrid(200, 100);
        grid->SetExpandStyle(expand);
        grid->RowCollection()->Clear();
        grid->ColumnCollection()->Clear();
        EXPECT_EQ(grid->GetCellCount(), 0);
        TTestControl* child = NewChild(grid.get(), 20, 10);
        grid->Realign();
        EXPECT_EQ(grid->ControlCollection()->Count(), 0);
        EXPECT_EQ(child->geometry(), QRect(0, 0, 20, 10));
        int column = -1;
        int row = -1;
        grid->CellIndexToCell(7, column, row);
        EXPECT_EQ(column, 0);
        EXPECT_EQ(row, 0);
        EXPECT_TRUE(grid->IsColumnEmpty(3));
    }
}

// Anchors inside the grid are measured against the control's cell; a
// control the grid does not hold measures them against the client area.
TYPED_TEST(GridPanels, AnchorsMeasureAgainstTheCellOrTheClientArea)
{
    auto grid = this->NewGrid(200, 100);
    grid->SetExpandStyle(emFixedSize);
    TTestControl* children[5];
    for (auto*& child : children)
        child = NewChild(grid.get(), 20, 10);
    ASSERT_EQ(grid->ControlCollection()->IndexOf(children[4]), -1);
    for (TTestControl* child : children)
        child->SetAnchors({ akRight, akBottom });
    EXPECT_EQ(children[0]->OriginalParentSize(), (TPoint{ 100, 50 }));
    EXPECT_EQ(children[4]->OriginalParentSize(), (TPoint{ 200, 100 }));
}

} // namespace
