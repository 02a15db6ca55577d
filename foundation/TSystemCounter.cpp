/*
 * Chooses the read function once, at construction, from the frequency the base class has already
 * stored, so Read() calls through the pointer without testing again.
 */
#include "foundation/TSystemCounter.h"

#include "platform/system/SystemClock.h"

namespace MySystem {

namespace {
std::int64_t readTickCount()
{
    return SystemClock::TickCount();
}
} // namespace

TSystemCounter::TSystemCounter()
{
    if (frequency_ == 0) {
        frequency_ = 1000;
        read_ = &readTickCount;
    } else {
        read_ = &SystemClock::PerformanceCounter;
    }
    secondsPerTick_ = 1.0L / static_cast<long double>(frequency_);
}

} // namespace MySystem
