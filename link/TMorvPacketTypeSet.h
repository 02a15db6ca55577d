/*
 * Holds a choice of protocols in one byte that can be built, compared and tested at compile time.
 */
#pragma once
// A set of controller packet protocols, one bit per TMorvPacketType.
#include "link/TMorvPacketType.h"

#include <cstdint>
#include <initializer_list>

class TMorvPacketTypeSet {
public:
    constexpr TMorvPacketTypeSet() = default;
    constexpr TMorvPacketTypeSet(std::initializer_list<TMorvPacketType> Types)
    {
        for (TMorvPacketType type : Types)
            bits_ |= Bit(type);
    }

    static constexpr TMorvPacketTypeSet Both() { return { mptProtocol1, mptProtocol2 }; }

    constexpr bool Contains(TMorvPacketType Type) const { return (bits_ & Bit(Type)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr bool operator==(const TMorvPacketTypeSet&) const = default;

private:
    // Protocol1 gives 1 and Protocol2 gives 2, so Both() holds 3. The mask keeps the shift within
    // the byte, so values 8 apart would share a bit.
    static constexpr std::uint8_t Bit(TMorvPacketType Type) { return static_cast<std::uint8_t>(1u << (Type & 7)); }

    std::uint8_t bits_ = 0;
};
