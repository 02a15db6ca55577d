// Per-state image indexes and colours: their fallbacks, and the colour
// scheme's change notification.
#include "controls/TButtonColorScheme.h"
#include "controls/TButtonImageIDs.h"
#include "platform/vcl/TCustomImageList.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace Vcl::Morvctrls;

namespace {

// Counts notifications, so a test can tell one combined change from several and a silent call from
// a noisy one.
struct ChangeCounter {
    int Changes = 0;
    void Count(TObject*) { ++Changes; }
};

// Down and stylus-hot try their own index, then hot, then up; the remaining states go straight to
// up. An index is passed over when it is -1 or not below the list's count, and the result is -1
// when up fails too.
TEST(TButtonImageIDs, FallsBackAlongHotToUp)
{
    TCustomImageList images(nullptr);
    // Three images make 0 to 2 the valid indexes, so the 3, 7 and 9 in the cases are out of range.
    for (int i = 0; i < 3; ++i)
        images.Add(QImage(16, 16, QImage::Format_ARGB32));
    struct {
        int up, hot, down;
        TButtonStateID state;
        int expected;
    } cases[] = {
        { 0, 1, 2, bsiDown, 2 }, { 0, 1, -1, bsiDown, 1 }, // down -> hot
        { 0, 1, 7, bsiStylusHot, 1 },                      // stylus-hot (none) -> hot
        { 0, 9, 9, bsiDown, 0 },                           // down -> hot (out of range) -> up
        { 0, 1, 2, bsiDisabled, 0 },                       // disabled -> up
        { 0, 1, 2, bsiSelected, 0 },                       // selected -> up
        { -1, 1, 2, bsiSelected, -1 },                     // no up image
        { 3, 1, 2, bsiUp, -1 },                            // up beyond the count
        { 0, 1, 2, static_cast<TButtonStateID>(40), 0 },   // unknown state counts as up
    };
    for (const auto& c : cases) {
        TButtonImageIDs ids;
        ids.Set(c.up, c.hot, c.down, -1, -1, -1);
        EXPECT_EQ(ids.GetStateImageIndex(c.state, &images), c.expected)
            << c.up << " " << c.hot << " " << c.down << " state " << int(c.state);
    }
    // Without a list every index but -1 is usable.
    TButtonImageIDs ids;
    // With no list there is no count to check against, so 100000 is returned as it is. Stylus-hot
    // finds -1 for itself and for hot, and ends at up's 5.
    ids.Set(5, -1, 100000, -1, -1, -1);
    EXPECT_EQ(ids.GetStateImageIndex(bsiDown, nullptr), 100000);
    EXPECT_EQ(ids.GetStateImageIndex(bsiStylusHot, nullptr), 5);
}

TEST(TButtonImageIDs, ChangesOnlyWhenSomethingChanges)
{
    TButtonImageIDs ids;
    ChangeCounter counter;
    ids.OnChange = TNotifyEvent(&counter, &ChangeCounter::Count);
    // Three calls that must stay silent: clearing an empty record, setting an index past the six
    // states, and storing the -1 that is already there.
    ids.ClearAll();
    ids.SetIndex(6, 3);
    ids.SetIndex(bsiUp, -1);
    EXPECT_EQ(counter.Changes, 0);
    // A list shorter than the six states fills up and hot and leaves the rest at -1, with a single
    // notification for the whole call.
    const int two[] = { 4, 5 };
    ids.Set(two, 2);
    EXPECT_EQ(counter.Changes, 1);
    EXPECT_EQ(ids.Index(bsiHot), 5);
    EXPECT_EQ(ids.Index(bsiDown), -1);
    TButtonImageIDs copy;
    copy.Assign(&ids);
    EXPECT_EQ(copy.Index(bsiUp), 4);
    ids.ClearAll();
    EXPECT_EQ(counter.Changes, 2);
    EXPECT_TRUE(ids.IsEmpty());
}

// The same fallback as for images, with 0 in the place of -1. In the second case only hot is set:
// down and stylus-hot take it, while disabled and selected look to up alone and stay 0.
TEST(TButtonColors, FallsBackToHotThenUp)
{
    const ARGBColor up = 0xFF102030;
    const ARGBColor hot = 0xFF405060;
    struct {
        TButtonColors colors;
        ARGBColor expected[6];
    } cases[] = {
        { TButtonColors(up, 0, 0, 0, 0, 0), { up, up, up, up, up, up } },
        { TButtonColors(0, hot, 0, 0, 0, 0), { 0, hot, hot, 0, 0, hot } },
        { TButtonColors(up, hot, 0, 0, 0, 0), { up, hot, hot, up, up, hot } },
        { TButtonColors(), { 0, 0, 0, 0, 0, 0 } },
    };
    for (const auto& c : cases)
        for (unsigned state = 0; state < TButtonColors::ButtonStateCount; ++state)
            EXPECT_EQ(c.colors.GetStateColor(static_cast<TButtonStateID>(state)), c.expected[state])
                << "state " << state;
    // 9 is no button state and is read as up.
    EXPECT_EQ(cases[0].colors.GetStateColor(static_cast<TButtonStateID>(9)), up);
}

TEST(TButtonColorScheme, ReadsTheCheckedSetAndChangesOnceOnAssignment)
{
    TButtonColorScheme source;
    source.Icon()->SetColor(bsiUp, 0xFF000001);
    source.IconChecked()->SetColor(bsiUp, 0xFF000002);
    source.Face()->SetColor(bsiHot, 0xFF000003);
    EXPECT_EQ(source.GetButtonColor(TButtonColorScheme::bcIcon, true, bsiUp), 0xFF000002u);
    // Down has no colour in the plain icon set, so it ends at that set's up colour and not at the
    // checked one.
    EXPECT_EQ(source.GetButtonColor(TButtonColorScheme::bcIcon, false, bsiDown), 0xFF000001u);
    // A component number with no set behind it gives 0, no colour.
    EXPECT_EQ(source.GetButtonColor(static_cast<TButtonColorScheme::TButtonComponent>(3), false, bsiUp), 0u);

    TButtonColorScheme target;
    ChangeCounter counter;
    target.OnChange = TNotifyEvent(&counter, &ChangeCounter::Count);
    // Three sets differ between source and target, yet the listener must hear of one change.
    target.Assign(&source);
    EXPECT_EQ(counter.Changes, 1);
    // Only the hot face was set in the source, so this shows both that it was copied and that down
    // falls back to it.
    EXPECT_EQ(target.GetButtonColor(TButtonColorScheme::bcFace, false, bsiDown), 0xFF000003u);

    // A change of one of its sets is a change of the scheme.
    target.Font()->SetColor(bsiUp, 0xFF0000FF);
    EXPECT_EQ(counter.Changes, 2);
    // Neither call may notify: the first assigns a set to itself, the second names an element past
    // the last one.
    target.SetElementColors(2, target.Font());
    target.SetElementColors(6, source.Face());
    EXPECT_EQ(counter.Changes, 2);
    target.ClearAll();
    EXPECT_TRUE(target.IsEmpty());
}

} // namespace
