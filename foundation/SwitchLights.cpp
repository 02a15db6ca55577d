/*
 * Builds the switch panel's light state and light frame and converts each into the other. Both
 * status-word paths first go through ViewStatus, so the two encodings agree on what is lit and
 * which level shows, and then through the matching Make function. The direct conversions work on
 * the packed bytes instead, using the nibble tables of the header. No state is kept between calls.
 */
#include "foundation/SwitchLights.h"

#include <algorithm>

namespace MorvDeviceDef {

namespace {

// The lit-or-not state of the panel and the level it shows, shared by both
// encodings: lit unless p asks for the status bits 0x103; the level shows
// while lit, and with q only on a fuel state.
struct TStatusView {
    bool On;
    uint8_t Level;
    unsigned X;
    bool FuelInUse; // x is 1 or 2
    bool Mode5;     // neither, and both bits of 0x410 set
    bool Flag;
};

// With p set and status 0x0410, none of the bits 0x103 is there, so On is false and Level 0, yet
// Mode5 is still true. The Make functions therefore test on before the mode.
TStatusView ViewStatus(uint16_t status, uint8_t level, bool p, bool q)
{
    TStatusView v;
    v.X = status & 3;
    v.On = !p || (status & 0x103) != 0;
    v.Level = v.On && (!q || v.X != 0) ? level : 0;
    v.FuelInUse = v.X == 1 || v.X == 2;
    v.Mode5 = !v.FuelInUse && (status & 0x410) == 0x410;
    v.Flag = (status & 0x60) != 0;
    return v;
}

// The reserve LED goes out as soon as LED 2 lights: level 1 gives 01 00 00, level 3 gives 10 01 00
// and level 5 gives 10 11 01 in bytes 3 to 5. A level above 5 looks like 5.
void SetLevelLeds(SwitchLightState state, uint8_t level)
{
    state[3] = static_cast<uint8_t>((level >= 2) << 4 | (level == 1));
    state[4] = static_cast<uint8_t>((level >= 4) << 4 | (level >= 3));
    state[5] = static_cast<uint8_t>(level >= 5);
}

} // namespace

void MakeSwitchLightState(SwitchLightState state, uint8_t level, bool on, bool c, bool d, bool mode5, bool flag)
{
    // Clearing first also sets bytes 2 and 6, which nothing below writes.
    std::fill(state.begin(), state.end(), 0);
    state[1] = on ? 0x11 : 0;
    const int mode = !on ? 0 : mode5 ? 5 : c + 2 * d;
    // The flag is written even when the panel is off.
    state[0] = static_cast<uint8_t>(flag << 4 | mode);
    SetLevelLeds(state, level);
}

void SwitchLightStateFromStatus(SwitchLightState state, uint16_t status, uint8_t level, bool p, bool q)
{
    const TStatusView v = ViewStatus(status, level, p, q);
    // Fuel states 1 and 2 set both c and d and give mode 3; state 3 sets only c and gives mode 1,
    // unless mode5 overrides it with 5.
    MakeSwitchLightState(state, v.Level, v.On, v.X != 0, v.FuelInUse, v.Mode5, v.Flag);
}

void SwitchLightStateFromFrame(SwitchLightState state, std::span<const uint8_t, SwitchLightFrameSize> frame)
{
    const uint8_t lo = frame[1] & 3;
    const uint8_t hi = (frame[1] >> 2) & 3;
    // Code B wins over code A when both are set.
    const uint8_t code = hi ? hi : lo;
    std::fill(state.begin(), state.end(), 0);
    state[1] = code ? 0x11 : 0;
    // A plain code 1 in the low position is the lit button alone, so its mode is 0; 0x01 gives
    // mode 0, but 0x04 gives mode 1.
    const uint8_t mode = lo == 1 && hi == 0 ? 0 : code;
    state[0] = static_cast<uint8_t>((frame[1] >> 7) << 4 | mode);
    SetLevelLeds(state, frame[0]);
}

void MakeSwitchLightFrame(SwitchLightFrame frame, uint8_t level, bool on, bool high, bool y, bool z, bool flag,
    uint8_t sound)
{
    // z outranks y: with both set the code is 2, not 3.
    const int code = !on ? 0 : 2 * (y || z) + !z;
    frame[0] = level;
    frame[1] = static_cast<uint8_t>(code << (high ? 2 : 0) | flag << 7);
    frame[2] = sound & 0x0F;
}

void SwitchLightFrameFromStatus(SwitchLightFrame frame, uint16_t status, uint8_t level, uint8_t sound, bool p, bool q)
{
    const TStatusView v = ViewStatus(status, level, p, q);
    // Status 0x0410 with p false gives code 2 in the high position, so byte 1 is 0x08.
    const bool high = v.X == 3 || (status & 0x10) != 0;
    MakeSwitchLightFrame(frame, v.Level, v.On, high, v.FuelInUse, v.Mode5, v.Flag, sound);
}

void SwitchLightFrameFromState(SwitchLightFrame frame, std::span<const uint8_t, SwitchLightStateSize> state,
    uint8_t sound)
{
    const uint8_t leds[5] = { static_cast<uint8_t>(state[3] & 0x0F), static_cast<uint8_t>(state[3] >> 4),
        static_cast<uint8_t>(state[4] & 0x0F), static_cast<uint8_t>(state[4] >> 4),
        static_cast<uint8_t>(state[5] & 0x0F) };
    // The highest lit LED sets the level, whatever the ones below it show.
    uint8_t level = 5;
    while (level > 0 && leds[level - 1] == 0)
        --level;
    const uint8_t mode = state[0] & 0x0F;
    // At most one of the two codes is nonzero: mode 0 sends the button LED to code A, any other
    // mode goes to code B.
    const uint8_t a = mode == 0 ? LedNibbleCode[DominantLedNibble(state[1])] : 0;
    const uint8_t b = state[1] != 0 ? LedNibbleCode[mode] : 0;
    frame[0] = level;
    frame[1] = static_cast<uint8_t>(a | b << 2 | ((state[0] >> 4) != 0) << 7);
    frame[2] = sound & 0x0F;
}

uint8_t DominantLedNibble(uint8_t byte)
{
    const uint8_t high = byte >> 4;
    const uint8_t low = byte & 0x0F;
    // For 0x42 the ranks are 2 and 3, so the result is the low nibble 2.
    return LedNibbleRank[high] > LedNibbleRank[low] ? high : low;
}

} // namespace MorvDeviceDef
