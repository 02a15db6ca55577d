/*
 * Draws packet keys from one Mersenne Twister per thread, so threads need no lock and Seed affects
 * only its caller's thread.
 */
#include "link/PacketKey.h"

#include <random>

namespace PacketKey {

namespace {
std::mt19937& Generator()
{
    thread_local std::mt19937 generator{ std::random_device{}() };
    return generator;
}
} // namespace

uint8_t Draw(uint8_t min, uint8_t max)
{
    // Needs min <= max; the distribution runs on int because the standard allows it no 8-bit type.
    return static_cast<uint8_t>(std::uniform_int_distribution<int>(min, max)(Generator()));
}

void Seed(std::uint32_t Value)
{
    Generator().seed(Value);
}

} // namespace PacketKey
