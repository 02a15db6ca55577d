/*
 * Builds protocol-1 packets, either empty or from received bytes, and binds the shared scanner to
 * this protocol's header.
 */
#include "link/TMorvPacket1.h"

namespace {

MorvPacketHeader1_t_ EmptyHeader()
{
    MorvPacketHeader1_t_ header;
    header.Initialize();
    return header;
}

} // namespace

TMorvPacket1::TMorvPacket1() : TMorvPacketT(EmptyHeader())
{
}

// When AssignPacket refuses the data, an empty header is assigned instead, so construction still
// yields a packet.
TMorvPacket1::TMorvPacket1(const void* data, unsigned length)
{
    if (!AssignPacket(data, length)) {
        MorvPacketHeader1_t_ header = EmptyHeader();
        Assign(&header, HeaderSize);
    }
}

unsigned TMorvPacket1::RetrievePacket(const uint8_t* data, unsigned length, unsigned& position, unsigned& packetLength,
    TMorvPacketState& state, TMorvPacketsMsg& awaited, TMorvMsgStatusMask mask)
{
    return _RetrievePacket<MorvPacketHeader1_t_>(data, length, position, packetLength, state, awaited, mask);
}
