/*
 * Checks how a control turns mouse, focus and hit-test input into its own events. Most tests put
 * controls on a shown form, attach a Recorder or a small handler, send Qt events straight to a
 * widget and compare what was reported. Send gives each event its own time stamp, so a series of
 * clicks is judged without any real waiting. A press arms a click, and a release inside the
 * control completes it unless a change of focus or a press elsewhere has cancelled it. The
 * remaining tests follow the pointer-inside flag and the messages sent to a group.
 */
#include "ControlFixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using namespace Vcl::Morvctrls;

namespace {

// Sends a mouse event with its own time stamp: time runs by the stamps.
void Send(QWidget* W, QEvent::Type Type, Qt::MouseButton Button, QPoint At, quint64 Time,
    Qt::MouseButtons Held = Qt::NoButton)
{
    // Qt lists the pressed button among the held ones during a press but no longer during its
    // release, so it is added here and callers name just the other buttons.
    if (Type == QEvent::MouseButtonPress)
        Held |= Button;
    QMouseEvent event(Type, At, W->mapToGlobal(At), Button, Held, Qt::NoModifier);
    event.setTimestamp(Time);
    QApplication::sendEvent(W, &event);
}

// What a control reports, in order.
struct Recorder {
    std::vector<std::string> log;
    std::vector<unsigned long> counts;
    int clicks = 0;
    int doubleClicks = 0;
    int doubleDowns = 0;
    std::vector<int> downButtons;
    // Filled together with changeInClient, so the same index in both belongs to the same event.
    std::vector<TPoint> changePositions;
    std::vector<bool> changeInClient;

    void Change(TObject*, unsigned long, const TPoint& Pos, TMouseShiftState, bool, bool Client)
    {
        changePositions.push_back(Pos);
        changeInClient.push_back(Client);
    }
    void ButtonClick(TObject*, unsigned long, const TPoint&, TMouseShiftState, unsigned long Count, bool)
    {
        counts.push_back(Count);
    }
    void Click(TObject*) { ++clicks; }
    void DblClick(TObject*) { ++doubleClicks; }
    void Down(TObject*, TMouseButton Button, TShiftState Shift, int, int)
    {
        // Stored as a plain int, so that the values of the extra buttons can be compared too.
        downButtons.push_back(Button);
        if (Shift.Contains(ssDouble))
            ++doubleDowns;
    }

    // Replaces the control's handlers with ones that point to this recorder, which therefore has
    // to stay at its address while events arrive.
    void Attach(TTestControl& C)
    {
        C.OnMouseButtonChange = TMouseButtonChangeEvent(this, &Recorder::Change);
        C.OnMouseButtonClick = TMouseButtonClickEvent(this, &Recorder::ButtonClick);
        C.OnClick = TNotifyEvent(this, &Recorder::Click);
        C.OnDblClick = TNotifyEvent(this, &Recorder::DblClick);
        C.OnMouseDown = TMouseEvent(this, &Recorder::Down);
    }
};

// The position is in the control's own coordinates and the time is in milliseconds. held names
// buttons that are down besides the step's own.
struct Step {
    QEvent::Type type;
    Qt::MouseButton button;
    QPoint at;
    quint64 time;
    Qt::MouseButtons held = Qt::NoButton;
};

constexpr auto Press = QEvent::MouseButtonPress;
constexpr auto Release = QEvent::MouseButtonRelease;
constexpr auto Double = QEvent::MouseButtonDblClick;
constexpr auto L = Qt::LeftButton;
constexpr auto R = Qt::RightButton;

// counts has one entry for each reported button click, holding that click's place in its series.
// doubleDowns is the number of presses that carried ssDouble.
struct ClickCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<unsigned long> counts;
    int clicks;
    int doubleClicks;
    int doubleDowns;
};

void PrintTo(const ClickCase& Case, std::ostream* Out)
{
    *Out << Case.name;
}

class ClickSeries : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ClickSeries, CountsPressesAndClicks)
{
    const ClickCase& c = GetParam();
    auto form = ShownForm(200, 100);
    // The form is declared first and so destroyed last. In the other order it would delete its
    // child widgets itself, although they live on the stack.
    TTestControl control(form.get(), "button", { 10, 10, 100, 50 }, Green);
    Recorder recorder;
    recorder.Attach(control);
    // The steps follow each other without a run of the event loop, so just the stamps and
    // positions decide what belongs to one series.
    for (const Step& s : c.steps)
        Send(&control, s.type, s.button, s.at, s.time, s.held);
    EXPECT_EQ(recorder.counts, c.counts);
    EXPECT_EQ(recorder.clicks, c.clicks);
    EXPECT_EQ(recorder.doubleClicks, c.doubleClicks);
    EXPECT_EQ(recorder.doubleDowns, c.doubleDowns);
}

const QPoint At{ 20, 20 };

// A press continues a series up to 500 ms after the previous press and up to 4 pixels away in each
// direction: 1500 after 1000 counts, 1501 does not, and neither does an offset of 5. Another
// button starts again at 1. A third click counts 3 but is no second double click. The clock case
// steps over 32 bits: from 0xFFFFFF00 to 0x100000050 is 0x150, or 336 ms, so it is still a double
// click. The release at x = 150 is outside the 100 pixel wide control and reports nothing.
INSTANTIATE_TEST_SUITE_P(ControlBase, ClickSeries,
    ::testing::Values(ClickCase{ "OneClick", { { Press, L, At, 1000 }, { Release, L, At, 1050 } }, { 1 }, 1, 0, 0 },
        ClickCase{ "DoubleClick",
            { { Press, L, At, 1000 }, { Release, L, At, 1050 }, { Press, L, At, 1100 }, { Release, L, At, 1150 } },
            { 1, 2 }, 2, 1, 1 },
        ClickCase{ "TripleClick",
            { { Press, L, At, 1000 }, { Release, L, At, 1010 }, { Press, L, At, 1100 }, { Release, L, At, 1110 },
                { Press, L, At, 1200 }, { Release, L, At, 1210 } },
            { 1, 2, 3 }, 3, 1, 1 },
        ClickCase{ "QtsDoubleClickEventFollowingItsPressIsNoPress",
            { { Press, L, At, 1000 }, { Release, L, At, 1050 }, { Press, L, At, 1100 }, { Double, L, At, 1100 },
                { Release, L, At, 1150 } },
            { 1, 2 }, 2, 1, 1 },
        ClickCase{ "ADoubleClickEventAloneIsAPress",
            { { Press, L, At, 1000 }, { Release, L, At, 1050 }, { Double, L, At, 1100 }, { Release, L, At, 1150 } },
            { 1, 2 }, 2, 1, 1 },
        ClickCase{ "AtTheEdgeOfTheBoxAndTime",
            { { Press, L, At, 1000 }, { Release, L, At, 1050 }, { Press, L, At + QPoint(4, -4), 1500 },
                { Release, L, At, 1550 } },
            { 1, 2 }, 2, 1, 1 },
        ClickCase{ "OnePixelOutsideTheBox",
            { { Press, L, At, 1000 }, { Release, L, At, 1050 }, { Press, L, At + QPoint(5, 0), 1100 },
                { Release, L, At, 1150 } },
            { 1, 1 }, 2, 0, 0 },
        ClickCase{ "TooSlow",
            { { Press, L, At, 1000 }, { Release, L, At, 1050 }, { Press, L, At, 1501 }, { Release, L, At, 1550 } },
            { 1, 1 }, 2, 0, 0 },
        ClickCase{ "OtherButton",
            { { Press, L, At, 1000 }, { Release, L, At, 1050 }, { Press, R, At, 1100 }, { Release, R, At, 1150 } },
            { 1, 1 }, 1, 0, 0 },
        ClickCase{ "AcrossTheClocksWrap",
            { { Press, L, At, 0xFFFFFF00u }, { Release, L, At, 0xFFFFFF10u }, { Press, L, At, 0x100000050u },
                { Release, L, At, 0x100000060u } },
            { 1, 2 }, 2, 1, 1 },
        ClickCase{ "ReleasedOutsideDisarms", { { Press, L, At, 1000 }, { Release, L, { 150, 20 }, 1050 } }, {}, 0, 0,
            0 },
        ClickCase{ "RightThenLeft",
            { { Press, R, At, 1000 }, { Press, L, At, 1010, R }, { Release, L, At, 1020, R },
                { Release, R, At, 1030 } },
            { 1 }, 0, 0, 0 }));

TEST(ControlInput, ExtraButtonsReportTheirKeysAndButtonValues)
{
    auto form = ShownForm(200, 100);
    TTestControl control(form.get(), "x", { 10, 10, 100, 50 }, Green);
    std::vector<unsigned long> keys;
    // A handler of its own, because the Recorder does not keep the key.
    struct Keys {
        std::vector<unsigned long>* keys;
        void Change(TObject*, unsigned long Key, const TPoint&, TMouseShiftState, bool, bool) { keys->push_back(Key); }
    } k{ &keys };
    control.OnMouseButtonChange = TMouseButtonChangeEvent(&k, &Keys::Change);
    Recorder recorder;
    control.OnMouseDown = TMouseEvent(&recorder, &Recorder::Down);
    Send(&control, Press, Qt::XButton2, At, 1000);
    Send(&control, Release, Qt::XButton2, At, 1010);
    Send(&control, Press, Qt::XButton1, At, 1020);
    // The key is reported for presses and releases, so three events give 6, 6 and 5. OnMouseDown
    // sees the two presses alone and gets the button values 4 and 3.
    EXPECT_EQ(keys, (std::vector<unsigned long>{ 6, 6, 5 }));
    EXPECT_EQ(recorder.downButtons, (std::vector<int>{ 4, 3 }));
}

TEST(ControlInput, APressOnTheBorderIsANonClientPressInClientCoordinates)
{
    auto form = ShownForm(200, 100);
    TTestControl control(form.get(), "framed", { 10, 10, 100, 50 }, Green);
    // The single border moves the client area 2 pixels in from the left and top. The press at (0,
    // 1) thus becomes (-2, -1), outside the client area, and the one at (10, 10) becomes (8, 8).
    control.SetBorderStyle(bsSingle);
    Recorder recorder;
    recorder.Attach(control);
    Send(&control, Press, L, { 0, 1 }, 1000);
    Send(&control, Press, L, { 10, 10 }, 2000);
    ASSERT_EQ(recorder.changeInClient.size(), 2u);
    EXPECT_FALSE(recorder.changeInClient[0]);
    EXPECT_EQ(recorder.changePositions[0], (TPoint{ -2, -1 }));
    EXPECT_TRUE(recorder.changeInClient[1]);
    EXPECT_EQ(recorder.changePositions[1], (TPoint{ 8, 8 }));
}

TEST(ControlInput, ATransparentHitPassesThePressToTheParent)
{
    auto form = ShownForm(200, 100);
    TTestControl parent(form.get(), "parent", { 0, 0, 200, 100 }, Yellow);
    TTestControl child(&parent, "child", { 10, 10, 50, 30 }, Green);
    // Setting Handled makes the control take this answer in place of its own hit test.
    struct HitTest {
        intptr_t answer;
        void Answer(TObject*, int, int, intptr_t& Result, bool& Handled)
        {
            Result = answer;
            Handled = true;
        }
    } hit{ HTTRANSPARENT };
    child.OnHitTest = THitTestEvent(&hit, &HitTest::Answer);
    Recorder parentLog, childLog;
    parentLog.Attach(parent);
    childLog.Attach(child);
    // The child stands at (10, 10) in its parent, so the parent must report the press at 5 + 10 =
    // 15 in both directions, and the child must report nothing.
    Send(&child, Press, L, { 5, 5 }, 1000);
    EXPECT_TRUE(childLog.changePositions.empty());
    ASSERT_EQ(parentLog.changePositions.size(), 1u);
    EXPECT_EQ(parentLog.changePositions[0], (TPoint{ 15, 15 }));

    // Were the removed handler still asked, the answer would now be HTNOWHERE and the next checks
    // would fail.
    hit.answer = HTNOWHERE;
    child.OnHitTest = nullptr;
    // WM_NCHITTEST takes screen coordinates. The second point is 100 pixels further right, at x =
    // 105 of a child 50 wide, and gives HTBORDER.
    const QPoint global = child.mapToGlobal(QPoint(5, 5));
    EXPECT_EQ(child.Perform(WM_NCHITTEST, 0, PointToLParam(global.x(), global.y())), HTCLIENT);
    EXPECT_EQ(child.Perform(WM_NCHITTEST, 0, PointToLParam(global.x() + 100, global.y())), HTBORDER);
}

TEST(ControlInput, PressesAndReleasesCarryTheKeysHeldAltIncluded)
{
    auto form = ShownForm(200, 100);
    TTestControl control(form.get(), "button", { 10, 10, 100, 50 }, Green);
    // Keeps the shift states of presses and releases apart; the index in each list is the number
    // of the click.
    struct TShifts {
        std::vector<TShiftState> Down, Up;
        void OnDown(TObject*, TMouseButton, TShiftState Shift, int, int) { Down.push_back(Shift); }
        void OnUp(TObject*, TMouseButton, TShiftState Shift, int, int) { Up.push_back(Shift); }
    } shifts;
    control.OnMouseDown = TMouseEvent(&shifts, &TShifts::OnDown);
    control.OnMouseUp = TMouseEvent(&shifts, &TShifts::OnUp);
    QTest::mouseClick(&control, Qt::LeftButton, Qt::AltModifier | Qt::ShiftModifier, At);
    // A second click without any keys shows that Alt is read anew for each press and does not stay
    // set.
    QTest::mouseClick(&control, Qt::LeftButton, Qt::NoModifier, At);
    ASSERT_EQ(shifts.Down.size(), 2u);
    EXPECT_TRUE(shifts.Down[0].Contains(ssAlt));
    EXPECT_TRUE(shifts.Down[0].Contains(ssShift));
    EXPECT_TRUE(shifts.Up[0].Contains(ssAlt));
    EXPECT_FALSE(shifts.Down[1].Contains(ssAlt));
}

TEST(ControlInput, FocusLostToAChildKeepsTheClickArmedAndLostElsewhereCancelsIt)
{
    auto form = ShownForm(200, 100);
    form->activateWindow();
    // Qt gives a widget the keyboard focus only in an active window, so the focus steps below need
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    TTestControl control(form.get(), "button", { 10, 10, 100, 50 }, Green);
    control.setFocusPolicy(Qt::StrongFocus);
    TTestControl inner(&control, "inner", { 5, 5, 20, 20 }, Blue);
    inner.setFocusPolicy(Qt::StrongFocus);
    TTestControl elsewhere(form.get(), "elsewhere", { 150, 10, 20, 20 }, Blue);
    elsewhere.setFocusPolicy(Qt::StrongFocus);
    Recorder recorder;
    recorder.Attach(control);

    control.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return control.hasFocus(); }));
    EXPECT_TRUE(control.Active());
    Send(&control, Press, L, At, 1000);
    // The focus goes to a control inside this one. Active turns false, but the press made before
    // stays armed and the release completes the click.
    inner.setFocus();
    ASSERT_TRUE(inner.hasFocus());
    EXPECT_FALSE(control.Active());
    Send(&control, Release, L, At, 1010);
    EXPECT_EQ(recorder.clicks, 1);

    control.setFocus();
    // Two seconds after the first press, so this starts a new series. The focus then leaves for a
    // control outside, which disarms the press, and the click count stays at 1.
    Send(&control, Press, L, At, 3000);
    elsewhere.setFocus();
    Send(&control, Release, L, At, 3010);
    EXPECT_EQ(recorder.clicks, 1);
}

TEST(ControlInput, APressElsewhereCancelsTheFocusedControlsClick)
{
    auto form = ShownForm(200, 100);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    TTestControl focused(form.get(), "focused", { 10, 10, 60, 50 }, Green);
    focused.setFocusPolicy(Qt::StrongFocus);
    TTestControl other(form.get(), "other", { 100, 10, 60, 50 }, Blue);
    Recorder recorder;
    recorder.Attach(focused);
    focused.setFocus();
    // Waits until the form itself names the control as active, not just for the widget's focus.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->ActiveControl() == &focused; }));
    Send(&focused, Press, L, At, 1000);
    Send(&other, Press, L, At, 1010);
    // The release is inside the control that was pressed and would complete the click, had the
    // press on the other control not disarmed it.
    Send(&focused, Release, L, At, 1020);
    EXPECT_EQ(recorder.clicks, 0);
}

TEST(ControlInput, AFocusedControlDestroyedLeavesNoActiveControlBehind)
{
    auto form = ShownForm(200, 100);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Held by a unique_ptr so that it can be destroyed in the middle of the test, while it has the
    // focus and the form lives on.
    auto focused = std::make_unique<TTestControl>(form.get(), "focused", QRect{ 10, 10, 60, 50 }, Green);
    focused->setFocusPolicy(Qt::StrongFocus);
    TTestControl other(form.get(), "other", { 100, 10, 60, 50 }, Blue);
    focused->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->ActiveControl() == focused.get(); }));
    focused.reset();
    EXPECT_EQ(form->ActiveControl(), nullptr);
    Send(&other, Press, L, At, 1000); // cancels the mode of no control that is gone
    Send(&other, Release, L, At, 1010);
}

TEST(ControlInput, ThePointerInsideFlagFollowsMovesRegionAndLeave)
{
    auto form = ShownForm(200, 100);
    TTestControl control(form.get(), "hover", { 10, 10, 100, 50 }, Green);
    // Cuts the 100 pixel wide control down to its left half, so that its rectangle and its region
    // give different answers.
    control.setMask(QRegion(0, 0, 50, 50));
    // Sends the move straight to the control, wherever the real pointer is, and returns the flag
    // as it stands afterwards.
    const auto move = [&](QPoint at) {
        QMouseEvent event(QEvent::MouseMove, at, control.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&control, &event);
        return control.PointerInside();
    };
    EXPECT_TRUE(move({ 10, 10 }));
    EXPECT_FALSE(move({ 70, 10 })); // inside the rectangle, outside the region
    // The last pixel inside the region; column 50 would be outside.
    EXPECT_TRUE(move({ 49, 49 }));
    // The pointer was last seen inside, so the leave event alone has to clear the flag.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&control, &leave);
    EXPECT_FALSE(control.PointerInside());
}

TEST(ControlInput, GroupMessagesReachTheGroupButNeverTheSender)
{
    auto form = ShownForm(200, 100);
    TTestControl sender(form.get(), "sender", { 0, 0, 20, 20 }, Green);
    TTestControl same(form.get(), "same", { 30, 0, 20, 20 }, Green);
    TTestControl other(form.get(), "other", { 60, 0, 20, 20 }, Green);
    TTestControl nested(&same, "nested", { 0, 0, 10, 10 }, Green);
    // The other controls keep the group they started with, which is the sender's. This one leaves
    // it and must not get the message although it is a sibling.
    other.SetGroupID(5);
    sender.UpdateGroup(TTestControl::GroupMessage, 0, 0, 1, 1);
    EXPECT_EQ(sender.GroupMessages, 0);
    EXPECT_EQ(same.GroupMessages, 1);
    EXPECT_EQ(other.GroupMessages, 0);
    EXPECT_EQ(nested.GroupMessages, 0);
    // Just the last argument differs from the first call. With 1 the message stops at the sender's
    // siblings, with 2 it also reaches the control nested in one of them. The sender gets it in
    // neither case.
    sender.UpdateGroup(TTestControl::GroupMessage, 0, 0, 1, 2);
    EXPECT_EQ(nested.GroupMessages, 1);
    EXPECT_EQ(sender.GroupMessages, 0);
}

} // namespace
