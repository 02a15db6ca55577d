#pragma once
// Header bytes 1-3 of a protocol-2 packet: message, first and second device.
#include "link/MorvPacketTypes.h"

struct MorvPacketMsg2_t_ {
    TDevContext2 Msg = 255;
    TDevType2 First = 0;
    TDevType2 Second = 0;

    void Initialize()
    {
        Msg = 255;
        First = Second = 0;
    }
    void Initialize(TDevType2 first, TDevType2 second, TDevContext2 msg)
    {
        Msg = msg;
        First = first;
        Second = second;
    }
    void Initialize(const MorvPacketMsg2_t_& other) { *this = other; }
};
static_assert(sizeof(MorvPacketMsg2_t_) == 3);
