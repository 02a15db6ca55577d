#pragma once
// The OBD-II service 01 PIDs 0x00 to 0x87 as the model defines them: byte
// count, offset, scale, unit key and display mask, PIDs with equal values
// merged into ranges.
#include <cstdint>
#include <span>

namespace ObdPidTable {

struct TObdPidRange {
    std::uint8_t First;
    std::uint8_t Last;
    unsigned Bytes;
    double Offset;
    double Scale;
    std::int32_t UnitIndex;
    // Null: the hexadecimal mask is built from the byte count.
    const char* Format;
};

// Ascending, gap-free, from PID 0x00 to PID 0x87.
std::span<const TObdPidRange> Ranges();

} // namespace ObdPidTable
