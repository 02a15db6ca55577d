#pragma once
// Colours of the procedures' log lines (0x00BBGGRR).
#include <cstdint>

namespace LogColours {
constexpr std::uint32_t Purple = 0x800080;  // stage starts and results
constexpr std::uint32_t Green = 0x008000;   // result headings and success
constexpr std::uint32_t Red = 0x0000FF;     // faults and restarts
constexpr std::uint32_t Grey = 0x808080;    // progress
constexpr std::uint32_t Magenta = 0xFF00FF; // stored calibration values
} // namespace LogColours
