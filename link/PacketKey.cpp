#include "link/PacketKey.h"

#include <random>

namespace PacketKey {

uint8_t Draw(uint8_t min, uint8_t max)
{
    thread_local std::mt19937 generator{ std::random_device{}() };
    return static_cast<uint8_t>(std::uniform_int_distribution<int>(min, max)(generator));
}

} // namespace PacketKey
