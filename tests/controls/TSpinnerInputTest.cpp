// The spinner's input: held keys, the arrow buttons and their drag, the
// right-button cancel and reset, wheel bursts and the edit's selection.
#include "SpinnerFixture.h"
#include "platform/vcl/TScreen.h"
#include "platform/vcl/TTimer.h"

#include <QHelpEvent>
#include <QScreen>
#include <QToolTip>

using namespace Vcl::Morvctrls;

namespace {

TEST_F(SpinnerTest, AHeldKeyStepsByLinesAndEndsWithOneEndScroll)
{
    // The first press steps at once. The two that follow are marked as auto-repeat by the last
    // argument, and each is one more line step within the same scroll.
    Key(QEvent::KeyPress, Qt::Key_Up);
    Key(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, true);
    Key(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, true);
    EXPECT_TRUE(spinner->Scrolling());
    Key(QEvent::KeyRelease, Qt::Key_Up);
    // The end scroll comes from the key release alone and repeats the final position, so the owner
    // sees three steps and one end.
    EXPECT_EQ(recorder.Steps,
        (std::vector<std::pair<TScrollCode, int>>{ { scLineUp, 1 }, { scLineUp, 2 }, { scLineUp, 3 },
            { scEndScroll, 3 } }));
    EXPECT_EQ(recorder.Changes, 3);
    EXPECT_FALSE(spinner->Scrolling());
    // Once the scroll has ended, its start position has moved on to 3.
    EXPECT_EQ(spinner->ScrollStartPosition(), 3);
    EXPECT_EQ(spinner->Text(), QStringLiteral("3"));
}

TEST_F(SpinnerTest, EscDuringAMouseHoldReturnsToTheStart)
{
    spinner->SetPosition(50);
    // Close to the top of the buttons, so the press hits the up arrow and steps from 50 to 51 at
    // once.
    const QPoint up(5, 2);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, up);
    EXPECT_EQ(spinner->Position(), 51);
    // Turns on a hint and sends a tooltip event by hand, so that a missing tooltip is due to the
    // held button and not to a spinner without a hint.
    spinner->SetShowHint(true);
    spinner->SetHint(QStringLiteral("hint"));
    QHelpEvent tip(QEvent::ToolTip, up, Buttons()->mapToGlobal(up));
    QApplication::sendEvent(Buttons(), &tip);
    EXPECT_FALSE(QToolTip::isVisible()); // no hint while the buttons are held
    // Esc undoes the step and ends the scroll while the mouse button is still down.
    Key(QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_EQ(spinner->Position(), 50);
    EXPECT_EQ(recorder.Steps.back(), std::pair(scEndScroll, 50));
    // The release comes after the scroll is over, so it must neither step nor report a second end.
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, up);
    EXPECT_EQ(recorder.EndScrolls(), 1);
    EXPECT_EQ(spinner->Position(), 50);
}

TEST_F(SpinnerTest, ArrowButtonsStepAndRepeatWhileHeld)
{
    const QPoint down(5, Buttons()->Height() - 3);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, down);
    // Lowered only after the press: the first step is held at 0, and the repeats then have room to
    // go below it.
    spinner->SetMin(-100);
    EXPECT_EQ(spinner->Position(), 0); // the step was clamped at Min 0
    // Drops what the press reported, so the first entry left is the first repeat, from 0 to -1.
    recorder.Steps.clear();
    // Real timer ticks drive the repeats. The 30 seconds are only an upper limit, and the wait
    // ends as soon as two steps are in.
    EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.Steps.size() >= 2; }, 30000));
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, down);
    EXPECT_EQ(recorder.Steps.front(), std::pair(scLineDown, -1));
    EXPECT_EQ(recorder.Steps.back().first, scEndScroll);
    EXPECT_EQ(recorder.EndScrolls(), 1);
    EXPECT_EQ(Buttons()->Position(), 1); // the buttons themselves never move
}

// Drags upwards on the buttons from their middle by Pixels, in steps of 10.
class SpinnerDragTest : public SpinnerTest {
protected:
    // The press point, in the buttons' own coordinates. Later moves are measured from its height.
    QPoint middle;
    // The range is widened so far that no drag in these tests is clamped, and positions follow
    // from the pixels alone.
    void SetUp() override
    {
        SpinnerTest::SetUp();
        spinner->SetMin(-1000000);
        spinner->SetMax(1000000);
        middle = QPoint(4, Buttons()->Height() / 2);
    }
    // Only presses. The caller moves and must send the release itself, with the same modifiers if
    // they matter.
    void Press(Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, middle, Modifiers);
    }
    // A move event changes no button, so the button is NoButton and the held ones go in the mask.
    // Y may lie outside the buttons, as it does while a drag goes on.
    void MoveTo(int Y, Qt::MouseButtons Held = Qt::LeftButton)
    {
        Mouse(QEvent::MouseMove, Qt::NoButton, Held, { middle.x(), Y });
    }
    // Moves to 2, 10, 20 and so on above the middle, so Pixels should be a multiple of 10 for the
    // last move to land on it. The button stays down afterwards.
    void Drag(int Pixels)
    {
        for (int moved = 2; moved <= Pixels; moved += moved < 10 ? 8 : 10)
            MoveTo(middle.y() - moved);
    }
};

TEST_F(SpinnerDragTest, FortyPixelsUpMoveTwentyPositionsOrTwoHundredWithShift)
{
    // Dragging 40 pixels upwards must not reach screen row 0, where the pointer would wrap.
    form->move(form->x(), 300); // far from the screen's edges
    // The window system may carry out the move later, so the test waits until the buttons really
    // are below row 200.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Buttons()->mapToGlobal(QPoint(0, 0)).y() > 200; }, 30000));
    struct Case {
        Qt::KeyboardModifiers modifiers;
        // Two pixels make one position, so 40 pixels give 20, and Shift makes each step ten times
        // as large.
        int expected;
    } cases[] = { { Qt::NoModifier, 20 }, { Qt::ShiftModifier, 200 } };
    for (const Case& c : cases) {
        spinner->SetPosition(0);
        recorder.Steps.clear();
        Press(c.modifiers);
        Drag(40);
        EXPECT_TRUE(spinner->Dragging());
        // While the button is down the owner gets scTrack. The release then reports the same
        // position twice, as scPosition and after it scEndScroll.
        EXPECT_EQ(recorder.Steps.back(), std::pair(scTrack, c.expected));
        Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, { middle.x(), middle.y() - 40 }, c.modifiers);
        EXPECT_FALSE(spinner->Dragging());
        EXPECT_EQ(spinner->Position(), c.expected);
        const size_t n = recorder.Steps.size();
        EXPECT_EQ(recorder.Steps[n - 2], std::pair(scPosition, c.expected));
        EXPECT_EQ(recorder.Steps[n - 1], std::pair(scEndScroll, c.expected));
        // The drag must hand back the default cursor, which belongs to the whole screen and not to
        // the spinner.
        EXPECT_EQ(Screen().Cursor(), crDefault);
    }
}

TEST_F(SpinnerDragTest, APointerCrossingTheTopEdgeGoesOnFromTheBottomWithoutAJump)
{
    // The buttons' top in screen rows. Taking it from a screen row gives the local Y that MoveTo
    // expects, so -top is row 0.
    const int top = Buttons()->mapToGlobal(QPoint(0, 0)).y();
    const int height = Buttons()->screen()->geometry().height();
    Press();
    Drag(10);
    // Pixels from the press point up to screen row 0. With the middle at 10 and the top at 200
    // this is 210.
    const int travelToEdge = middle.y() + top;
    const int beforeEdge = spinner->Position();
    MoveTo(-top); // screen row 0: the pointer wraps, no step
    EXPECT_EQ(spinner->Position(), beforeEdge);
    MoveTo(height - 2 - top); // where the wrapped pointer now is
    // The jump to the bottom itself counts for nothing; only the way up to the edge does. One
    // position per two pixels, rounded up, makes a travel of 210 give 105.
    EXPECT_EQ(spinner->Position(), (travelToEdge + 1) / 2);
    // Ten rows further up from the wrapped place add to the earlier travel: 220 pixels give 110.
    MoveTo(height - 12 - top);
    EXPECT_EQ(spinner->Position(), (travelToEdge + 10 + 1) / 2);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, { middle.x(), height - 12 - top });
    EXPECT_EQ(spinner->Position(), (travelToEdge + 10 + 1) / 2);
}

TEST_F(SpinnerDragTest, ReleasingTheLeftButtonWhileTheRightIsDownCancels)
{
    spinner->SetPosition(7);
    Press();
    Drag(30);
    // 30 pixels are 15 positions, so 7 becomes 22 before the cancel.
    EXPECT_EQ(spinner->Position(), 22);
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::LeftButton | Qt::RightButton, middle);
    // The mask holds only the right button, as it does when the left one is let go first. This
    // takes the drag back to 7, and the end scroll is marked as cancelled.
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::RightButton, middle);
    EXPECT_EQ(spinner->Position(), 7);
    EXPECT_EQ(recorder.Steps.back(), std::pair(scEndScroll, 7));
    EXPECT_EQ(recorder.CancelledAtEnd.back(), true);
    // The right release that ends the cancel does not reset as well.
    Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, middle);
    // Still one: the late right release neither resets to the default nor ends a second scroll.
    EXPECT_EQ(recorder.EndScrolls(), 1);
}

TEST_F(SpinnerTest, ARightClickOnTheButtonsResetsToTheDefault)
{
    spinner->SetDefaultPosition(30);
    spinner->SetPosition(70);
    const QPoint at(4, 3);
    // A right click with no drag under way takes the default position, and the owner hears of it
    // through an end scroll.
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, at);
    Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, at);
    EXPECT_EQ(spinner->Position(), 30);
    EXPECT_EQ(recorder.Steps.back(), std::pair(scEndScroll, 30));
    // With the reset switched off the same click leaves 70 in place.
    spinner->SetMbCanReset(false);
    spinner->SetPosition(70);
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, at);
    Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, at);
    EXPECT_EQ(spinner->Position(), 70);
}

TEST_F(SpinnerTest, WheelNotchesMakeOneBurstWithAnAdaptedTimer)
{
    // The edit must have the focus, since a spinner that is not being edited leaves the wheel to
    // the page.
    FocusEdit();
    Wheel(120, 1000);
    EXPECT_EQ(spinner->WheelTimer()->Interval(), 100u);
    // The second argument is the event's time. The gap to the first notch is 30, so the timer goes
    // from 100 to 60.
    Wheel(120, 1030);
    Wheel(120, 1060);
    EXPECT_EQ(spinner->WheelTimer()->Interval(), 60u); // adapted once to twice the gap
    EXPECT_EQ(recorder.Codes(), (std::vector{ scLineUp, scLineUp, scLineUp }));
    EXPECT_EQ(spinner->Position(), 3);
    // No release follows a wheel, so the timer running out is what ends the burst.
    EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.EndScrolls() == 1; }, 30000));
    EXPECT_FALSE(spinner->WheelTimer()->Enabled());
    EXPECT_EQ(recorder.Steps.back(), std::pair(scEndScroll, 3));

    // Long after the last notch, so this opens a new burst and the interval is 100 again. Shift
    // turns the line step into a page step, which stops at the minimum, 0.
    Wheel(-120, 5000, Qt::ShiftModifier);
    EXPECT_EQ(spinner->WheelTimer()->Interval(), 100u);
    EXPECT_EQ(recorder.Steps.back(), std::pair(scPageDown, 0));
}

TEST_F(SpinnerTest, AFineWheelStepsOnceAMessage)
{
    spinner->SetMouseWheelDelay(false);
    FocusEdit();
    // 40 is a third of a usual 120 notch, but each message is a full step. With the delay off,
    // each also ends its own scroll at once instead of waiting for the timer.
    for (quint64 time : { 2000, 2010, 2020 })
        Wheel(40, time);
    EXPECT_EQ(spinner->Position(), 3);
    EXPECT_EQ(recorder.Codes(), (std::vector{ scLineUp, scEndScroll, scLineUp, scEndScroll, scLineUp, scEndScroll }));
}

TEST_F(SpinnerTest, TheWheelStepsOnlyTheSpinnerBeingEdited)
{
    // A second edit that can take the focus, so that the spinner is really not being edited in the
    // first cases.
    auto* other = new TEdit(form.get());
    other->SetParent(form.get());
    other->SetBounds(20, 120, 100, 21);
    other->show();
    // The wheel events go to the form, so both points are given in its coordinates.
    const QPoint overSpinner = spinner->mapTo(form.get(), QPoint(10, spinner->Height() / 2));
    const QPoint overButtons = spinner->mapTo(form.get(), Buttons()->geometry().center());
    const QPoint elsewhere(250, 150);
    // The any-area option only widens where the wheel counts for a spinner being edited. It does
    // not replace the focus, as the third case shows.
    const struct {
        const char* Name;
        bool Focused;
        bool AnyArea;
        QPoint At;
        int Position;   // after one notch up from 3
        int PageWheels; // notches passed on to the page
    } cases[] = {
        { "over the edit of a spinner not being edited", false, false, overSpinner, 3, 1 },
        { "over the buttons of a spinner not being edited", false, false, overButtons, 3, 1 },
        { "any area, but not being edited", false, true, overSpinner, 3, 1 },
        { "over the spinner being edited", true, false, overSpinner, 4, 0 },
        { "over its buttons", true, false, overButtons, 4, 0 },
        { "elsewhere while it is edited", true, false, elsewhere, 3, 1 },
        { "elsewhere with any area on", true, true, elsewhere, 4, 0 },
    };
    TWheelCounter page;
    // Counts the notches that reach the form, which are those the spinner did not take.
    form->installEventFilter(&page);
    for (const auto& c : cases) {
        spinner->SetMouseWheelAnyArea(c.AnyArea);
        spinner->SetPosition(3);
        if (c.Focused) {
            FocusEdit();
        } else {
            other->LineEdit()->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([&] { return other->LineEdit()->hasFocus(); })) << c.Name;
        }
        // Cleared only once the focus has settled, so that just the one notch below is counted.
        page.Notches = 0;
        recorder.Steps.clear();
        WheelOn(form.get(), c.At, 120, 10000);
        EXPECT_EQ(spinner->Position(), c.Position) << c.Name;
        EXPECT_EQ(page.Notches, c.PageWheels) << c.Name;
        if (c.Position == 3) {
            EXPECT_TRUE(recorder.Steps.empty()) << c.Name << ": nothing may reach the owner";
        }
        // Stops the burst's timer, so its end scroll cannot arrive among the steps of the next
        // case.
        spinner->WheelTimer()->SetEnabled(false);
    }
    // The form belongs to the fixture, while the filter is a local of this test.
    form->removeEventFilter(&page);
}

TEST_F(SpinnerTest, TabReachesTheOwnersKeyEventAndMovesTheFocusOn)
{
    // Gives Tab somewhere to go; without a second control a focus change could not be seen.
    auto* next = new TEdit(form.get());
    next->SetParent(form.get());
    next->SetBounds(20, 120, 100, 21);
    next->show();
    std::vector<std::uint16_t> keys;
    struct TKeys {
        std::vector<std::uint16_t>* Keys;
        void Down(TObject*, std::uint16_t& Key, TShiftState) { Keys->push_back(Key); }
    } handler{ &keys };
    // The handler leaves Key as it is, so the same Tab press must both reach the owner and move
    // the focus on.
    spinner->OnKeyDown = TKeyEvent(&handler, &TKeys::Down);
    FocusEdit();
    QTest::keyClick(Line(), Qt::Key_Tab);
    EXPECT_EQ(keys, std::vector<std::uint16_t>{ VK_TAB });
    EXPECT_TRUE(next->LineEdit()->hasFocus());
}

TEST_F(SpinnerTest, TheFirstClickAndADoubleClickSelectTheWholeText)
{
    spinner->SetPosition(12345);
    spinner->SetMax(100000);
    spinner->SetPosition(12345);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Takes the focus away from the edit, so that the first click below is the one that brings it
    // in.
    form->setFocus();
    int doubleClicks = 0;
    struct TCounter {
        int* count;
        void Clicked(TObject*) { ++*count; }
    } counter{ &doubleClicks };
    spinner->OnDblClick = TNotifyEvent(&counter, &TCounter::Clicked);
    const QPoint inside(Line()->width() - 8, Line()->height() / 2);
    QTest::mouseClick(Line(), Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_TRUE(Line()->hasFocus());
    EXPECT_EQ(Line()->selectedText(), QStringLiteral("12345"));
    // With the focus already there, a single click only places the caret and so drops the
    // selection.
    QTest::mouseClick(Line(), Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_EQ(Line()->selectedText(), QString());
    // A double click selects the whole text again and raises the owner's event once.
    QTest::mouseDClick(Line(), Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_EQ(Line()->selectedText(), QStringLiteral("12345"));
    EXPECT_EQ(doubleClicks, 1);
}

TEST_F(SpinnerTest, ButtonsTakeThreeQuartersOfTheHeightOnTheChosenSide)
{
    // The buttons are 24 * 3 / 4 = 18 wide and the edit gets the other 120 - 18 = 102. On the left
    // they take the first 18 pixels and the edit starts there.
    spinner->SetBounds(20, 20, 120, 24);
    EXPECT_EQ(spinner->Edit()->geometry(), QRect(0, 0, 102, 24));
    EXPECT_EQ(Buttons()->geometry(), QRect(102, 0, 18, 24));
    spinner->SetAlignButton(udLeft);
    EXPECT_EQ(Buttons()->geometry(), QRect(0, 0, 18, 24));
    EXPECT_EQ(spinner->Edit()->geometry(), QRect(18, 0, 102, 24));
    // Without buttons the edit takes back their width and fills all 120.
    spinner->SetStyle(ssEdit);
    EXPECT_FALSE(Buttons()->isVisible());
    EXPECT_EQ(spinner->Edit()->geometry(), QRect(0, 0, 120, 24));
}

} // namespace
