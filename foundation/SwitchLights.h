#pragma once
// The switch panel's lights in the two encodings of its two generations: the
// 7-byte light state of 4-bit LED codes and the 3-byte light frame of 2-bit
// codes, built from their inputs or from the controller's status-flag word,
// and each converted into the other. The functions write only the buffer
// they are given.
//
// Light state: byte 0 flag (bits 7-4) and button mode (bits 3-0); byte 1 the
// button LED in both nibbles; byte 3 level LEDs 2 and 1 (reserve), byte 4
// LEDs 4 and 3, byte 5 LED 5 in the low nibble; bytes 2 and 6 zero.
// Light frame: byte 0 the gas level 0 to 5; byte 1 code A (bits 1-0), code B
// (bits 3-2), flag (bit 7); byte 2 the sound number (bits 3-0).
//
// In the status word, x is the two low bits (the fuel state).

#include <array>
#include <cstdint>
#include <span>

namespace MorvDeviceDef {

constexpr int SwitchLightStateSize = 7;
constexpr int SwitchLightFrameSize = 3;

using SwitchLightState = std::span<uint8_t, SwitchLightStateSize>;
using SwitchLightFrame = std::span<uint8_t, SwitchLightFrameSize>;

// The strength of an LED nibble when two are merged into one.
inline constexpr std::array<uint8_t, 16> LedNibbleRank = { 0, 1, 3, 15, 2, 4, 5, 14, 6, 7, 8, 9, 10, 11, 12, 13 };
// The 2-bit frame code of an LED nibble.
inline constexpr std::array<uint8_t, 16> LedNibbleCode = { 0, 1, 2, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3 };

// Mode code 0 when off, else 5 with mode5, else c + 2d; level 1 lights only
// the reserve LED, levels 2 to 5 LEDs 2 up to the level.
void MakeSwitchLightState(SwitchLightState state, uint8_t level, bool on, bool c, bool d, bool mode5, bool flag);
void SwitchLightStateFromStatus(SwitchLightState state, uint16_t status, uint8_t level, bool p, bool q);
void SwitchLightStateFromFrame(SwitchLightState state, std::span<const uint8_t, SwitchLightFrameSize> frame);

// Code 0 when off, else 1 plain, 3 with y, 2 with z; in bits 3-2 when high.
void MakeSwitchLightFrame(SwitchLightFrame frame, uint8_t level, bool on, bool high, bool y, bool z, bool flag,
    uint8_t sound);
void SwitchLightFrameFromStatus(SwitchLightFrame frame, uint16_t status, uint8_t level, uint8_t sound, bool p, bool q);
void SwitchLightFrameFromState(SwitchLightFrame frame, std::span<const uint8_t, SwitchLightStateSize> state,
    uint8_t sound);

// The nibble of higher rank; on equal rank the low one.
uint8_t DominantLedNibble(uint8_t byte);

} // namespace MorvDeviceDef
