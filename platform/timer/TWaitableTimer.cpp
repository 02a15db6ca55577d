#include "platform/timer/TWaitableTimer.h"

#include "platform/timer/TManualEvent.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {

// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::int64_t FileTimeEpochOffset = 11644473600LL;
constexpr std::int64_t UnitsPerSecond = 10000000;

timespec FromUnits(std::int64_t units)
{
    return { static_cast<time_t>(units / UnitsPerSecond), static_cast<long>(units % UnitsPerSecond * 100) };
}

} // namespace

TWaitableTimer::TWaitableTimer()
    // A relative time on the real-time clock runs on the monotonic one
    // underneath, so wall-clock changes move only absolute due times.
    : fd_(timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK))
{
}

TWaitableTimer::~TWaitableTimer()
{
    if (fd_ >= 0)
        close(fd_);
}

std::uint32_t TWaitableTimer::LastError()
{
    switch (errno) {
    case EBADF:
        return 6;
    case ENOMEM:
    case EMFILE:
    case ENFILE:
        return 8;
    case EINVAL:
        return 87;
    default:
        return 1627;
    }
}

bool TWaitableTimer::Set(std::int64_t DueTime, std::int32_t Period)
{
    if (Period < 0) {
        errno = EINVAL;
        return false;
    }
    itimerspec timing{};
    int flags = 0;
    if (DueTime < 0) {
        // The most negative value has no positive counterpart.
        timing.it_value = FromUnits(DueTime == INT64_MIN ? INT64_MAX : -DueTime);
    } else {
        const std::int64_t sinceUnixEpoch = DueTime - FileTimeEpochOffset * UnitsPerSecond;
        // Before 1970 is long past: any moment in the past fires at once.
        timing.it_value = FromUnits(sinceUnixEpoch > 0 ? sinceUnixEpoch : 0);
        flags = TFD_TIMER_ABSTIME;
    }
    // A zero value would disarm the timer; a due time of "now" fires at once.
    if (timing.it_value.tv_sec == 0 && timing.it_value.tv_nsec == 0)
        timing.it_value.tv_nsec = 1;
    timing.it_interval = { static_cast<time_t>(Period / 1000), static_cast<long>(Period % 1000) * 1000000 };
    return timerfd_settime(fd_, flags, &timing, nullptr) == 0;
}

bool TWaitableTimer::Cancel()
{
    const itimerspec off{};
    return timerfd_settime(fd_, 0, &off, nullptr) == 0;
}

bool TWaitableTimer::Wait(std::uint32_t Milliseconds)
{
    return Poll(-1, Milliseconds, true) == TWaitResult::Signalled;
}

TWaitableTimer::TWaitResult TWaitableTimer::WaitUnless(const TManualEvent& Stop)
{
    return Poll(Stop.Handle(), Infinite, false);
}

bool TWaitableTimer::TakeSignal()
{
    std::uint64_t expirations = 0;
    return read(fd_, &expirations, sizeof expirations) == sizeof expirations;
}

TWaitableTimer::TWaitResult TWaitableTimer::Poll(int StopFd, std::uint32_t Milliseconds, bool Consume)
{
    if (fd_ < 0) {
        errno = EBADF;
        return TWaitResult::Failed;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(Milliseconds);
    for (;;) {
        pollfd fds[2] = { { fd_, POLLIN, 0 }, { StopFd, POLLIN, 0 } };
        timespec timeout{};
        timespec* limit = nullptr;
        if (Milliseconds != Infinite) {
            const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now());
            const std::int64_t ns = left.count() > 0 ? left.count() : 0;
            timeout = { static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000) };
            limit = &timeout;
        }
        const int ready = ppoll(fds, StopFd >= 0 ? 2 : 1, limit, nullptr);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return TWaitResult::Failed;
        }
        if (StopFd >= 0 && fds[1].revents != 0)
            return TWaitResult::Stopped;
        if (fds[0].revents & (POLLERR | POLLNVAL)) {
            errno = EBADF;
            return TWaitResult::Failed;
        }
        if (fds[0].revents & POLLIN) {
            if (!Consume || TakeSignal())
                return TWaitResult::Signalled;
            // Another waiter took the signal first, or the timer was re-armed
            // in between: keep waiting.
            if (errno != EAGAIN && errno != EINTR)
                return TWaitResult::Failed;
            continue;
        }
        if (ready == 0)
            return TWaitResult::TimedOut;
    }
}
