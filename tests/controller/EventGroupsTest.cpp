/*
 * Checks how BuildEventList turns a group number and its flags into a list of event codes, by
 * running one table of cases through a single comparison.
 */
#include "controller/EventGroups.h"

#include <gtest/gtest.h>

namespace {

struct TCase {
    int Group;
    int Flags;
    TZdarzeniaList Codes;
};

TEST(EventGroups, CodesFollowTheGroupsFlagBits)
{
    // In group 1, 0x05 sets bits 0 and 2 and gives codes 1 and 3. Group 21 gives its code even
    // with no flag set. Group 253 gives minus the sum of group and flags, -(253 + 255) = -508, and
    // nothing for flags 0.
    const TCase cases[] = {
        { 1, 0x05, { 1, 3 } },
        { 1, 0xF8, {} },
        { 10, 0x3F, { 4, 5, 6, 7, 8, 9 } },
        { 20, 0x7F, { 10, 11, 12, 13, 14, 15, 16 } },
        { 20, 0x80, {} },
        { 21, 0, { 17 } },
        { 30, 0xFF, { 18 } },
        { 253, 1, { -254 } },
        { 253, 255, { -508 } },
        { 253, 0, {} },
        { 2, 0xFF, {} },
        { 77, 0xFF, {} },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(EventGroups::BuildEventList(c.Group, c.Flags), c.Codes)
            << "group " << c.Group << " flags " << c.Flags;
}

} // namespace
