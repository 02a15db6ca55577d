/*
 * Works out which replies a request awaits and crosses them off as they arrive. A request fills a
 * descriptor through FromHeader, or joins a running set through PacketSetExpect; received packets
 * go to PacketSetReceived, which removes them by identity. One Type governs both slots, so a set
 * holds replies of a single protocol at a time. Nothing is kept here between calls: all state
 * lives in the caller's descriptor or slots.
 */
#include "link/TMorvPacketSet.h"

#include "link/MorvPacketHeader1_t_.h"
#include "link/MorvPacketHeader2_t_.h"
#include "link/TMorvPacketType.h"

namespace TMorvPacketSet {

namespace {

template <class THeader, class TReply>
void FromHeader(TMorvPacketsMsg& msg, uint8_t protocol, const uint8_t* packet, unsigned n, uint8_t mode)
{
    TReply replies;
    if (msg.Type == protocol)
        replies.Set(msg.Reply);
    // The header is read only when all its DataOffset bytes are present. The verdict of
    // IsPacketExpected is ignored: what it leaves in replies is the result.
    if (packet && n >= THeader::DataOffset)
        reinterpret_cast<const THeader*>(packet)->IsPacketExpected(nullptr, &replies, n, mode);
    else
        replies.Clear();
    msg.Reply = replies;
    // Type follows the slots, so a descriptor that awaits nothing names no protocol either.
    msg.Type = replies.IsEmpty() ? TMorvPacketsMsg::NoProtocol : protocol;
}

TMorvReplySlots GetReply(const TMorvPacketsMsg& msg, uint8_t protocol)
{
    return msg.Type == protocol ? msg.Reply : TMorvReplySlots{};
}

int FindReply(const TMorvPacketsMsg& msg, const uint8_t* packet, uint8_t protocol)
{
    // An equal 16-bit value means nothing when the descriptor belongs to the other protocol, so
    // Type is compared first.
    if (msg.Type != protocol || !packet)
        return -1;
    uint16_t identity = PacketIdentity(packet, protocol);
    return msg.Reply.Slot[0] == identity ? 0 : msg.Reply.Slot[1] == identity ? 1 : -1;
}

} // namespace

void PacketsMsgFromHeader1(TMorvPacketsMsg& msg, const uint8_t* packet, unsigned n, TProgMode1 mode)
{
    FromHeader<MorvPacketHeader1_t_, MorvPacketReply1_t_>(msg, mptProtocol1, packet, n, mode);
}

void PacketsMsgFromHeader2(TMorvPacketsMsg& msg, const uint8_t* packet, unsigned n, TProgMode2 mode)
{
    FromHeader<MorvPacketHeader2_t_, MorvPacketReply2_t_>(msg, mptProtocol2, packet, n, mode);
}

TMorvReplySlots PacketsMsgGetReply1(const TMorvPacketsMsg& msg)
{
    return GetReply(msg, mptProtocol1);
}
TMorvReplySlots PacketsMsgGetReply2(const TMorvPacketsMsg& msg)
{
    return GetReply(msg, mptProtocol2);
}

int PacketsMsgFindReply1(const TMorvPacketsMsg& msg, const uint8_t* packet)
{
    return FindReply(msg, packet, mptProtocol1);
}

int PacketsMsgFindReply2(const TMorvPacketsMsg& msg, const uint8_t* packet)
{
    return FindReply(msg, packet, mptProtocol2);
}

// No length is passed, so the caller must make sure that the header bytes are there.
uint16_t PacketIdentity(const uint8_t* packet, uint8_t protocol)
{
    if (!packet)
        return TMorvReplySlots::EmptySlot;
    if (protocol == mptProtocol1)
        return reinterpret_cast<const MorvPacketHeader1_t_*>(packet)->Identity();
    if (protocol == mptProtocol2)
        return reinterpret_cast<const MorvPacketHeader2_t_*>(packet)->Identity();
    return TMorvReplySlots::EmptySlot;
}

int PacketSetFind(const TMorvReplySlots& slots, uint16_t identity)
{
    // Slot 1 is tried first, so an identity held twice is found at 1 and PacketSetRemove then
    // clears both slots.
    if (slots.Slot[1] == identity)
        return 1;
    return slots.Slot[0] == identity ? 0 : -1;
}

bool PacketSetAdd(TMorvReplySlots& slots, uint16_t identity)
{
    if (identity == TMorvReplySlots::EmptySlot)
        return false;
    // A gap is closed first: {empty, A} becomes {A, empty}. Adding B then gives {B, A}, and a
    // third identity is refused. Duplicates are not looked for.
    if (slots.Slot[0] == TMorvReplySlots::EmptySlot) {
        slots.Slot[0] = slots.Slot[1];
        slots.Slot[1] = TMorvReplySlots::EmptySlot;
    }
    if (slots.Slot[1] != TMorvReplySlots::EmptySlot)
        return false;
    slots.Slot[1] = slots.Slot[0];
    slots.Slot[0] = identity;
    return true;
}

bool PacketSetAddPacket(TMorvReplySlots& slots, const uint8_t* packet, uint8_t protocol)
{
    uint16_t identity = PacketIdentity(packet, protocol);
    return identity != TMorvReplySlots::EmptySlot && PacketSetAdd(slots, identity);
}

int PacketSetRemove(TMorvReplySlots& slots, uint16_t identity)
{
    // The empty-slot marker names no reply: it must not find a free slot.
    if (identity == TMorvReplySlots::EmptySlot)
        return slots.Count();
    int found = PacketSetFind(slots, identity);
    if (found >= 0) {
        // Replies awaited before this one will not come any more.
        int kept = 0;
        // From {B, A}, removing B leaves {A, empty}, while removing A leaves both slots empty.
        for (int i = found + 1; i < 2; ++i)
            slots.Slot[kept++] = slots.Slot[i];
        while (kept < 2)
            slots.Slot[kept++] = TMorvReplySlots::EmptySlot;
    }
    return slots.Count();
}

int PacketSetRemovePacket(TMorvReplySlots& slots, const uint8_t* packet, uint8_t protocol)
{
    // A 0 from here does not prove an empty set: a null packet or an unknown protocol gives it
    // too, with the slots untouched.
    if (!packet || (protocol != mptProtocol1 && protocol != mptProtocol2))
        return 0;
    return PacketSetRemove(slots, PacketIdentity(packet, protocol));
}

bool PacketSetExpect(TMorvPacketsMsg& set, const uint8_t* packet, uint8_t protocol)
{
    bool whollyEmpty = set.Type == TMorvPacketsMsg::NoProtocol && set.Reply.IsEmpty();
    if (set.Type != protocol && !whollyEmpty)
        return false;
    // Type is written only after this succeeds, so a refused packet leaves the set as it was.
    if (!PacketSetAddPacket(set.Reply, packet, protocol))
        return false;
    set.Type = protocol;
    return true;
}

// Type stays when the last slot empties, so the set remains bound to its protocol until it is
// cleared.
int PacketSetReceived(TMorvPacketsMsg& set, const uint8_t* packet, uint8_t protocol)
{
    if (set.Type != protocol)
        return set.Reply.Count();
    return PacketSetRemovePacket(set.Reply, packet, protocol);
}

} // namespace TMorvPacketSet
