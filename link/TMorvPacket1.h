#pragma once
// A protocol-1 packet as an object.
#include "link/MorvPacketHeader1_t_.h"
#include "link/TMorvPacketT.h"

class TMorvPacket1 : public TMorvPacketT<MorvPacketHeader1_t_> {
public:
    // An empty 6-byte packet.
    TMorvPacket1();
    using TMorvPacketT::TMorvPacketT;
    // Exactly the packet at the start of data when all of it is there, else
    // as the default constructor.
    TMorvPacket1(const void* data, unsigned length);

    static unsigned RetrievePacket(const uint8_t* data, unsigned length, unsigned& position, unsigned& packetLength,
        TMorvPacketState& state, TMorvPacketsMsg& awaited, TMorvMsgStatusMask mask);
};
