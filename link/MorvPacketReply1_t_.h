/*
 * Packs awaited protocol-1 identities into the inherited slots as 16-bit values, slot 0 being the
 * reply expected first. The overloads differ only in argument count, and their types are all
 * aliases of uint8_t, so the compiler cannot notice swapped arguments.
 */
#pragma once
// The replies a protocol-1 packet awaits, in the order they are expected.
#include "link/MorvPacketMsg1_t_.h"
#include "link/TMorvReplySlots.h"

struct MorvPacketReply1_t_ : TMorvReplySlots {
    void Initialize() { Clear(); }
    void Initialize(TDevType1 type, TBool8 flag, TDevContext1 context, uint8_t msg)
    {
        Initialize(type, flag, 0, context, msg);
    }
    void Initialize(TDevType1 type, TBool8 flag, TBool8 flag2, TDevContext1 context, uint8_t msg)
    {
        Clear();
        // The message is the high byte: device byte 0x05 with message 0x12 is stored as 0x1205.
        Slot[0] = MorvPacketMsg1_t_::Make(type, flag, flag2, context, msg);
    }
    void Initialize(TDevType1 type0, TBool8 flag0, TDevContext1 context0, uint8_t msg0, TDevType1 type1, TBool8 flag1,
        TDevContext1 context1, uint8_t msg1)
    {
        Slot[0] = MorvPacketMsg1_t_::Make(type0, flag0, 0, context0, msg0);
        Slot[1] = MorvPacketMsg1_t_::Make(type1, flag1, 0, context1, msg1);
    }
};
