#pragma once
// Two awaited message identities, the one expected first in slot 0. An
// identity is the 16-bit little-endian value of the two header bytes that name
// a packet; 0xFFFF marks an empty slot.
#include <cstdint>

struct TMorvReplySlots {
    static constexpr uint16_t EmptySlot = 0xFFFF;

    uint16_t Slot[2] = { EmptySlot, EmptySlot };

    void Clear() { Slot[0] = Slot[1] = EmptySlot; }
    bool IsEmpty() const { return Slot[0] == EmptySlot && Slot[1] == EmptySlot; }
    // 0 when slot 0 is empty, 1 when only slot 1 is, else 2.
    int Count() const { return Slot[0] == EmptySlot ? 0 : Slot[1] == EmptySlot ? 1 : 2; }
    void Set(const TMorvReplySlots& other) { *this = other; }
    bool operator==(const TMorvReplySlots& other) const { return Slot[0] == other.Slot[0] && Slot[1] == other.Slot[1]; }
};
