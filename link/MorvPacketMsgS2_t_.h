#pragma once
// The identity of an awaited protocol-2 answer: message and sending device,
// compared as one 16-bit value with header bytes 1-2 (message low).
#include "link/MorvPacketTypes.h"

struct MorvPacketMsgS2_t_ {
    TDevContext2 Msg = 255;
    TDevType2 Dev = 255;

    static constexpr uint16_t Make(TDevType2 device, TDevContext2 msg)
    {
        return static_cast<uint16_t>(msg | (device << 8));
    }

    void Initialize(TDevType2 device, TDevContext2 msg)
    {
        Msg = msg;
        Dev = device;
    }
    uint16_t Value() const { return Make(Dev, Msg); }
};
static_assert(sizeof(MorvPacketMsgS2_t_) == 2);
