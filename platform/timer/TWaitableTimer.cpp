#include "platform/timer/TWaitableTimer.h"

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
    : FFd(timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK))
{
}

TWaitableTimer::~TWaitableTimer()
{
    if (FFd >= 0)
        close(FFd);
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
    return timerfd_settime(FFd, flags, &timing, nullptr) == 0;
}

bool TWaitableTimer::Cancel()
{
    const itimerspec off{};
    return timerfd_settime(FFd, 0, &off, nullptr) == 0;
}

bool TWaitableTimer::Wait(std::uint32_t Milliseconds)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(Milliseconds);
    for (;;) {
        pollfd fd = { FFd, POLLIN, 0 };
        int timeout = -1;
        if (Milliseconds != Infinite) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            timeout = left > 0 ? static_cast<int>(left) : 0;
        }
        const int ready = poll(&fd, 1, timeout);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || (fd.revents & (POLLERR | POLLNVAL)))
            return false;
        // Another waiter may have taken the signal first: keep waiting.
        if (TakeSignal())
            return true;
        if (errno != EAGAIN)
            return false;
    }
}

bool TWaitableTimer::TakeSignal()
{
    std::uint64_t expirations = 0;
    return read(FFd, &expirations, sizeof expirations) == sizeof expirations;
}
