#pragma once
// The answers a protocol-2 packet awaits, in the order they are expected.
#include "link/MorvPacketMsgS2_t_.h"
#include "link/TMorvReplySlots.h"

struct MorvPacketReply2_t_ : TMorvReplySlots {
    void Initialize() { Clear(); }
    void Initialize(TDevType2 device, TDevContext2 msg)
    {
        Clear();
        Slot[0] = MorvPacketMsgS2_t_::Make(device, msg);
    }
    void Initialize(TDevType2 device0, TDevContext2 msg0, TDevType2 device1, TDevContext2 msg1)
    {
        Slot[0] = MorvPacketMsgS2_t_::Make(device0, msg0);
        Slot[1] = MorvPacketMsgS2_t_::Make(device1, msg1);
    }
};
