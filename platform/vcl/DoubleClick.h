#pragma once
#include <cstdint>
#include <cstdlib>

// The system's double click: a second press of the same button at most this
// long after the first and within this box around it.
namespace DoubleClick {

constexpr std::uint32_t Time = 500;
constexpr int Width = 4;
constexpr int Height = 4;

// Whether a press DX, DY away from the last one and Elapsed ms after it
// (the unsigned difference of the 32-bit message times) continues it.
constexpr bool Continues(int DX, int DY, std::uint32_t Elapsed)
{
    return std::abs(DX) <= Width && std::abs(DY) <= Height && Elapsed <= Time;
}

} // namespace DoubleClick
