#pragma once
#include "foundation/TSystemQPerformanceCounter.h"

namespace MySystem {

// A readable counter: the high-resolution counter, or the millisecond tick
// count (frequency 1000) when the system has no high-resolution counter.
class TSystemCounter : public TSystemQPerformanceCounter {
public:
    using TReadFunction = std::int64_t (*)();

    TSystemCounter();
    // Reads the frequency again and chooses the read function and scale anew.
    void Update() override;

    std::int64_t Read() const { return read_(); }
    TReadFunction ReadFunction() const { return read_; }
    long double SecondsPerTick() const { return secondsPerTick_; }

private:
    void choose();

    TReadFunction read_ = nullptr;
    long double secondsPerTick_ = 0;
};

} // namespace MySystem
