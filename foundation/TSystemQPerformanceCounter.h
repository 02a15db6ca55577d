#pragma once
#include <cstdint>

namespace MySystem {

// The frequency of the system's high-resolution counter, in ticks per
// second; 0 when the system has no such counter.
class TSystemQPerformanceCounter {
public:
    TSystemQPerformanceCounter();

    std::uint64_t Frequency() const { return frequency_; }

protected:
    std::uint64_t frequency_ = 0;
};

} // namespace MySystem
