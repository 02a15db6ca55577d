/*
 * Reads the monotonic clock through one helper that joins seconds and nanoseconds into one 64-bit
 * count, 0 if the read fails.
 */
#include "platform/system/SystemClock.h"

#include <ctime>

namespace SystemClock {

namespace {
constexpr std::int64_t NanosecondsPerSecond = 1'000'000'000;

std::int64_t nanoseconds(clockid_t clock)
{
    timespec ts{};
    if (clock_gettime(clock, &ts) != 0)
        return 0;
    return static_cast<std::int64_t>(ts.tv_sec) * NanosecondsPerSecond + ts.tv_nsec;
}
} // namespace

std::uint64_t PerformanceFrequency()
{
    timespec res{};
    // The counter is already scaled to nanoseconds, so the frequency is fixed, whatever resolution
    // the clock reports.
    return clock_getres(CLOCK_MONOTONIC, &res) == 0 ? NanosecondsPerSecond : 0;
}

std::int64_t PerformanceCounter()
{
    return nanoseconds(CLOCK_MONOTONIC);
}

std::uint32_t TickCount()
{
    return static_cast<std::uint32_t>(nanoseconds(CLOCK_MONOTONIC_COARSE) / 1'000'000);
}

} // namespace SystemClock
