// The quiet a lost reply asks of the line, on a clock the test sets: a retry
// of the same request goes at once, and the request after it keeps clear of
// the reply the retry itself may still draw.
#include "link/TReplyGuard.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t TimeOut = 2500; // how long a reply is waited for
constexpr std::int64_t Quiet = 400;    // the longest reply's transfer time
const QByteArray Request("read page 2");
const QByteArray Other("read page 3");

// A request written at Sent whose reply was lost at its time-out.
TReplyGuard LostAt(std::int64_t Sent)
{
    TReplyGuard guard;
    guard.Sent(Sent, true, 1, TMorvReplySlots::EmptySlot);
    guard.ReplyLost(Sent + TimeOut, Quiet, Request);
    return guard;
}

TEST(ReplyGuard, ASilentLineAsksOnlyTheQuietAfterTheLoss)
{
    TReplyGuard guard = LostAt(0);
    EXPECT_EQ(guard.QuietWait(TimeOut, Request), 0) << "the retry goes at once";
    guard.Sent(TimeOut, true, 1, TMorvReplySlots::EmptySlot);
    guard.ReplyLost(2 * TimeOut, Quiet, Request);
    EXPECT_EQ(guard.QuietWait(2 * TimeOut, Other), Quiet);
    EXPECT_EQ(guard.QuietWait(2 * TimeOut + Quiet, Other), 0);
}

// The first try's reply comes late and answers the retry; the retry's own
// reply follows as far behind it as the retry went behind the first try, and
// the next request must not meet it.
TEST(ReplyGuard, TheRequestAfterAnAnsweredRetryWaitsPastTheRetrysOwnReply)
{
    TReplyGuard guard = LostAt(0);
    EXPECT_EQ(guard.QuietWait(TimeOut, Request), 0);
    guard.Sent(TimeOut, true, 1, TMorvReplySlots::EmptySlot);
    const std::int64_t late = TimeOut + 300;
    guard.Arrived(late);
    EXPECT_EQ(guard.QuietWait(late, Other), TimeOut + Quiet);
    EXPECT_GT(guard.QuietWait(late + TimeOut, Other), 0) << "the retry's own reply is due about now";
    guard.Arrived(late + TimeOut);
    EXPECT_EQ(guard.QuietWait(late + 2 * TimeOut + Quiet, Other), 0);
}

TEST(ReplyGuard, ANewOpeningOwesNoQuiet)
{
    TReplyGuard guard = LostAt(0);
    guard.Reset();
    EXPECT_EQ(guard.QuietWait(TimeOut, Other), 0);
}

} // namespace
