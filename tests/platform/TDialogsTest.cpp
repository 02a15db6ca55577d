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
        { "Settings (*.Set)|*.Set|dangling", { "Settings (*.Set)" } },
        { "", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TDialogs::NameFilters(c.filter), c.expected) << c.filter;
}
