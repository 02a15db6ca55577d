#pragma once
// The random keys of outgoing packets: uniform over [min, max], drawn from a
// generator seeded once per thread from the system's entropy source.
#include <cstdint>

namespace PacketKey {

uint8_t Draw(uint8_t min, uint8_t max);

} // namespace PacketKey
