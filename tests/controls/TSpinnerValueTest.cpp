// The spinner's model: steps with and without wrap, the value and its
// text, typed numbers in the user's locale and what it does with bad input.
#include "SpinnerFixture.h"
#include "controls/TSpinnerKeyFilter.h"
#include "platform/rtl/TFormatSettings.h"

#include <cmath>
#include <limits>

using namespace Vcl::Morvctrls;

namespace {

TEST_F(SpinnerTest, StepsWrapByFloorModuloOrSaturateAndClamp)
{
    constexpr int IntMax = std::numeric_limits<int>::max();
    constexpr int IntMin = std::numeric_limits<int>::min();
    // Wrapping works modulo max - min + 1: 2 - 5 = -3 gives -3 + 101 = 98, and from -10 one step
    // down lands on 10. The full int range has a size that no int can hold, and IntMax + 1 must
    // still come out as IntMin.
    struct Case {
        bool wrap;
        int min, max, base, delta, expected;
        // clang-format off
    } cases[] = {
        {true, 0, 100, 98, 5, 2},            // 103 - 101
        {true, 0, 100, 2, -5, 98},
        {true, -10, 10, -10, -1, 10},
        {true, IntMin, IntMax, IntMax, 1, IntMin},
        {false, 0, 100, 98, 5, 100},
        {false, 0, IntMax, IntMax, 10, IntMax}, // saturated, not wrapped round
        {false, 0, 100, IntMax, 10, 100},
        {false, IntMin, 0, IntMin, -10, IntMin},
    };
    // clang-format on
    for (const Case& c : cases) {
        spinner->SetWrap(c.wrap);
        // Setting one end beyond the other drags the other along. As min never exceeds max in the
        // table, the second call leaves the new maximum alone.
        spinner->SetMax(c.max);
        spinner->SetMin(c.min);
        EXPECT_EQ(spinner->CheckPosition(c.base, c.delta), c.expected) << c.base << " + " << c.delta;
    }
}

TEST_F(SpinnerTest, UpAndDownKeysStepAroundTheEndsWithWrap)
{
    spinner->SetWrap(true);
    spinner->SetIncrement(5);
    spinner->SetPosition(98);
    // 98 + 5 = 103 passes the end and becomes 2 in a range of 101 positions; the step down takes 2
    // - 5 = -3 back to 98.
    Key(QEvent::KeyPress, Qt::Key_Up);
    EXPECT_EQ(spinner->Position(), 2);
    Key(QEvent::KeyRelease, Qt::Key_Up);
    Key(QEvent::KeyPress, Qt::Key_Down);
    Key(QEvent::KeyRelease, Qt::Key_Down);
    EXPECT_EQ(spinner->Position(), 98);
    // SetPosition counts as a change but is no scroll, so it leaves no code here.
    EXPECT_EQ(recorder.Codes(), (std::vector{ scLineUp, scEndScroll, scLineDown, scEndScroll }));
    EXPECT_EQ(recorder.Changes, 3); // SetPosition, up, down
}

TEST_F(SpinnerTest, StepTableFollowsShiftAndCtrl)
{
    spinner->SetLargeIncrement(10);
    struct Case {
        std::uint16_t key;
        TShiftState shift;
        int increment;
        bool steps;
        int step;
        TScrollCode code;
    };
    // Shift takes the large increment, Ctrl a step of 1, and both together 100. Ctrl keeps the
    // sign of the increment, so -3 gives -1 on the up key, while the code still follows the key.
    // Page keys use the large increment even with Ctrl.
    const TShiftState none, shift = TShiftState() << ssShift, ctrl = TShiftState() << ssCtrl;
    const TShiftState both = TShiftState() << ssShift << ssCtrl, alt = TShiftState() << ssAlt;
    // clang-format off
    const Case cases[] = {
        {VK_UP, none, 3, true, 3, scLineUp},
        {VK_DOWN, none, 3, true, -3, scLineDown},
        {VK_UP, shift, 3, true, 10, scPageUp},
        {VK_DOWN, shift, 3, true, -10, scPageDown},
        {VK_UP, ctrl, -3, true, -1, scLineUp},
        {VK_DOWN, ctrl, 3, true, -1, scLineDown},
        {VK_UP, both, 3, true, 100, scPageUp},
        {VK_DOWN, both, 3, true, -100, scPageDown},
        {VK_PRIOR, ctrl, 3, true, 10, scPageUp},
        {VK_NEXT, none, 3, true, -10, scPageDown},
        {VK_UP, alt, 3, false, 0, scLineUp},
        {VK_HOME, none, 3, false, 0, scLineUp},
    };
    // clang-format on
    for (const Case& c : cases) {
        spinner->SetIncrement(c.increment);
        // A code the table never expects, so a call that leaves it unset shows up.
        TScrollCode code = scTop;
        int step = 0;
        ASSERT_EQ(spinner->GetIncrement(c.key, c.shift, code, step), c.steps) << c.key;
        if (c.steps) {
            EXPECT_EQ(step, c.step) << c.key;
            EXPECT_EQ(code, c.code) << c.key;
        }
    }
}

TEST_F(SpinnerTest, ShowsTheScaledValueAndReadsTypedNumbersInTheUsersLocale)
{
    spinner->SetMax(1000);
    spinner->SetValueMultiplier(0.01L);
    spinner->SetFormat(QStringLiteral("0.00 V"));
    // The text is position times multiplier, put through the format: 735 * 0.01 = 7.35.
    spinner->SetPosition(735);
    EXPECT_EQ(spinner->Text(), QStringLiteral("7.35 V"));

    // The settings are global, so they are put back as soon as the typing is done, before the
    // results are checked.
    const TFormatSettings saved = FormatSettings;
    FormatSettings.DecimalSeparator = u',';
    FormatSettings.ThousandSeparator = u'.';
    spinner->SetPosition(0);
    // The comma is the decimal separator here: 7.351 / 0.01 = 735.1, which rounds to 735. Read as
    // a thousands separator it would have meant 7351.
    TypeAndEnter(QStringLiteral("7,351"));
    FormatSettings = saved;
    EXPECT_EQ(spinner->Position(), 735);
    EXPECT_EQ(recorder.Steps.back(), std::pair(scEndScroll, 735));
    EXPECT_EQ(beeps, 0);
}

TEST_F(SpinnerTest, TypedValuesBeyondTheRangeTakeTheEndAlsoWithWrap)
{
    spinner->SetWrap(true);
    // Only steps wrap. Typed 500 goes to the nearer end, 100, not round to 500 - 4 * 101 = 96.
    TypeAndEnter(QStringLiteral("500"));
    EXPECT_EQ(spinner->Position(), 100);
    spinner->SetMin(-50);
    // The unit after the number is ignored when the text is read.
    TypeAndEnter(QStringLiteral("-7 V"));
    EXPECT_EQ(spinner->Position(), -7);
    TypeAndEnter(QStringLiteral("-70"));
    EXPECT_EQ(spinner->Position(), -50);
    // Infinity counts as beyond the range and takes the upper end.
    spinner->SetValue(std::numeric_limits<long double>::infinity());
    EXPECT_EQ(spinner->Position(), 100);
}

TEST_F(SpinnerTest, BadTextKeepsTheValueShowsItAgainAndBeepsOnce)
{
    spinner->SetPosition(42);
    // Covers text without digits, numbers with several points, and exponents too large for a long
    // double, which must not be taken as infinity and clamped to an end.
    for (const char* text : { "garbage", "", "1e5000", "-1e5000", ".", "-", "+", "1..2", "1.2.3" }) {
        beeps = 0;
        recorder.Changes = 0;
        TypeAndEnter(QString::fromLatin1(text));
        EXPECT_EQ(spinner->Position(), 42) << text;
        EXPECT_EQ(spinner->Text(), QStringLiteral("42")) << text;
        // The old text is shown again and no longer counts as edited, so it is not read a second
        // time.
        EXPECT_FALSE(spinner->Edit()->Modified()) << text;
        EXPECT_EQ(beeps, 1) << text;
        EXPECT_EQ(recorder.Changes, 0) << text;
    }
    // Text set by a caller that holds no number changes nothing either.
    spinner->SetCaption(QStringLiteral("abc"));
    EXPECT_EQ(spinner->Position(), 42);
    // A caption that does hold a number moves the position just as a value would.
    spinner->SetCaption(QStringLiteral("17"));
    EXPECT_EQ(spinner->Position(), 17);
}

TEST_F(SpinnerTest, IgnoresUnusableScalesAndStepsAndKeepsMinBelowMax)
{
    // Sets values that the rejected calls below would visibly change if one of them got through.
    spinner->SetValueMultiplier(2);
    spinner->SetValueOffset(1);
    spinner->SetIncrement(4);
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const long double inf = std::numeric_limits<long double>::infinity();
    // Turning a value back into a position divides by the multiplier, so zero and non-finite ones
    // are refused.
    for (long double bad : { 0.0L, nan, inf, -inf })
        spinner->SetValueMultiplier(bad);
    for (long double bad : { nan, inf })
        spinner->SetValueOffset(bad);
    spinner->SetIncrement(0);
    EXPECT_EQ(spinner->ValueMultiplier(), 2);
    EXPECT_EQ(spinner->ValueOffset(), 1);
    EXPECT_EQ(spinner->Increment(), 4);
    spinner->SetValue(nan);
    EXPECT_EQ(spinner->Position(), 0);

    spinner->SetDefaultPosition(50);
    // A minimum above the maximum of 100 pulls the maximum up to 200 and the default with it. The
    // maximum of -5 below does the same downwards.
    spinner->SetMin(200);
    EXPECT_EQ(spinner->Max(), 200);
    EXPECT_EQ(spinner->DefaultPosition(), 200);
    spinner->SetMax(-5);
    EXPECT_EQ(spinner->Min(), -5);
    EXPECT_EQ(spinner->DefaultPosition(), -5);
}

TEST_F(SpinnerTest, LimitPositionClampsWhenSwitchedOn)
{
    // With the limit off, a position set by code may lie beyond the maximum of 100.
    spinner->SetPosition(500);
    EXPECT_EQ(spinner->Position(), 500);
    recorder.Changes = 0;
    // Switching the limit on corrects the present position at once and reports that as one change;
    // later positions are clamped as they are set.
    spinner->SetLimitPosition(true);
    EXPECT_EQ(spinner->Position(), 100);
    EXPECT_EQ(recorder.Changes, 1);
    spinner->SetPosition(-3);
    EXPECT_EQ(spinner->Position(), 0);
}

TEST(TSpinnerKeyFilter, KeepsTheTextANumber)
{
    const TFormatSettings dot{ u'.', u',' };
    // A sign may start a number or its exponent, an exponent needs a digit or a point before it,
    // and a point is refused after another point, an exponent or a thousands separator. Once text
    // follows the number, as in "7 V", no more digits are taken.
    struct Case {
        const char* before;
        char key;
        bool accepted;
        // clang-format off
    } cases[] = {
        {"", '-', true}, {"1e", '+', true}, {"12", '-', false}, {"V", '-', true}, {"1 V", '-', false},
        {"1", 'e', true}, {".", 'E', true}, {"", 'e', false}, {"1e5", 'e', false}, {"-", 'e', false},
        {"", '7', true}, {"1e-", '7', true}, {"V", '7', true}, {"7 V", '7', false},
        {"12", '.', true}, {"-", '.', true}, {"1.2", '.', false}, {"1e", '.', false}, {"1,000", '.', false},
        {"12", ',', true}, {"", '\b', true}, {"", '\r', false}, {"", 'x', false}, {"", ' ', false},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(Vcl::Morvctrls::TSpinnerKeyFilter::Accepts(QString::fromLatin1(c.before), QChar(c.key), dot),
            c.accepted)
            << c.before << " + " << c.key;
}

TEST_F(SpinnerTest, RejectedKeysAreSwallowedWithoutABeep)
{
    spinner->SetMax(100000);
    Line()->selectAll();
    // x and q are dropped, while the minus is kept because it follows the e, leaving 12e-3. The
    // selected text is replaced by the first accepted key.
    QTest::keyClicks(Line(), QStringLiteral("1x2e-q3"));
    EXPECT_EQ(Line()->text(), QStringLiteral("12e-3"));
    EXPECT_EQ(beeps, 0);
}

} // namespace
