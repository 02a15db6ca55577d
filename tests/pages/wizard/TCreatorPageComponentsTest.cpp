/*
 * Drives a wizard page's level indicator and reads back which of its shapes are visible: one
 * reserve mark or a row of up to four bars.
 */
#include "pages/wizard/TCreatorPageComponents.h"

#include "platform/vcl/TShape.h"

#include <gtest/gtest.h>

namespace {

TEST(CreatorPageComponents, TheLevelIndicatorShowsReserveOrBars)
{
    struct Case {
        int level;
        bool red;
        int bars;
        // clang-format off
    } cases[] = {
        {0, false, 0}, {1, true, 0}, {2, false, 1}, {3, false, 2}, {4, false, 3}, {5, false, 4}, {1, true, 0},
    };
    // clang-format on
    TCreatorPageComponents page(nullptr);
    // All rows use one page, so each level must also undo the one before: the last row goes from 5
    // back to 1, which hides four bars and shows L0 again.
    for (const Case& c : cases) {
        page.SetLevelIndicator(c.level);
        EXPECT_EQ(page.L0->Visible(), c.red) << c.level;
        int bars = 0;
        for (TShape* bar : { page.L1, page.L2, page.L3, page.L4 })
            bars += bar->Visible();
        EXPECT_EQ(bars, c.bars) << c.level;
        EXPECT_TRUE(!bars || page.L1->Visible()) << "bars fill from the first";
    }
}

TEST(CreatorPageComponents, ARepeatedLevelChangesNothing)
{
    TCreatorPageComponents page(nullptr);
    page.SetLevelIndicator(3);
    // Something else hid a bar: the same level again leaves it so.
    page.L2->SetVisible(false);
    page.SetLevelIndicator(3);
    EXPECT_FALSE(page.L2->Visible());
    page.SetLevelIndicator(0);
    EXPECT_FALSE(page.L1->Visible());
}

} // namespace
