#pragma once
// A protocol-2 packet as an object.
#include "link/MorvPacketHeader2_t_.h"
#include "link/TMorvPacketT.h"

class TMorvPacket2 : public TMorvPacketT<MorvPacketHeader2_t_> {
public:
    // A 10-byte packet without data: devices 0 and 0, message 255.
    TMorvPacket2();
    using TMorvPacketT::TMorvPacketT;
    // Exactly the packet at the start of data when all of it is there, else
    // as the default constructor.
    TMorvPacket2(const void* data, unsigned length);

    static unsigned RetrievePacket(const uint8_t* data, unsigned length, unsigned& position, unsigned& packetLength,
        TMorvPacketState& state, TMorvPacketsMsg& awaited, TMorvMsgStatusMask mask);
};
