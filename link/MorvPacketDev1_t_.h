#pragma once
// The device byte of a protocol-1 packet: bits 5-7 device type, bit 4 second
// flag, bits 1-3 context, bit 0 flag (which controller is addressed).
#include "link/MorvPacketTypes.h"

struct MorvPacketDev1_t_ {
    uint8_t Value = 0;

    static constexpr uint8_t Make(TDevType1 type, TBool8 flag, TBool8 flag2, TDevContext1 context)
    {
        return static_cast<uint8_t>(((type & 7) << 5) | ((flag2 ? 1 : 0) << 4) | ((context & 7) << 1) | (flag ? 1 : 0));
    }

    void Initialize() { Value = 0; }
    void Initialize(TDevType1 type, TBool8 flag, TDevContext1 context) { Value = Make(type, flag, 0, context); }
    void Initialize(TDevType1 type, TBool8 flag, TBool8 flag2, TDevContext1 context)
    {
        Value = Make(type, flag, flag2, context);
    }
    void Set(const MorvPacketDev1_t_& other) { Value = other.Value; }

    TDevType1 Type() const { return Value >> 5; }
    TDevContext1 Context() const { return (Value >> 1) & 7; }
    bool Flag() const { return Value & 1; }
    bool Flag2() const { return Value & 0x10; }
};
static_assert(sizeof(MorvPacketDev1_t_) == 1);
