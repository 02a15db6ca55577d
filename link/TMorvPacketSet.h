#pragma once
// The awaited-reply descriptor and the link's small set of replies it still
// waits for: fill a descriptor from a request, find, add and remove replies.
#include "link/MorvPacketTypes.h"
#include "link/TMorvPacketsMsg.h"

namespace TMorvPacketSet {

// Fill the descriptor with what the packet awaits (its slots go in as the
// previous value when it already holds this protocol). n is the number of
// packet bytes present.
void PacketsMsgFromHeader1(TMorvPacketsMsg& msg, const uint8_t* packet, unsigned n, TProgMode1 mode);
void PacketsMsgFromHeader2(TMorvPacketsMsg& msg, const uint8_t* packet, unsigned n, TProgMode2 mode);

// The two slots when the descriptor holds this protocol, else two empty ones.
TMorvReplySlots PacketsMsgGetReply1(const TMorvPacketsMsg& msg);
TMorvReplySlots PacketsMsgGetReply2(const TMorvPacketsMsg& msg);

// The slot holding the packet's identity, -1 when none or another protocol.
int PacketsMsgFindReply1(const TMorvPacketsMsg& msg, const uint8_t* packet);
int PacketsMsgFindReply2(const TMorvPacketsMsg& msg, const uint8_t* packet);

// The identity of a packet of the given protocol; 0xFFFF for a null packet
// or an unknown protocol.
uint16_t PacketIdentity(const uint8_t* packet, uint8_t protocol);

int PacketSetFind(const TMorvReplySlots& slots, uint16_t identity);
bool PacketSetAdd(TMorvReplySlots& slots, uint16_t identity);
bool PacketSetAddPacket(TMorvReplySlots& slots, const uint8_t* packet, uint8_t protocol);
int PacketSetRemove(TMorvReplySlots& slots, uint16_t identity);
int PacketSetRemovePacket(TMorvReplySlots& slots, const uint8_t* packet, uint8_t protocol);

bool PacketSetExpect(TMorvPacketsMsg& set, const uint8_t* packet, uint8_t protocol);
int PacketSetReceived(TMorvPacketsMsg& set, const uint8_t* packet, uint8_t protocol);

} // namespace TMorvPacketSet
