#pragma once
// The two controller packet protocols; the values index the link's scanners.
#include <cstdint>

enum TMorvPacketType : uint8_t {
    mptProtocol1 = 0,
    mptProtocol2 = 1,
};
