#pragma once
// One switch-panel kind as the main window's panel picture reads it: the
// kind, six numbers and two 16-bit words (the first word of the RGB panel's
// record is the panel link's current block index).
#include <cstdint>

struct TSwitchPanelRecord {
    std::int32_t Kind = 0;
    std::int32_t Numbers[6] = {};
    std::uint16_t Words[2] = { 0xFFFF, 0xFFFF };
};
static_assert(sizeof(TSwitchPanelRecord) == 32);
