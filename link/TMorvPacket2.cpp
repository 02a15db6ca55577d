/*
 * Builds protocol-2 packets, either empty or from received bytes, and binds the shared scanner to
 * this protocol's header.
 */
#include "link/TMorvPacket2.h"

namespace {

MorvPacketHeader2_t_ EmptyHeader()
{
    MorvPacketHeader2_t_ header;
    header.Initialize(0, 0, 255, MorvPacketHeader2_t_::PacketLength_MIN);
    return header;
}

} // namespace

TMorvPacket2::TMorvPacket2() : TMorvPacketT(EmptyHeader())
{
}

TMorvPacket2::TMorvPacket2(const void* data, unsigned length)
{
    // Refused data is not reported to the caller: the object then holds the same header as a
    // default-constructed one.
    if (!AssignPacket(data, length)) {
        MorvPacketHeader2_t_ header = EmptyHeader();
        Assign(&header, HeaderSize);
    }
}

unsigned TMorvPacket2::RetrievePacket(const uint8_t* data, unsigned length, unsigned& position, unsigned& packetLength,
    TMorvPacketState& state, TMorvPacketsMsg& awaited, TMorvMsgStatusMask mask)
{
    return _RetrievePacket<MorvPacketHeader2_t_>(data, length, position, packetLength, state, awaited, mask);
}
