/*
 * Checks how description and pattern pairs split by bars become Qt name filters: semicolons
 * between patterns turn into spaces, and the patterns are added in brackets unless the description
 * already lists them all. A last description without a pattern is dropped, and an empty filter
 * gives an empty list.
 */
#include "platform/vcl/TDialogs.h"

#include <gtest/gtest.h>

TEST(TDialogs, FilterPairsBecomeQtNameFilters)
{
    const struct {
        const char* filter;
        QStringList expected;
    } cases[] = {
        { "Settings (*.Set)|*.Set", { "Settings (*.Set)" } },
        { "Recording|*.Scope|All files|*.*", { "Recording (*.Scope)", "All files (*.*)" } },
        { "Pictures|*.png;*.jpg", { "Pictures (*.png *.jpg)" } },
        // Patterns the description lists itself show once, as Qt reads them.
        { "Firmware (*.img; *.morvImg)|*.img;*.morvImg", { "Firmware (*.img *.morvImg)" } },
        { "Pictures (*.png)|*.png;*.jpg", { "Pictures (*.png) (*.png *.jpg)" } },
        { "Settings (*.Set)|*.Set|dangling", { "Settings (*.Set)" } },
        { "", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TDialogs::NameFilters(c.filter), c.expected) << c.filter;
}
