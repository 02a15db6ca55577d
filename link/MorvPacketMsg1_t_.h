#pragma once
// A protocol-1 message identity: the device byte and the message byte. Two
// identities are equal when both bytes are; as one 16-bit value the device
// byte is the low byte, as in header bytes 4-5.
#include "link/MorvPacketDev1_t_.h"

struct MorvPacketMsg1_t_ {
    MorvPacketDev1_t_ Dev;
    uint8_t Msg = 0;

    static constexpr uint16_t Make(TDevType1 type, TBool8 flag, TBool8 flag2, TDevContext1 context, uint8_t msg)
    {
        return static_cast<uint16_t>(MorvPacketDev1_t_::Make(type, flag, flag2, context) | (msg << 8));
    }

    void Initialize(TDevType1 type, TBool8 flag, TDevContext1 context, uint8_t msg)
    {
        Initialize(type, flag, 0, context, msg);
    }
    void Initialize(TDevType1 type, TBool8 flag, TBool8 flag2, TDevContext1 context, uint8_t msg)
    {
        Dev.Initialize(type, flag, flag2, context);
        Msg = msg;
    }

    uint16_t Value() const { return static_cast<uint16_t>(Dev.Value | (Msg << 8)); }
    bool operator==(const MorvPacketMsg1_t_& other) const { return Value() == other.Value(); }
};
static_assert(sizeof(MorvPacketMsg1_t_) == 2);
