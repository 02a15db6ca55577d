#pragma once
// The two device bytes of a protocol-2 packet: sender, then addressee.
#include "link/MorvPacketTypes.h"

struct MorvPacketDev2_t_ {
    TDevType2 First = 0;
    TDevType2 Second = 0;

    void Initialize() { First = Second = 0; }
    void Initialize(TDevType2 first, TDevType2 second)
    {
        First = first;
        Second = second;
    }
};
static_assert(sizeof(MorvPacketDev2_t_) == 2);
