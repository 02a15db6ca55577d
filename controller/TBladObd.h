#pragma once
// One vehicle trouble code read through OBD: its kind (47 stored, 48 pending,
// 49 permanent) and the 16-bit code as received.
#include <cstdint>

struct TBladObd {
    static constexpr std::int32_t Stored = 47;
    static constexpr std::int32_t Pending = 48;
    static constexpr std::int32_t Permanent = 49;

    std::int32_t Kind = 0;
    std::uint16_t Code = 0;

    bool operator==(const TBladObd&) const = default;
};
