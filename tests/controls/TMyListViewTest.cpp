// The list view's header: the columns' format bits, the header styles and
// the double clicks, check-box clicks and split-button clicks it reports.
#include "controls/TMyListView.h"
#include "ControlFixture.h"
#include "platform/vcl/HeaderControlFlags.h"
#include "platform/vcl/TListViewHeader.h"

#include <QTreeWidget>

using namespace Vcl::Morvctrls;

namespace {

// Writes all four header events into one list, in order of arrival, as a tag and the column. A
// test can thus check the order, and that a click on a check box or split button did not also
// arrive as a plain click.
struct TColumnEvents {
    std::vector<std::pair<std::string, TMyListColumn*>> Events;
    QRect SplitRect;
    void DblClick(TObject*, TMyListColumn* Column) { Events.emplace_back("double", Column); }
    void StateIcon(TObject*, TMyListColumn* Column) { Events.emplace_back("check", Column); }
    void Split(TObject*, TMyListColumn* Column, const QRect& Rect)
    {
        Events.emplace_back("split", Column);
        SplitRect = Rect;
    }
    void Click(TObject*, TMyListColumn* Column) { Events.emplace_back("click", Column); }
};

class MyListViewTest : public ::testing::Test {
protected:
    std::unique_ptr<TForm> form = ShownForm(400, 200);
    TMyListView* list = nullptr;
    TMyListColumn* name = nullptr;
    TMyListColumn* value = nullptr;

    void SetUp() override
    {
        list = new TMyListView(form.get());
        list->SetParent(form.get());
        list->SetBounds(10, 10, 360, 150);
        list->show();
        name = list->Columns()->Add();
        name->SetCaption(QStringLiteral("Name"));
        name->SetWidth(150);
        name->SetMaxWidth(300);
        value = list->Columns()->Add();
        value->SetCaption(QStringLiteral("Value"));
        value->SetWidth(120);
        value->SetMaxWidth(400);
        // The mouse tests click on the header's viewport, so the header has to be on the screen
        // first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->Header()));
    }
    std::uint32_t Format(int Item) const { return list->Header()->ItemFormat(Item); }
};

// Each property is checked through a mask of the bits it governs, so unrelated format bits cannot
// disturb the result. Masking both sort bits together also proves that setting one direction
// clears the other.
TEST_F(MyListViewTest, ColumnsWriteTheirFormatBitsIntoTheHeader)
{
    EXPECT_EQ(Format(0) & (HDF_FIXEDWIDTH | HDF_SORTDOWN | HDF_CHECKBOX), 0u);
    name->SetSortDirection(updDown);
    EXPECT_EQ(Format(0) & (HDF_SORTDOWN | HDF_SORTUP), HDF_SORTDOWN);
    name->SetSortDirection(updUp);
    EXPECT_EQ(Format(0) & (HDF_SORTDOWN | HDF_SORTUP), HDF_SORTUP);
    value->SetShowCheckBox(true);
    EXPECT_EQ(Format(1) & (HDF_CHECKBOX | HDF_CHECKED), HDF_CHECKBOX);
    value->SetChecked(true);
    EXPECT_EQ(Format(1) & (HDF_CHECKBOX | HDF_CHECKED), HDF_CHECKBOX | HDF_CHECKED);
    value->SetSplitButton(true);
    EXPECT_TRUE(Format(1) & HDF_SPLITBUTTON);

    EXPECT_EQ(list->Header()->sectionResizeMode(0), QHeaderView::Interactive);
    // The maximum is already 300 from SetUp. Equal limits must show twice: as the format bit and
    // as the header section's Fixed resize mode.
    name->SetMinWidth(300); // limits equal: the divider does not move
    EXPECT_TRUE(Format(0) & HDF_FIXEDWIDTH);
    EXPECT_EQ(list->Header()->sectionResizeMode(0), QHeaderView::Fixed);
}

TEST_F(MyListViewTest, TheHeaderKeepsItsHighStyleBitsAndTakesTheColumnStyles)
{
    EXPECT_EQ(list->ColumnStyles().ToBits(), TMyListView::DefaultColumnStyles);
    EXPECT_EQ(list->Header()->Style(), TMyListView::DefaultColumnStyles);
    EXPECT_TRUE(list->Header()->sectionsClickable());
    EXPECT_TRUE(list->Header()->sectionsMovable());
    // Sets bits outside the column styles. The next call must replace the column styles and leave
    // these alone, so the expected value is these bits plus the two chosen styles and nothing
    // else.
    list->Header()->SetStyle(0x50000000u | list->Header()->Style());
    list->SetColumnStyles(TColumnHeaderStyles{ chsButtons, chsNoSizing });
    EXPECT_EQ(list->Header()->Style(), 0x50000000u | HDS_BUTTONS | HDS_NOSIZING);
    // The new set names only buttons and no sizing, so moving sections, on by default, must be
    // gone. Column 1 becomes Fixed through the style alone, as its own width limits were not
    // changed.
    EXPECT_FALSE(list->Header()->sectionsMovable());
    EXPECT_EQ(list->Header()->sectionResizeMode(1), QHeaderView::Fixed);
    list->SetColumnStyles(TColumnHeaderStyles{ chsHidden });
    EXPECT_TRUE(list->Header()->isHidden());
}

TEST_F(MyListViewTest, ReportsDoubleClicksCheckBoxAndSplitButtonClicks)
{
    TColumnEvents events;
    list->OnColumnDblClick = TLVMyColumnClickEvent(&events, &TColumnEvents::DblClick);
    list->OnColumnStateIconClick = TLVMyColumnClickEvent(&events, &TColumnEvents::StateIcon);
    list->OnColumnSplitClick = TLVMyColumnRectEvent(&events, &TColumnEvents::Split);
    list->OnColumnClick = TLVMyColumnClickEvent(&events, &TColumnEvents::Click);
    value->SetShowCheckBox(true);
    value->SetSplitButton(true);
    TListViewHeader* header = list->Header();
    QWidget* port = header->viewport();

    QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, header->CheckBoxRect(1).center());
    // Kept so that the rectangle passed to the split event can be compared with the one the header
    // gives.
    const QRect split = header->DropDownRect(1);
    QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, split.center());
    // x 60 is well inside "name", away from the divider at 150, and that column has neither check
    // box nor split button.
    QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, QPoint(60, header->height() / 2));
    QTest::mouseDClick(port, Qt::LeftButton, Qt::NoModifier, QPoint(60, header->height() / 2));

    // A lower bound only, since the double click may bring plain clicks with it. For the same
    // reason the double click is looked for at the end of the list and not at index 3.
    ASSERT_GE(events.Events.size(), 4u);
    EXPECT_EQ(events.Events[0], std::pair(std::string("check"), value));
    EXPECT_EQ(events.Events[1], std::pair(std::string("split"), value));
    EXPECT_EQ(events.SplitRect, split);
    EXPECT_EQ(events.Events[2], std::pair(std::string("click"), name));
    EXPECT_EQ(events.Events.back(), std::pair(std::string("double"), name));

    // Without the header's check-box style a press there is a plain click.
    events.Events.clear();
    // The column still has ShowCheckBox set, but the header style decides. The same spot must now
    // give exactly one event, a click on "value".
    list->SetColumnStyles(TColumnHeaderStyles{ chsButtons });
    QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, header->CheckBoxRect(1).center());
    ASSERT_EQ(events.Events.size(), 1u);
    EXPECT_EQ(events.Events[0], std::pair(std::string("click"), value));
}

} // namespace
