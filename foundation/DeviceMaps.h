#pragma once
// Small maps the controller reports: the OBD module's supported-PID map and
// the controller's per-error value bytes.

#include <cstdint>
#include <span>

namespace MorvDeviceDef {

constexpr int SupportedPidMapSize = 32;
constexpr int ErrorValueCount = 48;

// PID n (1 to 255) is bit 7 - ((n - 1) mod 8) of byte (n - 1) / 8; PID 0
// always counts as supported, a number outside 0 to 255 never.
bool IsObdPidSupported(std::span<const uint8_t, SupportedPidMapSize> map, int pid);

// The value byte of error index (0 to 47), with 0xFF (no value) read as 0;
// 0 for an index outside the error list or the bytes given.
uint8_t GetErrorValue(std::span<const uint8_t> values, int index);

} // namespace MorvDeviceDef
