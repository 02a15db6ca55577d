#pragma once
#include "foundation/TSystemQPerformanceCounter.h"

namespace MySystem {

// A readable counter: the high-resolution counter, or the millisecond tick
// count (frequency 1000) when the system has no high-resolution counter.
class TSystemCounter : public TSystemQPerformanceCounter {
public:
    TSystemCounter();

    std::int64_t Read() const { return read_(); }
    long double SecondsPerTick() const { return secondsPerTick_; }

private:
    using TReadFunction = std::int64_t (*)();

    TReadFunction read_ = nullptr;
    long double secondsPerTick_ = 0;
};

} // namespace MySystem
