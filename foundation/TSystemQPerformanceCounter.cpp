/*
 * Asks the system clock for the frequency once, at construction; derived classes may replace it.
 */
#include "foundation/TSystemQPerformanceCounter.h"

#include "platform/system/SystemClock.h"

namespace MySystem {

TSystemQPerformanceCounter::TSystemQPerformanceCounter() : frequency_(SystemClock::PerformanceFrequency())
{
}

} // namespace MySystem
