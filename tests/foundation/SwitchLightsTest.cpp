/*
 * Checks how the same lights are converted between a 7-byte state, with a nibble per LED, and a
 * 3-byte frame of level, code and sound. Tables cover the two ways in, from plain inputs and from
 * a status word, then the step between state and frame in both directions, and a round trip joins
 * those two steps. Where an output array is compared with a table it is first filled with 0xEE, so
 * a byte left unwritten shows as a mismatch.
 */
#include "foundation/SwitchLights.h"

#include <gtest/gtest.h>

using namespace MorvDeviceDef;
using State = std::array<uint8_t, 7>;
using Frame = std::array<uint8_t, 3>;

TEST(SwitchLights, StateFromInputs)
{
    // Level 1 lights the low nibble of byte 3 and level 2 the high nibble instead; 3 and 4 add the
    // nibbles of byte 4, 5 adds byte 5, and 9 looks like 5. Byte 0 holds the mode low and the flag
    // high: c, d and flag give 0x13.
    struct Case {
        uint8_t level;
        bool on, c, d, mode5, flag;
        State state;
    };
    // clang-format off
    const Case cases[] = {
        {1, true, false, false, false, false, {0x00, 0x11, 0, 0x01, 0x00, 0x00, 0}}, // reserve LED only
        {3, true, false, false, false, false, {0x00, 0x11, 0, 0x10, 0x01, 0x00, 0}},
        {5, true, true, true, false, true, {0x13, 0x11, 0, 0x10, 0x11, 0x01, 0}},
        {4, true, true, false, true, false, {0x05, 0x11, 0, 0x10, 0x11, 0x00, 0}},
        {0, true, false, true, false, false, {0x02, 0x11, 0, 0x00, 0x00, 0x00, 0}},
        {2, false, true, true, true, true, {0x10, 0x00, 0, 0x10, 0x00, 0x00, 0}}, // off: mode 0, levels stay
        {9, true, false, false, false, false, {0x00, 0x11, 0, 0x10, 0x11, 0x01, 0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        State state;
        state.fill(0xEE);
        MakeSwitchLightState(state, c.level, c.on, c.c, c.d, c.mode5, c.flag);
        EXPECT_EQ(state, c.state) << int(c.level) << c.on << c.c << c.d << c.mode5 << c.flag;
    }
}

TEST(SwitchLights, BothEncodingsFromStatus)
{
    // One status goes through both functions, so a row shows how the encodings pair up. Mode 3 is
    // code 0x03 for status 0x0001 but 0x0C, the same 3 in bits 3-2, for 0x0412. The flag is 0x10
    // in the state and 0x80 in the frame.
    struct Case {
        uint16_t status;
        uint8_t level;
        bool p, q;
        State state;
        Frame frame; // with sound 0x12
    };
    // clang-format off
    const Case cases[] = {
        {0x0001, 4, false, false, {0x03, 0x11, 0, 0x10, 0x11, 0x00, 0}, {4, 0x03, 2}},
        {0x0003, 2, false, false, {0x01, 0x11, 0, 0x10, 0x00, 0x00, 0}, {2, 0x04, 2}},  // x = 3: code in bits 3-2
        {0x0010, 1, false, false, {0x00, 0x11, 0, 0x01, 0x00, 0x00, 0}, {1, 0x04, 2}},  // 0x10: bits 3-2 too
        {0x0412, 3, false, false, {0x03, 0x11, 0, 0x10, 0x01, 0x00, 0}, {3, 0x0C, 2}},  // fuel in use, high
        {0x0410, 1, false, false, {0x05, 0x11, 0, 0x01, 0x00, 0x00, 0}, {1, 0x08, 2}},  // mode 5 / code 2
        {0x0413, 1, false, false, {0x05, 0x11, 0, 0x01, 0x00, 0x00, 0}, {1, 0x08, 2}},
        {0x0000, 5, true, false, {0x00, 0x00, 0, 0x00, 0x00, 0x00, 0}, {0, 0x00, 2}},   // p: off
        {0x0100, 2, true, false, {0x00, 0x11, 0, 0x10, 0x00, 0x00, 0}, {2, 0x01, 2}},   // p, but lit by 0x100
        {0x0000, 2, false, true, {0x00, 0x11, 0, 0x00, 0x00, 0x00, 0}, {0, 0x01, 2}},   // q: no level at x = 0
        {0x0002, 2, false, true, {0x03, 0x11, 0, 0x10, 0x00, 0x00, 0}, {2, 0x03, 2}},
        {0x0020, 0, false, false, {0x10, 0x11, 0, 0x00, 0x00, 0x00, 0}, {0, 0x81, 2}}, // flag
        {0x0040, 0, true, false, {0x10, 0x00, 0, 0x00, 0x00, 0x00, 0}, {0, 0x80, 2}},
    };
    // clang-format on
    for (const Case& c : cases) {
        State state;
        Frame frame;
        state.fill(0xEE);
        frame.fill(0xEE);
        SwitchLightStateFromStatus(state, c.status, c.level, c.p, c.q);
        SwitchLightFrameFromStatus(frame, c.status, c.level, 0x12, c.p, c.q);
        EXPECT_EQ(state, c.state) << std::hex << c.status << " " << c.p << c.q;
        EXPECT_EQ(frame, c.frame) << std::hex << c.status << " " << c.p << c.q;
    }
}

// 0x86 is the flag 0x80, 1 in bits 3-2 and 2 in bits 1-0, so byte 0 becomes 0x11. The sound, 9 in
// that row, has no place in a state.
TEST(SwitchLights, FrameToState)
{
    // clang-format off
    const std::pair<Frame, State> cases[] = {
        {{3, 0x01, 0}, {0x00, 0x11, 0, 0x10, 0x01, 0x00, 0}}, // code 1 alone: mode nibble 0
        {{2, 0x0C, 0}, {0x03, 0x11, 0, 0x10, 0x00, 0x00, 0}},
        {{5, 0x86, 9}, {0x11, 0x11, 0, 0x10, 0x11, 0x01, 0}}, // the high code wins
        {{1, 0x02, 0}, {0x02, 0x11, 0, 0x01, 0x00, 0x00, 0}},
        {{0, 0x00, 0}, {0x00, 0x00, 0, 0x00, 0x00, 0x00, 0}},
    };
    // clang-format on
    for (const auto& [frame, expected] : cases) {
        State state;
        state.fill(0xEE);
        SwitchLightStateFromFrame(state, frame);
        EXPECT_EQ(state, expected) << std::hex << int(frame[1]);
    }
}

// The mode returns in bits 3-2, so mode 3 gives 0x0C; with mode 0 the button byte supplies bits
// 1-0. The sound is passed in because a state cannot hold it, and 0x25 is cut to its low nibble.
TEST(SwitchLights, StateToFrame)
{
    // clang-format off
    const std::pair<State, Frame> cases[] = {
        {{0x00, 0x11, 0, 0x01, 0x00, 0x00, 0}, {1, 0x01, 0x05}},
        {{0x13, 0x11, 0, 0x10, 0x11, 0x01, 0}, {5, 0x8C, 0x05}},
        {{0x00, 0x37, 0, 0x00, 0x00, 0x00, 0}, {0, 0x03, 0x05}}, // the stronger button nibble
        {{0x05, 0x11, 0, 0x00, 0x00, 0x00, 0}, {0, 0x08, 0x05}},
        {{0x0F, 0x11, 0, 0x00, 0x00, 0x00, 0}, {0, 0x0C, 0x05}},
        {{0x02, 0x00, 0, 0x00, 0x00, 0x00, 0}, {0, 0x00, 0x05}}, // mode without button LED
        {{0x00, 0x00, 0, 0x00, 0x01, 0x00, 0}, {3, 0x00, 0x05}}, // highest lit LED gives the level
        {{0x00, 0x00, 0, 0x20, 0x00, 0x00, 0}, {2, 0x00, 0x05}},
    };
    // clang-format on
    for (const auto& [state, expected] : cases) {
        Frame frame;
        frame.fill(0xEE);
        SwitchLightFrameFromState(frame, state, 0x25);
        EXPECT_EQ(frame, expected) << std::hex << int(state[0]) << " " << int(state[1]);
    }
}

TEST(SwitchLights, FramesOfOneCodeSurviveTheStateEncoding)
{
    // Codes 0x02 and 0x03 are left out because a state has one mode nibble for both bit pairs:
    // mode 3 is written as 0x0C, so 0x03 could not be told from it.
    for (uint8_t code : { 0x00, 0x01, 0x04, 0x08, 0x0C })
        for (uint8_t level = 0; level <= 5; ++level)
            for (uint8_t flag : { 0x00, 0x80 })
                for (uint8_t sound = 0; sound < 16; ++sound) {
                    const Frame frame{ level, static_cast<uint8_t>(code | flag), sound };
                    State state;
                    Frame back;
                    SwitchLightStateFromFrame(state, frame);
                    SwitchLightFrameFromState(back, state, sound);
                    ASSERT_EQ(back, frame) << int(code) << " " << int(level) << " " << int(flag);
                }
}

TEST(SwitchLights, DominantNibble)
{
    // Dominant does not mean larger: 3 wins over 7 from either half of the byte, yet 2 wins over 1
    // and 0xF over 8.
    const std::pair<uint8_t, uint8_t> cases[] = { { 0x37, 3 }, { 0x73, 3 }, { 0x21, 2 }, { 0x12, 2 }, { 0x11, 1 },
        { 0x00, 0 }, { 0xF8, 0xF }, { 0x4E, 0xE }, { 0x30, 3 } };
    for (const auto& [byte, nibble] : cases)
        EXPECT_EQ(DominantLedNibble(byte), nibble) << std::hex << int(byte);
}
