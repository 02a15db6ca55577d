#pragma once
// One OBD freeze frame as the controller keeps it: 64 raw bytes, decoded by
// the freeze-frame view. A slot of 64 bytes 255 holds no frame.
#include <array>
#include <cstdint>

struct ECUFreezeFrame1_t_ {
    static constexpr unsigned Size = 64;
    std::array<std::uint8_t, Size> Bytes{};
};
static_assert(sizeof(ECUFreezeFrame1_t_) == 64);
