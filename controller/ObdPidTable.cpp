/*
 * Supplies a constant list of decoding rows for the replies to OBD-II service 01. A row covers the
 * PIDs First to Last; where a reply is one number, the shown value is Offset plus Scale times the
 * raw value, the reply's bytes taken high byte first. Rows for bit patterns or for several values
 * packed in one reply keep a scale of 1 in most cases and describe their layout in the mask
 * instead. The rows must stay ascending and without gaps, since Ranges() hands them out exactly as
 * they stand here.
 */
#include "controller/ObdPidTable.h"

namespace ObdPidTable {

namespace {

// Maps a full byte to 100 %: raw 51 gives 20, raw 255 gives 100. The 100.0 matters, as the integer
// division 100 / 255 would give 0.
constexpr double Percent255 = 100.0 / 255;
// Goes with an offset of -100, which puts zero at mid-scale: raw 0 gives -100, 128 gives 0 and 255
// gives 99.21875.
constexpr double Trim = 0.78125; // 100 / 128

// Unit keys of the language module's unit texts.
enum : std::int32_t {
    // These values are keys into texts kept elsewhere, so the gaps between them must stay and a
    // key cannot be renumbered here alone. Rows with several values in one reply use uNone and
    // carry their units inside the mask, as PID 0x14 does with volts and percent.
    uNone = 0,
    uRpm = 1,
    uPercent = 3,
    // One-byte temperatures have an offset of -40, so raw 130 reads 90; PIDs 0x3C to 0x3F count
    // tenths in two bytes, so raw 4400 reads 400.
    uCelsius = 4,
    uVolt = 5,
    uSecond = 8,
    uKmh = 9,
    // Pressures arrive in different steps and the scale brings them to kPa: raw 100 is 300 for PID
    // 0x0A (scale 3) but 1000 for PID 0x23 (scale 10).
    uKpa = 13,
    uDegree = 14,
    uGramsPerSecond = 15,
    uKm = 17,
    uMinute = 22,
    uLitresPerHour = 23,
    uNewtonMetre = 25
};

// clang-format off
constexpr TObdPidRange Table[] = {
    { 0x00, 0x00, 4, 0, 1, uNone, "0x00000000" },
    { 0x01, 0x01, 4, 0, 1, uNone, "0x00000000 CHECK OFF" },
    { 0x02, 0x02, 2, 0, 1, uNone, "0x0000" },
    { 0x03, 0x03, 2, 0, 1, uNone, "OFF; OFF" },
    { 0x04, 0x04, 1, 0, Percent255, uPercent, "##0.0" },
    { 0x05, 0x05, 1, -40, 1, uCelsius, "##0" },
    { 0x06, 0x09, 1, -100, Trim, uPercent, "###0.0" },
    { 0x0A, 0x0A, 1, 0, 3, uKpa, "##0" },
    { 0x0B, 0x0B, 1, 0, 1, uKpa, "##0" },
    { 0x0C, 0x0C, 2, 0, 0.25, uRpm, "##,##0" },
    { 0x0D, 0x0D, 1, 0, 1, uKmh, "##0" },
    { 0x0E, 0x0E, 1, -64, 0.5, uDegree, "##0.0" },
    { 0x0F, 0x0F, 1, -40, 1, uCelsius, "##0" },
    { 0x10, 0x10, 2, 0, 0.01, uGramsPerSecond, "##0.00" },
    { 0x11, 0x11, 1, 0, Percent255, uPercent, "##0.0" },
    { 0x12, 0x13, 1, 0, 1, uNone, "0x00" },
    { 0x14, 0x1B, 2, 0, 1, uNone, "0.000V; -100.0 %" },
    { 0x1C, 0x1C, 1, 0, 1, uNone, "####################" },
    { 0x1D, 0x1E, 1, 0, 1, uNone, "0x00" },
    { 0x1F, 0x1F, 2, 0, 1, uSecond, "##,##0" },
    { 0x20, 0x20, 4, 0, 1, uNone, "0x00000000" },
    { 0x21, 0x21, 2, 0, 1, uKm, "##,##0" },
    { 0x22, 0x22, 2, 0, 0.079, uKpa, "#,##0.00" },
    { 0x23, 0x23, 2, 0, 10, uKpa, "###,##0" },
    { 0x24, 0x2B, 4, 0, 1, uNone, "100.000 %; 0,000.0 mV" },
    { 0x2C, 0x2C, 1, 0, Percent255, uPercent, "##0.0" },
    { 0x2D, 0x2D, 1, -100, Trim, uPercent, "###0.0" },
    { 0x2E, 0x2F, 1, 0, Percent255, uPercent, "##0.0" },
    { 0x30, 0x30, 1, 0, 1, uNone, "##0" },
    { 0x31, 0x31, 2, 0, 1, uKm, "##,##0" },
    { 0x32, 0x32, 2, 0, 0.00025, uKpa, "#0.00000" },
    { 0x33, 0x33, 1, 0, 1, uKpa, "##0" },
    { 0x34, 0x3B, 4, 0, 1, uNone, "100.000 %; -100.000 mA" },
    { 0x3C, 0x3F, 2, -40, 0.1, uCelsius, "#,##0.0" },
    { 0x40, 0x41, 4, 0, 1, uNone, "0x00000000" },
    { 0x42, 0x42, 2, 0, 0.001, uVolt, "#0.000" },
    { 0x43, 0x43, 2, 0, Percent255, uPercent, "##,##0.0" },
    { 0x44, 0x44, 2, 0, 2.0 / 65536, uPercent, "##0.000" },
    { 0x45, 0x45, 1, 0, Percent255, uPercent, "##0.0" },
    { 0x46, 0x46, 1, -40, 1, uCelsius, "##0" },
    { 0x47, 0x4C, 1, 0, Percent255, uPercent, "##0.0" },
    { 0x4D, 0x4E, 2, 0, 1, uMinute, "##,##0" },
    { 0x4F, 0x4F, 4, 0, 1, uNone, "000; 000 V; 000 mA; 0000 kPa" },
    { 0x50, 0x50, 4, 0, 1, uNone, "0000 g/s; 000; 000; 000" },
    { 0x51, 0x51, 1, 0, 1, uNone, "##0" },
    { 0x52, 0x52, 1, 0, Percent255, uPercent, "##0.0" },
    { 0x53, 0x53, 2, 0, 0.005, uKpa, "##0.000" },
    { 0x54, 0x54, 2, -32.767, 0.001, uKpa, "##0.000" },
    { 0x55, 0x58, 2, -100, Trim, uNone, "-100.0 %; -100.0 %" },
    { 0x59, 0x59, 2, 0, 10, uKpa, "###,##0" },
    { 0x5A, 0x5B, 1, 0, Percent255, uPercent, "##0.0" },
    { 0x5C, 0x5C, 1, -40, 1, uCelsius, "##0" },
    { 0x5D, 0x5D, 2, -210, 0.0078125, uDegree, "###0.000" },
    { 0x5E, 0x5E, 2, 0, 0.05, uLitresPerHour, "###0.00" },
    { 0x5F, 0x5F, 1, 0, 1, uNone, "0x00" },
    { 0x60, 0x60, 4, 0, 1, uNone, "0x00000000" },
    { 0x61, 0x62, 1, -125, 1, uPercent, "###0" },
    { 0x63, 0x63, 2, 0, 1, uNewtonMetre, "##,##0" },
    { 0x64, 0x64, 5, -125, 1, uNone, "-100 %; -100 %; -100 %; -100 %" },
    { 0x65, 0x65, 2, 0, 1, uNone, "0x0000" },
    { 0x66, 0x66, 5, 0, 1, uNone, "0x0000000000" },
    { 0x67, 0x67, 3, 0, 1, uNone, nullptr },
    { 0x68, 0x69, 7, 0, 1, uNone, nullptr },
    { 0x6A, 0x6C, 5, 0, 1, uNone, nullptr },
    { 0x6D, 0x6D, 6, 0, 1, uNone, nullptr },
    { 0x6E, 0x6E, 5, 0, 1, uNone, nullptr },
    { 0x6F, 0x6F, 3, 0, 1, uNone, nullptr },
    { 0x70, 0x70, 9, 0, 1, uNone, nullptr },
    { 0x71, 0x74, 5, 0, 1, uNone, nullptr },
    { 0x75, 0x76, 7, 0, 1, uNone, nullptr },
    { 0x77, 0x77, 5, 0, 1, uNone, nullptr },
    { 0x78, 0x79, 9, 0, 1, uNone, nullptr },
    { 0x7A, 0x7B, 7, 0, 1, uNone, nullptr },
    { 0x7C, 0x7C, 9, 0, 1, uNone, "-000.0 °C (0x000000000000000000)" },
    { 0x7D, 0x7E, 1, 0, 1, uNone, nullptr },
    { 0x7F, 0x7F, 13, 0, 1, uNone, nullptr },
    { 0x80, 0x80, 4, 0, 1, uNone, nullptr },
    { 0x81, 0x82, 21, 0, 1, uNone, nullptr },
    { 0x83, 0x83, 5, 0, 1, uNone, nullptr },
    { 0x84, 0x84, 1, 0, 1, uNone, nullptr },
    { 0x85, 0x85, 10, 0, 1, uNone, nullptr },
    { 0x86, 0x87, 5, 0, 1, uNone, nullptr },
};
// clang-format on

} // namespace

// The span views the static table without copying it, so it stays valid for the whole run. A PID
// belongs to the row with First <= PID <= Last, for example 0x16 to the row 0x14 to 0x1B; above
// 0x87 there is no row.
std::span<const TObdPidRange> Ranges()
{
    // The span takes its length from the array, so a new row needs no count changed.
    return Table;
}

} // namespace ObdPidTable
