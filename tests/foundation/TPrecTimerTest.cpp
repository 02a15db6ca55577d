/*
 * Checks TPrecTimer against a running Qt event loop: when it fires, on which thread, and what
 * stops it. Due times are in units of 100 ns, negative for a span from now and positive for an
 * absolute time, while periods are in milliseconds. A test sets up a timer, attaches a Listener
 * and enables the timer last; the handler can then run only while QTest::qWaitFor or Settle turns
 * the event loop. Sleeping on the main thread does the opposite and lets expiries gather
 * undelivered. CustomWait timers bypass the handler, and their owner calls WaitFor instead.
 */
#include "foundation/TPrecTimer.h"
#include "platform/vcl/Exception.h"
#include "tests/support/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QThread>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <thread>
#include <unistd.h>

using Vcl::Morvctrls::TPrecTimer;

namespace {

// Generous bounds: the tests wait for behaviour, they do not time it.
constexpr int Patience = 5000;

bool InMainThread()
{
    // Needs a living application object, since qApp is dereferenced here.
    return QThread::currentThread() == qApp->thread();
}

// Counts the expiries of a timer and runs an optional action in each.
class Listener : public TObject {
public:
    void Fired(TObject* Sender)
    {
        // Once a wrong sender has been seen the flag stays false, so a later correct call cannot
        // hide it.
        senderOk = senderOk && Sender == expected;
        inMain = InMainThread();
        if (count++ == 0)
            firstAfterMs = clock.elapsed();
        // Runs last because the action may delete the timer or throw; the bookkeeping above is
        // complete by then, and Sender is not touched again.
        if (action)
            action();
    }
    TNotifyEvent Handler() { return TNotifyEvent(this, &Listener::Fired); }
    // The handler and the expected sender are in place before the timer can expire. The clock
    // starts before the timer does, so firstAfterMs covers the whole wait and can serve as a lower
    // bound.
    void Arm(TPrecTimer& timer)
    {
        expected = &timer;
        timer.SetOnTimer(Handler());
        clock.start();
        timer.SetEnabled(true);
    }

    std::atomic<int> count{ 0 };
    std::atomic<bool> inMain{ false };
    std::atomic<bool> senderOk{ true };
    std::atomic<qint64> firstAfterMs{ -1 };
    std::function<void()> action;
    TObject* expected = nullptr;
    QElapsedTimer clock;
};

// Runs the event loop for a while, so queued expiries get their chance.
void Settle(int ms)
{
    QTest::qWait(ms);
}

// The descriptors of the process's timerfds.
std::set<int> TimerFds()
{
    std::set<int> fds;
    // Links to timerfds name no existing file, and QDir lists such dangling links only with the
    // System filter.
    const QDir dir("/proc/self/fd");
    for (const QString& name : dir.entryList(QDir::System)) {
        // A substring is enough, because the link target reads like anon_inode:[timerfd] and Qt
        // may put a directory in front of it.
        if (QFile::symLinkTarget(dir.filePath(name)).contains("timerfd"))
            fds.insert(name.toInt());
    }
    return fds;
}

// Gives the current time as a Windows FILETIME: 100 ns units since 1601. The constant is the
// milliseconds from 1601 to 1970, so the Unix epoch itself becomes 116444736000000000.
std::int64_t FileTimeNow()
{
    return (QDateTime::currentMSecsSinceEpoch() + 11644473600000LL) * 10000;
}

} // namespace

TEST(TPrecTimer, StartsDisarmedWithTheDocumentedDefaults)
{
    TPrecTimer timer(nullptr);
    // Enabled reads true on a fresh timer although nothing is running yet; the end of this test
    // shows that a handler and a due time alone do not start it.
    EXPECT_TRUE(timer.Enabled());
    EXPECT_FALSE(timer.CustomWait());
    EXPECT_FALSE(timer.Periodic());
    EXPECT_FALSE(timer.ThreadedEvent());
    EXPECT_EQ(timer.Period(), 0);
    // One second from now. PeriodToTime below makes the same conversion: 100 ms times 10000,
    // negated, is -1000000.
    EXPECT_EQ(timer.PrecTime(), -10000000);
    EXPECT_EQ(TPrecTimer::PeriodToTime(100), -1000000);

    Listener l;
    timer.SetOnTimer(l.Handler());
    timer.SetTime(-10000); // 1 ms, but never armed
    Settle(100);
    EXPECT_EQ(l.count, 0);
}

TEST(TPrecTimer, FiresInTheMainThreadAtItsDueTime)
{
    // The due times come to 40 ms, 60 s and 300 ms. The 60 s would exceed Patience, so the
    // periodic case passes only if the first expiry comes after the 30 ms period instead.
    const struct {
        const char* name;
        bool periodic;
        std::int64_t precTime;
        std::int32_t period;
        qint64 notBeforeMs;
        bool staysEnabled;
        // clang-format off
    } cases[] = {
        {"one-shot 40 ms", false, -400000, 0, 40, false},
        {"periodic ignores PrecTime", true, -600000000, 30, 30, true},
        {"PrecTime first, then the period", false, -3000000, 20, 300, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPrecTimer timer(nullptr);
        timer.SetPeriodic(c.periodic);
        timer.SetTime(c.precTime);
        timer.SetPeriod(c.period);
        Listener l;
        l.Arm(timer);
        // Three expiries show that the timer repeats. A one-shot timer gets 150 ms more after its
        // first, in which a wrong second one would show up.
        const int wanted = c.staysEnabled ? 3 : 1;
        ASSERT_TRUE(QTest::qWaitFor([&] { return l.count >= wanted; }, Patience));
        Settle(c.staysEnabled ? 0 : 150);
        EXPECT_GE(l.firstAfterMs, c.notBeforeMs);
        EXPECT_TRUE(l.inMain);
        EXPECT_TRUE(l.senderOk);
        EXPECT_EQ(timer.Enabled(), c.staysEnabled);
        if (!c.staysEnabled) {
            EXPECT_EQ(l.count, 1);
        }
    }
}

TEST(TPrecTimer, AbsoluteDueTimesFollowTheWallClock)
{
    TPrecTimer soon(nullptr), past(nullptr), later(nullptr);
    Listener s, p, n;
    soon.SetTime(FileTimeNow() + 1000000); // 100 ms from now
    // An hour in the past, which must fire at once and not be refused; the next one lies an hour
    // ahead and must stay silent but enabled.
    past.SetTime(FileTimeNow() - 10000000LL * 3600);
    later.SetTime(FileTimeNow() + 10000000LL * 3600);
    s.Arm(soon);
    p.Arm(past);
    n.Arm(later);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.count == 1 && p.count == 1; }, Patience));
    // The due time was computed before Arm started the clock, so the listener measures a little
    // less than 100 ms; the bound of 50 leaves room for that.
    EXPECT_GE(s.firstAfterMs, 50);
    EXPECT_EQ(n.count, 0);
    EXPECT_TRUE(later.Enabled());
}

// ThreadedEvent must not move the handler off the main thread. The one-shot expiry after 10 ms
// switches Enabled off but leaves the ThreadedEvent setting alone.
TEST(TPrecTimer, ThreadedEventStillFiresOnTheMainThread)
{
    TPrecTimer timer(nullptr);
    timer.SetThreadedEvent(true);
    timer.SetTime(-100000);
    Listener l;
    l.Arm(timer);
    ASSERT_TRUE(QTest::qWaitFor([&] { return l.count == 1; }, Patience));
    EXPECT_TRUE(l.inMain);
    EXPECT_TRUE(timer.ThreadedEvent());
    EXPECT_FALSE(timer.Enabled());
}

TEST(TPrecTimer, ExpiriesQueuedBeforeARearmStopOrDestroyNeverArrive)
{
    // Each change is made while expiries of a 1 ms period are outstanding, after 100 ms in which
    // the event loop did not run. None of them may reach the handler afterwards, not even when the
    // timer is running again.
    enum TChange { Disable, Rearm, Destroy };
    for (TChange change : { Disable, Rearm, Destroy }) {
        SCOPED_TRACE(change == Rearm ? "re-armed far ahead" : change == Disable ? "disabled" : "destroyed");
        auto timer = std::make_unique<TPrecTimer>(nullptr);
        timer->SetPeriodic(true);
        timer->SetPeriod(1);
        Listener l;
        l.Arm(*timer);
        // The main thread is busy: expiry after expiry piles up.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (change == Rearm) {
            timer->SetPeriodic(false);
            timer->SetTime(-600000000); // a minute ahead: restarts from there
            // Enabling a timer that is already enabled restarts it with the new settings, without
            // disabling it first.
            timer->SetEnabled(true);
        } else if (change == Disable) {
            timer->SetEnabled(false);
        } else {
            timer.reset();
        }
        Settle(200);
        EXPECT_EQ(l.count, 0);
        // The pointer is null after Destroy. Of the other two, only the re-armed timer is still
        // enabled, as its new due time is a minute away.
        if (timer) {
            EXPECT_EQ(timer->Enabled(), change == Rearm);
        }
    }
}

TEST(TPrecTimer, AHandlerMayStopOrDestroyItsOwnTimer)
{
    for (bool threaded : { false, true }) {
        for (bool destroy : { false, true }) {
            SCOPED_TRACE(testing::Message() << (threaded ? "worker " : "main ") << (destroy ? "destroys" : "stops"));
            auto* timer = new TPrecTimer(nullptr);
            timer->SetThreadedEvent(threaded);
            timer->SetPeriodic(true);
            timer->SetPeriod(2);
            Listener l;
            std::atomic<bool> gone{ false };
            // The captures are references into the loop body, which the listener does not outlive.
            // After the delete the pointer dangles, so the code below uses it only in the stopping
            // case.
            l.action = [&] {
                if (destroy) {
                    delete timer;
                    gone = true;
                } else {
                    timer->SetEnabled(false);
                }
            };
            l.Arm(*timer);
            ASSERT_TRUE(QTest::qWaitFor([&] { return l.count >= 1; }, Patience));
            // With a period of 2 ms, 100 ms leaves room for about fifty further expiries, and the
            // count must still be one.
            Settle(100);
            EXPECT_EQ(l.count, 1);
            EXPECT_EQ(gone, destroy);
            if (!destroy) {
                EXPECT_FALSE(timer->Enabled());
                delete timer;
            }
        }
    }
}

// With CustomWait set, an expiry becomes a signal that WaitFor takes, and the handler stays silent
// although one is attached. Both ways of setting the mode must behave alike.
TEST(TPrecTimer, CustomWaitTimersAreWaitedForByTheirOwner)
{
    for (bool switched : { false, true }) {
        SCOPED_TRACE(switched ? "CustomWait set later" : "CustomWait from the start");
        std::unique_ptr<TPrecTimer> timer;
        if (switched) {
            timer = std::make_unique<TPrecTimer>(nullptr);
            timer->SetCustomWait(true); // the event loop would take the signal
        } else {
            timer = std::make_unique<TPrecTimer>(nullptr, true);
        }
        Listener l;
        timer->SetOnTimer(l.Handler());
        timer->SetTime(-200000);
        timer->SetEnabled(true);
        EXPECT_TRUE(timer->WaitFor(Patience));
        EXPECT_FALSE(timer->WaitFor(50)); // one-shot, and the signal was consumed
        // A period turns the one-shot into a repeating timer: first the 20 ms due time again, then
        // every 5 ms, so two waits in a row succeed.
        timer->SetPeriod(5);
        timer->SetEnabled(true);
        EXPECT_TRUE(timer->WaitFor());
        EXPECT_TRUE(timer->WaitFor());
        // Signals go on arriving here while the event loop runs; none of them may turn into a call
        // of the handler.
        Settle(50);
        EXPECT_EQ(l.count, 0);
    }
}

TEST(TPrecTimer, ArmingRefusedBySystemRaisesAndLeavesTheTimerDisabled)
{
    TPrecTimer timer(nullptr);
    // The setter takes the bad period without complaint; the error comes only when the timer is
    // armed.
    timer.SetPeriod(-1);
    try {
        timer.SetEnabled(true);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "The parameter is incorrect.");
    }
    // A fresh timer reports Enabled as true, so false here means the failed arming has cleared it.
    EXPECT_FALSE(timer.Enabled());
    // Nothing is left half-armed: mended settings arm it again.
    timer.SetPeriod(0);
    timer.SetTime(-10000);
    Listener l;
    l.Arm(timer);
    ASSERT_TRUE(QTest::qWaitFor([&] { return l.count == 1; }, Patience));
}

TEST(TPrecTimer, ATimerThatCanNoLongerBeReadEndsVisibly)
{
    ScriptedDialogs dialogs;
    // Timerfds that were open beforehand are subtracted, which leaves the single one that the
    // timer's constructor opened.
    const std::set<int> before = TimerFds();
    TPrecTimer timer(nullptr);
    std::set<int> added = TimerFds();
    for (int fd : before)
        added.erase(fd);
    ASSERT_EQ(added.size(), 1u);
    // A minute ahead, so no real expiry can interfere with the test.
    timer.SetTime(-600000000);
    Listener l;
    l.Arm(timer);
    // The watched descriptor turns into a directory: always readable, never
    // read as a timer.
    const int directory = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(directory, 0);
    // dup2 puts the directory under the same descriptor number, so whoever watches that number
    // notices no change. The duplicate stays open after the original is closed.
    ASSERT_EQ(dup2(directory, *added.begin()), *added.begin());
    close(directory);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.Messages().empty(); }, Patience));
    // The descriptor remains readable, so if it were still watched, the message would come again
    // and again; exactly one is allowed.
    Settle(100);
    EXPECT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages().front().text, "Function failed during execution.");
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(l.count, 0);
}

TEST(TPrecTimer, AHandlerExceptionIsShownOnceAndTheTimerServesOn)
{
    for (bool threaded : { false, true }) {
        SCOPED_TRACE(threaded ? "worker" : "main thread");
        ScriptedDialogs dialogs;
        TPrecTimer timer(nullptr);
        timer.SetThreadedEvent(threaded);
        timer.SetTime(-10000);
        Listener l;
        l.action = [&] {
            // The count is raised before the action runs, so only the first expiry throws and the
            // second passes quietly.
            if (l.count == 1)
                throw Exception("handler failed");
        };
        l.Arm(timer);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.Messages().empty(); }, Patience));
        // The shown text ends in a full stop that the exception's own message lacks.
        EXPECT_EQ(dialogs.Messages().front().text, "handler failed.");
        timer.SetEnabled(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return l.count == 2; }, Patience));
        EXPECT_EQ(dialogs.Messages().size(), 1u);
    }
}

TEST(TPrecTimer, AHandlerExceptionWhileAnotherTimerChangesEndsNothing)
{
    // Destroying, re-arming and switching to CustomWait each alter the other timer while expiries
    // of both timers are outstanding.
    const std::function<void(std::unique_ptr<TPrecTimer>&)> changes[] = {
        [](std::unique_ptr<TPrecTimer>& other) { other.reset(); },
        [](std::unique_ptr<TPrecTimer>& other) { other->SetEnabled(true); },
        [](std::unique_ptr<TPrecTimer>& other) { other->SetCustomWait(true); },
    };
    for (const auto& change : changes) {
        ScriptedDialogs dialogs;
        // The listeners outlive the timers.
        Listener f;
        Listener o;
        TPrecTimer failing(nullptr);
        failing.SetPeriodic(true);
        failing.SetPeriod(1);
        f.action = [] { throw Exception("handler failed"); };
        auto other = std::make_unique<TPrecTimer>(nullptr);
        other->SetThreadedEvent(true);
        other->SetPeriodic(true);
        other->SetPeriod(1);
        o.Arm(*other);
        f.Arm(failing);
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // expiries wait for the event loop
        change(other);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.Messages().empty(); }, Patience));
        // Stopped before the comparison, so that the number of calls no longer grows while the
        // messages are counted.
        failing.SetEnabled(false);
        Settle(50);
        // Only the failing listener throws, so there must be one message for each of its calls:
        // none lost, none doubled.
        EXPECT_EQ(dialogs.Messages().size(), static_cast<std::size_t>(f.count.load()));
        EXPECT_EQ(dialogs.Messages().front().text, "handler failed.");
    }
}
