#pragma once
// What a packet awaits in answer: its protocol (a TMorvPacketType, or 255 when
// nothing is awaited) and up to two message identities of that protocol.
#include "link/TMorvReplySlots.h"

struct TMorvPacketsMsg {
    static constexpr uint8_t NoProtocol = 255;

    uint8_t Type = NoProtocol;
    TMorvReplySlots Reply;

    void Clear()
    {
        Type = NoProtocol;
        Reply.Clear();
    }
    bool operator==(const TMorvPacketsMsg& other) const { return Type == other.Type && Reply == other.Reply; }
};
