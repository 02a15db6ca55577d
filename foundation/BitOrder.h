/*
 * Reverses the byte or bit order of unsigned integers and rotates them, at compile time where the
 * arguments are constant. The wider reversals are built from narrower ones: each half is reversed,
 * then the halves change places. The bit reversals all come down to revbit8, the 64-bit byte
 * reversal to revbyte32. Nothing here keeps state.
 */
#pragma once
#include <bit>
#include <cstdint>

// Byte order, bit order and rotations. Rotation counts are taken modulo the
// width, so any count is valid.
namespace BitOrder {

// 0x11223344 becomes 0x44332211; applying it twice gives the value back.
constexpr std::uint32_t revbyte32(std::uint32_t Value)
{
    return (Value >> 24) | ((Value >> 8) & 0x0000FF00u) | ((Value << 8) & 0x00FF0000u) | (Value << 24);
}

constexpr std::uint64_t revbyte64(std::uint64_t Value)
{
    // The cast to 64 bits must come before the shift: shifting a 32-bit value by 32 is undefined.
    return (static_cast<std::uint64_t>(revbyte32(static_cast<std::uint32_t>(Value))) << 32)
        | revbyte32(static_cast<std::uint32_t>(Value >> 32));
}

constexpr std::uint8_t revbit8(std::uint8_t Value)
{
    // Swaps nibbles, then bit pairs, then single bits: 0x01 becomes 0x10, 0x40 and at last 0x80.
    unsigned v = Value;
    v = ((v & 0xF0u) >> 4) | ((v & 0x0Fu) << 4);
    v = ((v & 0xCCu) >> 2) | ((v & 0x33u) << 2);
    v = ((v & 0xAAu) >> 1) | ((v & 0x55u) << 1);
    return static_cast<std::uint8_t>(v);
}

constexpr std::uint16_t revbit16(std::uint16_t Value)
{
    // The reversed low byte becomes the high byte, so 0x0001 gives 0x8000.
    return static_cast<std::uint16_t>(
        (revbit8(static_cast<std::uint8_t>(Value)) << 8) | revbit8(static_cast<std::uint8_t>(Value >> 8)));
}

constexpr std::uint32_t revbit32(std::uint32_t Value)
{
    return (static_cast<std::uint32_t>(revbit16(static_cast<std::uint16_t>(Value))) << 16)
        | revbit16(static_cast<std::uint16_t>(Value >> 16));
}

constexpr std::uint64_t revbit64(std::uint64_t Value)
{
    return (static_cast<std::uint64_t>(revbit32(static_cast<std::uint32_t>(Value))) << 32)
        | revbit32(static_cast<std::uint32_t>(Value >> 32));
}

// std::rotl takes a signed count and reduces it modulo the width itself; the
// reduction here keeps a large unsigned count from turning negative.
constexpr std::uint8_t rotl8(std::uint8_t Value, unsigned Count)
{
    return std::rotl(Value, static_cast<int>(Count % 8));
}
constexpr std::uint16_t rotl16(std::uint16_t Value, unsigned Count)
{
    return std::rotl(Value, static_cast<int>(Count % 16));
}
constexpr std::uint32_t rotl32(std::uint32_t Value, unsigned Count)
{
    return std::rotl(Value, static_cast<int>(Count % 32));
}
constexpr std::uint64_t rotl64(std::uint64_t Value, unsigned Count)
{
    return std::rotl(Value, static_cast<int>(Count % 64));
}

constexpr std::uint8_t rotr8(std::uint8_t Value, unsigned Count)
{
    // A count of 9 acts as 1: 0x01 turns into 0x80.
    return std::rotr(Value, static_cast<int>(Count % 8));
}
constexpr std::uint16_t rotr16(std::uint16_t Value, unsigned Count)
{
    return std::rotr(Value, static_cast<int>(Count % 16));
}
constexpr std::uint32_t rotr32(std::uint32_t Value, unsigned Count)
{
    return std::rotr(Value, static_cast<int>(Count % 32));
}
constexpr std::uint64_t rotr64(std::uint64_t Value, unsigned Count)
{
    return std::rotr(Value, static_cast<int>(Count % 64));
}

} // namespace BitOrder
