#pragma once
// The program's own table of the controller's settings, used before and
// without a controller: for each row of addresses the factory value, limits,
// scale and offset of the shown value, unit index and display format.
#include <cstdint>
#include <span>

namespace SettingsTable {

struct TRow {
    int First;
    int Last;
    std::int32_t Default;
    std::int32_t Minimum;
    std::int32_t Maximum;
    double Scale;
    double Offset;
    std::int32_t UnitIndex;
    const char* Format;
    std::uint8_t Flags;
};

// Unit indexes of the language module's unit texts.
enum TUnit : std::int32_t {
    uNone = 0,
    uRpm = 1,
    uBar = 2,
    uPercent = 3,
    uCelsius = 4,
    uVolt = 5,
    uMs = 6,
    uMm = 7,
    uSeconds = 8,
    uRevolutions = 11
};

// Address 9 holds the gas injector type as a 16-bit value at addresses 9-10,
// stored with 256 added.
inline constexpr int InjectorTypeAddress = 9;
inline constexpr int InjectorTypeBias = 256;

// The controller's limits image (memory area 6) gives each address four
// bytes: factory value, flags, minimum and maximum.
inline constexpr unsigned LimitsEntry = 4;
inline constexpr unsigned LimitDefault = 0, LimitFlags = 1, LimitMinimum = 2, LimitMaximum = 3;

std::span<const TRow> Rows();

} // namespace SettingsTable
