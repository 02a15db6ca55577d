// The rules behind page navigation: tab colours, tile rows, tab indexes,
// font and icon sizes, the wizard's way through its pages, hot-key codes and
// the administrator password.
#include "controls/TMyButton.h"
#include "mainwindow/TAdminPassword.h"
#include "mainwindow/TButtonFit.h"
#include "mainwindow/THotKeys.h"
#include "mainwindow/TIdleLayout.h"
#include "mainwindow/TPageViews.h"
#include "mainwindow/TTabColour.h"
#include "mainwindow/TTabImages.h"
#include "mainwindow/TTileMenu.h"
#include "mainwindow/TWizardNavigator.h"
#include "platform/vcl/TCustomImageList.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTabSheet.h"
#include "platform/vcl/VirtualKeys.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks the helpers behind page navigation one by one, without building the main window. Pure
// rules are run as tables of inputs and expected results through static functions; rules that need
// state use small fixtures, a page control with twelve pages for the tiles and a set of bare
// widgets for the wizard. The fixtures' widgets are not shown on screen, so visibility is asked
// relative to a parent. Each test gets a fresh fixture, and hidden or disabled pages do not carry
// over to the next.
TEST(TabColour, FollowsTheErrorsAndTheObdModule)
{
    using S = TTabColour::TState;
    // A colour no rule produces, so a case that expects it proves that the tab was left as it was.
    constexpr TColor own = 0x123456;
    struct Case {
        const char* name;
        TTabColour::TKind kind;
        bool active;
        S state;
        TColor colour;
    };
    // Neighbouring cases differ in little, to show which rule wins. Being active beats the errors,
    // and errors beat warnings. The first two OBD cases differ only in the boolean: with it
    // 16711935, without it 255, so the boot loader hides the error flags. The last case sets
    // everything and still keeps its own colour, because its kind follows none of these.
    const Case cases[] = {
        { "active errors tab", TTabColour::tkErrors, true, S{ 3, 0 }, clWindow },
        { "errors", TTabColour::tkErrors, false, S{ 3, 2 }, 4604667 },
        { "warnings only", TTabColour::tkErrors, false, S{ 0, 2 }, 65535 },
        { "no errors", TTabColour::tkErrors, false, S{}, clBtnFace },
        { "OBD boot loader", TTabColour::tkObd, false, S{ 0, 0, true, 1, 7, 12 }, 16711935 },
        { "OBD error flags", TTabColour::tkObd, false, S{ 0, 0, false, 1, 7, 12 }, 255 },
        { "OBD talking to the car", TTabColour::tkObd, false, S{ 0, 0, false, 0, 7, 13 }, 65280 },
        { "OBD not yet", TTabColour::tkObd, false, S{ 0, 0, false, 0, 7, 3 }, 65535 },
        { "OBD without status", TTabColour::tkObd, false, S{ 0, 0, false, 0, 7, 15 }, own },
        { "OBD without address", TTabColour::tkObd, false, S{ 0, 0, false, 0, 0, 13 }, own },
        { "any other", TTabColour::tkOther, false, S{ 5, 5, true, 1, 7, 12 }, own },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TTabColour::Of(c.kind, c.active, c.state, own), c.colour);
    }
}

// Twelve pages with tags 30 to 41 and pictures 0 to 11, so that a button's tag, caption and
// picture each tell which page it took.
class Tiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int index = 0; index < 12; ++index) {
            auto* page = new TTabSheet(&Owner);
            page->SetCaption(QStringLiteral("Page %1").arg(index));
            page->SetTag(30 + index);
            page->SetImageIndex(index);
            page->SetPageControl(Pages);
        }
    }
    // Sets every page, not just the first Count, so a test can call it again with a larger or
    // smaller number.
    void ShowPages(int Count)
    {
        for (int index = 0; index < Pages->PageCount(); ++index)
            Pages->Pages(index)->SetTabVisible(index < Count);
    }
    double Row(int Index) const { return Menu.Grid()->RowCollection()->Items(Index)->Value(); }

    // The order of these members matters: Pages is created with Owner, and Menu with both.
    // Destruction runs backwards, so Menu goes before the Owner it was given.
    TComponent Owner{ nullptr };
    TPageControl* Pages = new TPageControl(&Owner);
    TTileMenu Menu{ &Owner, Pages };
};

TEST_F(Tiles, RowsNoPageNeedsTakeNoRoom)
{
    // Shares of the whole: a layout rescales them all alike, so rows compare
    // by their ratio to rows 0 and 1.
    struct Case {
        int pages;
        int lastRow;
        int usedRows;
    };
    // The same menu is rebuilt with growing counts, so rows emptied for 3 pages must get their
    // size back for 4.
    for (const Case c : { Case{ 0, 0, 1 }, Case{ 3, 1, 1 }, Case{ 4, 3, 3 }, Case{ 9, 5, 5 }, Case{ 12, 7, 7 } }) {
        SCOPED_TRACE(c.pages);
        ShowPages(c.pages);
        EXPECT_EQ(Menu.Build(Pages), c.lastRow);
        // Used even rows are twice row 0, used odd rows equal row 1, and rows after the last used
        // one are 0. With 4 pages, row 2 is 2 * Row(0), row 3 is Row(1) and row 4 onwards is 0.
        // The last grid row is left out here and checked on its own.
        for (int row = 2; row < TTileMenu::GridRows - 1; ++row)
            EXPECT_NEAR(Row(row), row > c.usedRows ? 0 : row % 2 ? Row(1) : 2 * Row(0), 1e-9) << "row " << row;
        EXPECT_GT(Row(TTileMenu::GridRows - 1), 0) << "the last row keeps its size";
    }
}

TEST_F(Tiles, ButtonsTakeTheVisiblePagesInOrder)
{
    ShowPages(12);
    // With page 1 hidden, button 1 takes page 2, hence tag 32 and picture 2. Eleven pages fill
    // buttons 0 to 10, and button 11 must be hidden and emptied, not left with an earlier page's
    // data.
    Pages->Pages(1)->SetTabVisible(false);
    Menu.Build(Pages);
    EXPECT_EQ(Menu.Button(0)->Tag(), 30);
    EXPECT_EQ(Menu.Button(1)->Tag(), 32);
    EXPECT_EQ(Menu.Button(1)->Caption(), QStringLiteral("Page 2"));
    EXPECT_EQ(Menu.Button(1)->ImageIDs()->Index(0), 2);
    EXPECT_TRUE(Menu.Button(10)->isVisibleTo(Menu.Grid()));
    EXPECT_FALSE(Menu.Button(11)->isVisibleTo(Menu.Grid()));
    EXPECT_EQ(Menu.Button(11)->Tag(), 0);
    EXPECT_EQ(Menu.Button(11)->Caption(), QString());
    EXPECT_EQ(Menu.Button(11)->ImageIDs()->Index(0), -1);
}

TEST_F(Tiles, TabsCountOnlyVisiblePages)
{
    ShowPages(12);
    Pages->Pages(0)->SetTabVisible(false);
    Pages->Pages(3)->SetTabVisible(false);
    struct Case {
        int tab;
        int page;
    };
    // Pages 1, 2 and 4 to 11 remain, ten tabs numbered 0 to 9. Tab 2 is therefore page 4 and tab 9
    // is page 11. Numbers past the last visible tab, such as 12 and 15, come back unchanged.
    for (const Case c : { Case{ 0, 1 }, Case{ 1, 2 }, Case{ 2, 4 }, Case{ 9, 11 }, Case{ 12, 12 }, Case{ 15, 15 } })
        EXPECT_EQ(TPageViews::TabToPageIndex(Pages, c.tab), c.page) << "tab " << c.tab;
}

TEST(Layout, BaseFontFollowsTheSmallerSide)
{
    struct Case {
        int width;
        int height;
        int font;
    };
    // A smaller side of 540 gives 15 whether it is the height or the width. Sides of 200 and of 0
    // both give 10, so an empty window still gets a usable size.
    for (const Case c : { Case{ 720, 540, 15 }, Case{ 300, 200, 10 }, Case{ 540, 1080, 15 }, Case{ 0, 0, 10 } })
        EXPECT_EQ(TIdleLayout::BaseFontHeight(c.width, c.height), c.font) << c.width << " x " << c.height;
}

TEST(ButtonFit, TakesTheLargestIconThatFits)
{
    const std::vector<int> all(TTabImages::TabSizes.begin(), TTabImages::TabSizes.end());
    struct Case {
        const char* name;
        int width;
        int height;
        bool picture;
        bool vertical;
        bool tile;
        // Index into the sizes passed in, not a size in pixels; -1 means that no icon fits.
        int list;
        // Expected to be -1 wherever the button is not a tile.
        int margin;
        int font;
    };
    const Case cases[] = {
        // b = 94, a = 194, c = min(94, 97, 70) = 70: 64 fits; margin (75 - 70) * 2 / 3 < 10; b / 5 = 18.
        { "tile", 200, 100, false, true, true, 6, 10, 18 },
        // b = 194, a = 294, c = min(194, 147, 145) = 145: 128; margin (155 - 145) * 2 / 3 = 6 -> 10.
        { "large tile", 300, 200, false, true, true, 9, 10, 36 },
        // b = 34, a = 114, c = min(34, 57) = 34: 32; a = 82; b / 2 = 17; 2a / 9 = 18.
        { "title button", 120, 40, false, false, false, 3, -1, 17 },
        // c = 14: no icon; font never below 12.
        { "tiny", 30, 20, false, false, false, -1, -1, 12 },
        // A picture takes its height: 50 -> 48.
        { "picture", 200, 50, true, false, false, 5, -1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TButtonFit fit = TButtonFit::Of(c.width, c.height, c.picture, c.vertical, c.tile, all);
        EXPECT_EQ(fit.List, c.list);
        EXPECT_EQ(fit.TopMargin, c.margin);
        EXPECT_EQ(fit.FontHeight, c.font);
    }
    // The same button got list 6 above; without sizes to choose from, the result must be -1 and
    // not an index.
    EXPECT_EQ(TButtonFit::Of(200, 100, false, true, true, {}).List, -1) << "no list holds the picture";
}

TEST(TabImages, EveryPageHasItsPictureAtEverySize)
{
    TComponent owner(nullptr);
    const TTabImages images(&owner);
    for (const TCustomImageList* list : images.TabLists()) {
        // The count alone would accept blank pictures, so the next check also wants the middle
        // pixel of picture 6 not to be fully transparent.
        EXPECT_EQ(list->Count(), 12) << list->Name().toStdString();
        EXPECT_GT(qAlpha(list->Image(6).pixel(list->Width() / 2, list->Height() / 2)), 0) << "drawn, not empty";
    }
    for (const TCustomImageList* list : images.LockLists())
        EXPECT_EQ(list->Count(), 2) << list->Name().toStdString();
    EXPECT_EQ(images.TabLists().front()->Name(), QStringLiteral("TabImageList01"));
    EXPECT_EQ(images.TabLists().back()->Width(), 128);
    // 48 + (11 * 48 + 4) / 8 = 114 wide; 64 needs 152.
    EXPECT_EQ(images.LockListFor(120, 60, 8)->Height(), 48);
    // 160 is enough for the 152 that size 64 needs, and the height of 80 holds it too.
    EXPECT_EQ(images.LockListFor(160, 80, 8)->Height(), 64);
    // The width would still allow 64, but a height of 40 leaves room for 32 at most.
    EXPECT_EQ(images.LockListFor(160, 40, 8)->Height(), 32);
    // The result can be null, so callers have to be ready for a button without a lock picture.
    EXPECT_EQ(images.LockListFor(40, 20, 0), nullptr);
}

// Gives each table entry a widget of its own, owned by Host. Host is declared before Navigator and
// so outlives it, which keeps the table's pointers valid for as long as the navigator exists.
class Wizard : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (auto& entry : Navigator.Table())
            entry.Window = new QWidget(&Host);
    }
    void Disable(int Page) { Navigator.SetEnabled(Page, false); }

    QWidget Host;
    TWizardNavigator Navigator;
};

TEST_F(Wizard, PassesOverDisabledPages)
{
    Disable(10);
    Disable(5);
    struct Case {
        int page;
        int direction;
        int target;
    };
    // Pages 5 and 10 are disabled. From 11 backwards, 10 is passed over and 9 is reached; from 4
    // forwards, 5 is passed over and 6 is reached. At the ends, 0 backwards and 11 forwards stay
    // where they are. Direction 0 keeps an enabled page such as 3.
    const Case cases[] = {
        { 11, -1, 9 }, // back from the final page over the adaptation page
        { 9, +1, 11 },
        { 4, +1, 6 },
        { 6, -1, 4 },
        { 0, -1, 0 },
        { 11, +1, 11 },
        { 10, 0, 9 }, // a disabled page asked for again gives way backwards
        { 5, 0, 4 },
        { 3, 0, 3 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TWizardNavigator::Target(Navigator.Table(), c.page, c.direction), c.target)
            << c.page << " " << c.direction;
}

TEST_F(Wizard, DirectionZeroEndsEvenWhenEveryPageIsDisabled)
{
    // Pages 0 and 11 are left enabled, so the search has somewhere to stop either way: from 7 it
    // walks back to 0, and from 0 forwards it runs on to 11.
    for (int page = 1; page <= 10; ++page)
        Disable(page);
    EXPECT_EQ(TWizardNavigator::Target(Navigator.Table(), 7, 0), 0);
    EXPECT_EQ(TWizardNavigator::Target(Navigator.Table(), 0, +1), 11);
}

TEST_F(Wizard, ShowsOnlyTheTargetAndCountsEnabledPages)
{
    Disable(10);
    // The arguments are the page to start from and the direction, not the page wanted: 7 and +1
    // show page 8.
    Navigator.Show(7, +1);
    EXPECT_EQ(Navigator.Page(), 8);
    EXPECT_TRUE(Navigator.Table()[8].Window->isVisibleTo(&Host));
    EXPECT_FALSE(Navigator.Table()[7].Window->isVisibleTo(&Host));
    EXPECT_EQ(Navigator.Position(), 8);
    EXPECT_EQ(Navigator.EnabledCount(), 9);
    EXPECT_FALSE(Navigator.NextStartsCalibration());
    Navigator.Show(8, +1);
    EXPECT_TRUE(Navigator.NextStartsCalibration()) << "page 9's Next starts the calibration";
    Navigator.Show(9, 0);
    EXPECT_TRUE(Navigator.NextStartsCalibration()) << "shown again it stays";
    // Page 10 is disabled, so Next leads from 9 straight to 11, and the calibration mark must go
    // with page 9.
    Navigator.Show(9, +1);
    EXPECT_EQ(Navigator.Page(), 11);
    EXPECT_FALSE(Navigator.NextStartsCalibration());
}

TEST(HotKeys, CodesCarryTheModifiers)
{
    // Builds the set item by item, so that the cases below can name their modifiers inline.
    const auto shift = [](std::initializer_list<TShiftStateItem> Items) {
        TShiftState state;
        for (TShiftStateItem item : Items)
            state << item;
        return state;
    };
    struct Case {
        std::uint16_t key;
        TShiftState shift;
        std::uint32_t code;
    };
    // The key sits in the low byte, with Shift adding 0x10000, Ctrl 0x20000 and Alt 0x40000. Shift
    // and Ctrl with 'A' (0x41) give 0x30041. Some keys add no key part: VK_MENU, VK_SHIFT, 91 and
    // 165 leave just the modifiers, so 91 alone gives 0.
    const Case cases[] = {
        { VK_F1 + 4, shift({}), 0x74 },
        { 'A', shift({ ssShift, ssCtrl }), 0x30041 },
        { '7', shift({ ssAlt }), 0x40037 },
        { VK_MENU, shift({ ssAlt }), 0x40000 },
        { VK_SHIFT, shift({ ssShift }), 0x10000 },
        { 91, shift({}), 0 },
        { 165, shift({ ssCtrl, ssAlt }), 0x60000 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(THotKeys::Code(c.key, c.shift), c.code) << c.key;
}

TEST(HotKeys, AHeldKeyCountsOnceUntilReleasedOrTheWindowIsLeft)
{
    THotKeys keys;
    EXPECT_TRUE(keys.Press(VK_F1));
    EXPECT_FALSE(keys.Press(VK_F1)) << "auto-repeat";
    keys.Release(VK_F1);
    EXPECT_TRUE(keys.Press(VK_F1));
    // A key let go after the window was left sends its release elsewhere. Without Clear it would
    // count as held, and its next press would be ignored.
    keys.Clear();
    EXPECT_TRUE(keys.Press(VK_F1)) << "held before the window was left";
    // VK_F1 is still held from the press just before, and adding 256 leads to the same key, so
    // this counts as a repeat.
    EXPECT_FALSE(keys.Press(VK_F1 + 256)) << "codes count modulo 256";
}

TEST(AdminPassword, MatchesOnlyTheWholeTextInItsCase)
{
    EXPECT_TRUE(TAdminPassword::Matches(QStringLiteral("Vk7#pR2q")));
    // Each entry breaks one rule: different case, a character missing, one too many, no text, a
    // leading space. The comparison must therefore neither trim, nor ignore case, nor accept a
    // mere beginning.
    for (const char* wrong : { "vk7#pR2q", "Vk7#pR2", "Vk7#pR2qq", "", " Vk7#pR2q" })
        EXPECT_FALSE(TAdminPassword::Matches(QString::fromLatin1(wrong))) << wrong;
}

} // namespace
