// The receive scanners of both protocols on arbitrary byte streams: no crash,
// no read outside the buffer, progress on every call, and every packet taken
// as good lies inside the buffer with a valid length and checksum.
#include "link/MorvPacketHeader1_t_.h"
#include "link/MorvPacketHeader2_t_.h"
#include "link/TMorvPacket1.h"
#include "link/TMorvPacket2.h"

#include <cstdlib>
#include <vector>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

template <class THeader>
void CheckGood(const uint8_t* packet, unsigned length)
{
    const auto* header = reinterpret_cast<const THeader*>(packet);
    Require(length >= THeader::PacketLength_MIN && length <= THeader::PacketLength_MAX);
    Require(header->IsValid());
    Require(header->GetPacketLength() <= length);
    Require(THeader::IsCheckSumValid(MorvPacketHeader1_t_::CheckSum8Calc(packet, header->GetPacketLength())));
    Require(header->IsPacketExpected(nullptr, nullptr, length, ProgModeAny));
}

template <class THeader>
void Consume(TRetrievePacketMethod scanner, const std::vector<uint8_t>& bytes, TMorvPacketsMsg awaited,
    TMorvMsgStatusMask mask)
{
    const unsigned size = static_cast<unsigned>(bytes.size());
    unsigned start = 0;
    while (start < size) {
        unsigned position = start, length = 0;
        TMorvPacketState state;
        unsigned end = scanner(bytes.data(), size, position, length, state, awaited, mask);
        Require(end <= size && position <= size);
        if (state.Status == TMorvPacketState::NothingFound || (state.Status & TMorvPacketState::Incomplete)) {
            Require(length == 0 || position + THeader::DataOffset <= size);
            return;
        }
        Require(position >= start && position + length <= size);
        if (!(state.Status
                & (TMorvPacketState::Incomplete | TMorvPacketState::BadCheckSum | TMorvPacketState::NotExpected)))
            CheckGood<THeader>(bytes.data() + position, length);
        Require(end > start);
        start = end;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    // The first bytes choose the mask and what the link awaits; the rest is
    // the stream, copied so that a read past its end is caught.
    TMorvMsgStatusMask mask = data[0];
    TMorvPacketsMsg awaited;
    awaited.Type = data[1] % 3 == 2 ? TMorvPacketsMsg::NoProtocol : data[1] % 3;
    awaited.Reply.Slot[0] = static_cast<uint16_t>(data[2] | (data[3] << 8));
    std::vector<uint8_t> bytes(data + 4, data + size);
    Consume<MorvPacketHeader1_t_>(TMorvPacket1::RetrievePacket, bytes, awaited, mask);
    Consume<MorvPacketHeader2_t_>(TMorvPacket2::RetrievePacket, bytes, awaited, mask);
    return 0;
}
