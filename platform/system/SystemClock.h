#pragma once
#include <cstdint>

// The machine's monotonic clock, read the ways the program's timing code
// expects: a high-resolution counter with its frequency, and a millisecond
// tick count that wraps with 32 bits.
namespace SystemClock {

// Ticks per second of PerformanceCounter; 0 when the system has no such clock.
std::uint64_t PerformanceFrequency();
// The high-resolution counter: nanoseconds of the monotonic clock.
std::int64_t PerformanceCounter();
// Milliseconds of the monotonic clock, modulo 2^32.
std::uint32_t TickCount();

} // namespace SystemClock
