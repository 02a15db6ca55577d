/*
 * Checks which attributes of its parent's font a child control takes over, and how many events
 * that raises. ParentFont takes the whole font, while FontInheritance picks single attributes for
 * a child whose ParentFont is off. The tests set these two properties and the event handlers first
 * and then change the parent's font, or change the parent first and then switch the inheritance
 * on. A child being read from a stream copies nothing until the next CM_PARENTFONTCHANGED.
 */
#include "ControlFixture.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace Vcl::Morvctrls;

namespace {

// The three flags tell whether the child ends up with the parent's name, bold style and colour.
// The height is given as a value, because inheriting the height and inheriting the size lead to
// different numbers.
struct FontCase {
    const char* name;
    bool parentFont;
    TFontAttributes inheritance;
    bool name_, bold, color;
    int height;
};

// GoogleTest finds this function by the type's namespace and prints the case's name in its
// messages instead of the raw bytes.
void PrintTo(const FontCase& Case, std::ostream* Out)
{
    *Out << Case.name;
}

class FontInheritance : public ::testing::TestWithParam<FontCase> {};

// The parent's font: DejaVu Serif, 14 pixels (10.5 points: the size
// rounds to 11, which is 15 pixels), bold, red. The child starts with the
// default font.
TEST_P(FontInheritance, CopiesTheChosenAttributes)
{
    const FontCase& c = GetParam();
    TTestControl parent(nullptr, "parent", { 0, 0, 100, 50 }, White);
    TTestControl child(&parent, "child", { 0, 0, 50, 20 }, White);
    child.Font()->SetName(QStringLiteral("Tahoma")); // clears ParentFont
    TFont original;
    // Copied after the renaming and before the parent changes, so it holds exactly what the child
    // must keep where it inherits nothing.
    original.Assign(*child.Font());
    int parentFontEvents = 0;
    struct Counter {
        int* n;
        void Count(TObject*) { ++*n; }
    } counter{ &parentFontEvents };
    child.OnParentFontChanged = TNotifyEvent(&counter, &Counter::Count);
    // Both properties are set while the parent still has its first font, so the four changes below
    // have to reach the child one by one.
    child.SetParentFont(c.parentFont);
    child.SetFontInheritance(c.inheritance);

    parent.Font()->SetName(QStringLiteral("DejaVu Serif"));
    parent.Font()->SetHeight(-14);
    parent.Font()->SetStyle({ fsBold });
    parent.Font()->SetColor(Red);

    EXPECT_EQ(child.Font()->Name(), c.name_ ? QStringLiteral("DejaVu Serif") : original.Name());
    EXPECT_EQ(child.Font()->Style().Contains(fsBold), c.bold);
    EXPECT_EQ(child.Font()->Color(), c.color ? Red : original.Color());
    EXPECT_EQ(child.Font()->Height(), c.height);
    EXPECT_EQ(child.ParentFont(), c.parentFont);
    // The parent's font changes several times, so the number of events is left open. There must be
    // at least one when anything is inherited, and none otherwise.
    EXPECT_EQ(parentFontEvents > 0, c.parentFont || !c.inheritance.Empty());
}

// A height of -11 is the child's own, -14 the parent's height copied as it is, and -15 the height
// that follows from the parent's rounded size. With both atFontHeight and atFontSize chosen the
// result is -14, so the size must not be applied over the height.
INSTANTIATE_TEST_SUITE_P(ControlBase, FontInheritance,
    ::testing::Values(FontCase{ "WholeFontWithParentFont", true, {}, true, true, true, -14 },
        FontCase{ "NothingWithoutInheritance", false, {}, false, false, false, -11 },
        FontCase{ "HeightOnly", false, { atFontHeight }, false, false, false, -14 },
        FontCase{ "SizeOnly", false, { atFontSize }, false, false, false, -15 },
        FontCase{ "HeightWinsOverSize", false, { atFontHeight, atFontSize }, false, false, false, -14 },
        FontCase{ "NameAndStyle", false, { atFontName, atFontStyle }, true, true, false, -11 },
        FontCase{ "Colour", false, { atFontColor }, false, false, true, -11 }));

TEST(FontInheritanceWhileReading, WaitsForTheNextParentFontChange)
{
    TTestControl parent(nullptr, "parent", { 0, 0, 100, 50 }, White);
    TTestControl child(&parent, "child", { 0, 0, 50, 20 }, White);
    // Keeps the child at its own -11 when the parent changes; otherwise the check during reading
    // would prove nothing.
    child.SetParentFont(false);
    parent.Font()->SetHeight(-20);
    // While csReading is set, choosing an attribute just records the choice. The message sent
    // after the state is cleared does the copying.
    child.SetComponentState({ csReading });
    child.SetFontInheritance({ atFontHeight });
    EXPECT_EQ(child.Font()->Height(), -11);
    child.SetComponentState({});
    child.Perform(CM_PARENTFONTCHANGED, 0, 0);
    EXPECT_EQ(child.Font()->Height(), -20);
}

TEST(FontInheritanceEvents, CopiedAttributesReportOneFontChange)
{
    TTestControl parent(nullptr, "parent", { 0, 0, 100, 50 }, White);
    TTestControl child(&parent, "child", { 0, 0, 50, 20 }, White);
    child.SetParentFont(false);
    int changes = 0;
    struct Counter {
        int* n;
        void Count(TObject*) { ++*n; }
    } counter{ &changes };
    child.OnFontChanged = TNotifyEvent(&counter, &Counter::Count);
    parent.Font()->SetHeight(-20);
    parent.Font()->SetColor(Red);
    parent.Font()->SetName(QStringLiteral("DejaVu Serif"));
    // Drops what was counted while the parent was prepared. The one call below copies three
    // attributes and must report them together, not once for each.
    changes = 0;
    child.SetFontInheritance({ atFontName, atFontHeight, atFontColor });
    EXPECT_EQ(changes, 1);
}

TEST(FontInheritanceEvents, AWholeParentFontReportsTwoFontChangesAndOneParentFontChange)
{
    TTestControl parent(nullptr, "parent", { 0, 0, 100, 50 }, White);
    TTestControl child(&parent, "child", { 0, 0, 50, 20 }, White);
    // A new child follows its parent's font without being told to; the expected counts depend on
    // that.
    ASSERT_TRUE(child.ParentFont());
    struct Counter {
        int FontChanges = 0, ParentFontChanges = 0;
        void Font(TObject*) { ++FontChanges; }
        void ParentFont(TObject*) { ++ParentFontChanges; }
    } counter;
    child.OnFontChanged = TNotifyEvent(&counter, &Counter::Font);
    child.OnParentFontChanged = TNotifyEvent(&counter, &Counter::ParentFont);
    parent.Font()->SetHeight(-20);
    // The assignment's own change, then the inheritance's.
    EXPECT_EQ(counter.FontChanges, 2);
    EXPECT_EQ(counter.ParentFontChanges, 1);
    // Copying the parent's font must not clear ParentFont, although a change the program makes to
    // the child's own font does.
    EXPECT_TRUE(child.ParentFont());
    EXPECT_EQ(child.Font()->Height(), -20);
}

} // namespace
