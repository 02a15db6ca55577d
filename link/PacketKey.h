#pragma once
// The random keys of outgoing packets: uniform over [min, max], drawn from a
// generator seeded once per thread from the system's entropy source, or from
// a seed given for this thread (so a run can be repeated key for key).
#include <cstdint>

namespace PacketKey {

uint8_t Draw(uint8_t min, uint8_t max);
void Seed(std::uint32_t Value);

} // namespace PacketKey
