/*
 * Checks which controls are painted again after one of them is invalidated, by counting the paints
 * of each control on a shown form. A test adds its controls, and AfterSettling then lets old
 * paints finish, sets the counters to zero, makes the change and waits again. The order of adding
 * matters: of two overlapping siblings the later one lies on top. The wait ends when the probe has
 * painted, so a count of zero means that no paint came, not that it came too early to be seen.
 */
#include "ControlFixture.h"

#include <gtest/gtest.h>

using namespace Vcl::Morvctrls;

namespace {

// Controls on a shown form, and a probe that every check repaints with the
// rest: once the probe has painted, Qt has painted all that was asked.
class Invalidation : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = ShownForm(300, 120);
        // The probe sits in the lower right corner, clear of the controls the tests add, so its
        // own repaints do not touch them.
        probe = new TTestControl(form.get(), "probe", { 280, 100, 10, 10 }, Black);
    }

    // Level is a set of two bits: 1 makes the control transparent and 2 makes it show its parent's
    // background. Level 3 is both, and 0 is an opaque control.
    TTestControl* Add(TWinControl* Parent, const char* Name, const QRect& Bounds, int Level = 0)
    {
        auto* control = new TTestControl(Parent, Name, Bounds, Green);
        control->SetTransparent(Level & 1);
        control->SetParentBackground(Level & 2);
        return control;
    }

    // Resets the counters, lets Changed invalidate, and waits until Qt has
    // painted what that asked for.
    template <class F>
    void AfterSettling(F Changed)
    {
        // Showing the form and adding controls leaves paints waiting. They must be done before the
        // counters are cleared, or they would be taken for the effect of Changed.
        Flush();
        for (TTestControl* c : form->findChildren<TTestControl*>())
            c->LivePaints = 0;
        Changed();
        Flush();
    }

    void Flush()
    {
        probe->LivePaints = 0;
        probe->update();
        // A failed assertion leaves just this function, so after a timeout the test runs on but is
        // already marked as failed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return probe->LivePaints > 0; }, 30000));
    }

    std::unique_ptr<TForm> form;
    TTestControl* probe;
};

TEST_F(Invalidation, AControlCoveredByAnOpaqueSiblingDoesNotRepaint)
{
    TTestControl* covered = Add(form.get(), "covered", { 10, 10, 40, 40 });
    // Added later, so it lies on top, and its rectangle from 5 to 65 encloses the other's from 10
    // to 50 in both directions.
    TTestControl* cover = Add(form.get(), "cover", { 5, 5, 60, 60 });
    AfterSettling([&] { covered->Invalidate(); });
    EXPECT_EQ(covered->LivePaints, 0);
    EXPECT_EQ(cover->LivePaints, 0);
}

TEST_F(Invalidation, ATransparentChildRepaintsWithItsParent)
{
    TTestControl* parent = Add(form.get(), "parent", { 10, 10, 120, 80 });
    TTestControl* see = Add(parent, "see", { 10, 10, 40, 40 }, 1);
    TTestControl* opaque = Add(parent, "opaque", { 60, 10, 40, 40 }, 0);
    AfterSettling([&] { parent->Invalidate(); });
    // Qt may join or split paints, so the checks ask whether a control painted, not how often.
    EXPECT_GT(parent->LivePaints, 0);
    EXPECT_GT(see->LivePaints, 0);
    EXPECT_EQ(opaque->LivePaints, 0);
}

TEST_F(Invalidation, ASiblingBelowRepaintsTheLevelThreeControlAboveItButNotALevelOneControl)
{
    // Both later controls lie wholly inside this one, so their different outcomes come from their
    // levels and not from their places.
    TTestControl* changed = Add(form.get(), "changed", { 10, 10, 200, 60 });
    TTestControl* showsSiblings = Add(form.get(), "level3", { 20, 20, 40, 40 }, 3);
    TTestControl* showsBrush = Add(form.get(), "level1", { 100, 20, 40, 40 }, 1);
    AfterSettling([&] { changed->Invalidate(); });
    EXPECT_GT(changed->LivePaints, 0);
    EXPECT_GT(showsSiblings->LivePaints, 0);
    EXPECT_EQ(showsBrush->LivePaints, 0);
}

TEST_F(Invalidation, AHiddenOrParentlessControlInvalidatesNothing)
{
    TTestControl lonely(nullptr, "lonely", { 0, 0, 30, 30 }, Green);
    // Neither call has a parent to work on, and both must simply return. This control is not on
    // the form, so its counter is never reset and the final check covers both calls.
    lonely.Invalidate();
    TMyCustomControl::InvalidateControl(&lonely, nullptr, true);
    TTestControl* hidden = Add(form.get(), "hidden", { 10, 10, 30, 30 });
    hidden->SetVisible(false);
    AfterSettling([&] { hidden->Invalidate(); });
    EXPECT_EQ(hidden->LivePaints, 0);
    EXPECT_EQ(lonely.LivePaints, 0);
}

} // namespace
