#include "pages/ParseBuildDate.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseBuildDateTest, CompilerDateTexts)
{
    struct Case {
        const char* Text;
        QDate Date;
    };
    const Case cases[] = {
        { "Jun  1 2022", QDate(2022, 6, 1) },
        { "Dec 31 1999", QDate(1999, 12, 31) },
        { "MAY 31 2022", QDate(2022, 5, 31) },
        { "Feb 29 2024", QDate(2024, 2, 29) },
        // No calendar date, no month, no number: an invalid date, never a crash.
        { "Feb 30 2022", QDate() },
        { "Foo 12 2022", QDate() },
        { "Jan xx 2022", QDate() },
        { "", QDate() },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseBuildDate(QString::fromLatin1(c.Text)), c.Date) << c.Text;
}

} // namespace
