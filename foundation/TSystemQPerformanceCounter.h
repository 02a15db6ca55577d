#pragma once
#include <cstdint>

namespace MySystem {

// The frequency of the system's high-resolution counter, in ticks per
// second; 0 when the system has no such counter.
class TSystemQPerformanceCounter {
public:
    TSystemQPerformanceCounter();
    virtual ~TSystemQPerformanceCounter() = default;

    std::uint64_t Frequency() const { return frequency_; }
    // Reads the frequency again.
    virtual void Update();

protected:
    std::uint64_t frequency_ = 0;
};

} // namespace MySystem
