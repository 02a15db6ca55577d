/*
 * Searches received bytes for a packet by trying each start byte and grading the header found
 * there with status flags, where a lower masked value is better. An intact candidate that improves
 * on the best so far ends the search at once; otherwise the best one is kept and only the bytes
 * inside it are searched further. What is left at the end decides how far the caller may consume.
 */
#include "link/TMorvPacket.h"

#include "link/MorvPacketHeader1_t_.h"
#include "link/MorvPacketHeader2_t_.h"

#include <algorithm>

template <class THeader>
unsigned TMorvPacket::_RetrievePacket(const uint8_t* data, unsigned length, unsigned& position, unsigned& packetLength,
    TMorvPacketState& state, TMorvPacketsMsg& awaited, TMorvMsgStatusMask mask)
{
    using S = TMorvPacketState;
    constexpr unsigned headerSize = THeader::DataOffset;
    constexpr uint8_t protocol = THeader::ProtocolIndex;

    // Copied first because awaited is cleared below and then reused for the result.
    TMorvPacketsMsg linkAwaits = awaited;
    const TMorvReplySlots ours = linkAwaits.Type == protocol ? linkAwaits.Reply : TMorvReplySlots{};
    packetLength = 0;
    state = TMorvPacketState{};
    awaited.Clear();

    unsigned i = position;
    // The length test comes first because the subtraction is unsigned: 4 bytes against a header of
    // 6 would wrap to a huge limit.
    if (data && length >= headerSize && i <= length - headerSize) {
        unsigned last = length - headerSize;
        for (; i <= last; ++i) {
            if (data[i] != THeader::StartConstant)
                continue;
            const auto& header = *reinterpret_cast<const THeader*>(data + i);
            if (!header.IsValid())
                continue;
            const unsigned available = length - i;
            typename THeader::TReply replies;
            replies.Set(ours);
            unsigned L = 0;
            uint8_t s = header.IsPacketExpected(&L, &replies, available, ProgModeAny) ? 0 : S::NotExpected;
            const TMorvReplySlots& waited = linkAwaits.Reply;
            if (!waited.IsEmpty()
                && (linkAwaits.Type != protocol
                    || (waited.Slot[0] != header.Identity() && waited.Slot[1] != header.Identity())))
                s |= S::NotAwaited;
            if (replies.IsEmpty())
                s |= S::NoReply;
            // The checksum counts as bad until proved good, so candidates that are incomplete or
            // not expected, which are not summed here, keep the flag.
            s |= available < L ? S::Incomplete | S::BadCheckSum : S::BadCheckSum;
            uint8_t sum = 0;
            if (!(s & (S::NotExpected | S::Incomplete))) {
                // Over the length the header states: the lead-in's marker lies
                // outside its checksum.
                sum = header.CheckSumCalc();
                if (THeader::IsCheckSumValid(sum))
                    s &= ~S::BadCheckSum;
            }
            // Strictly less, so the earlier of two equal candidates wins.
            if ((s & mask) < (state.Status & mask)) {
                position = i;
                packetLength = L;
                state = { s, sum };
                awaited.Type = protocol;
                awaited.Reply = replies;
                if (!(s & S::BadCheckSum))
                    return i + L;
                // With no flag as high as NotAwaited set, this damaged packet is taken as the
                // awaited reply, and later candidates are no longer tested against the wait.
                if (s < S::NotAwaited)
                    linkAwaits.Reply.Clear();
                // Look for something better only inside this candidate.
                last = std::min(length - headerSize, i + std::min(available, L) - 1);
            }
        }
    }

    // With 20 bytes and a header of 6 the loop ends at 15; a start byte at 17 then makes 17 the
    // result, keeping the last three bytes.
    if (state.Status == S::NothingFound) {
        // Skip garbage; a start byte near the end waits for more bytes.
        if (data)
            while (i < length && data[i] != THeader::StartConstant)
                ++i;
        position = i;
        return i;
    }
    if (state.Status & S::Incomplete)
        return i;
    // The loop skipped this sum; it is made up for the chosen candidate alone, whose bytes are all
    // present.
    if (state.Status & S::NotExpected) {
        state.CheckSum = reinterpret_cast<const THeader*>(data + position)->CheckSumCalc();
        if (THeader::IsCheckSumValid(state.CheckSum))
            state.Status &= ~S::BadCheckSum;
        return i;
    }
    // Expected but damaged: consume it whole.
    return position + packetLength;
}

// The template's body is visible only here, so another header type needs its own instantiation.
template unsigned TMorvPacket::_RetrievePacket<MorvPacketHeader1_t_>(const uint8_t*, unsigned, unsigned&, unsigned&,
    TMorvPacketState&, TMorvPacketsMsg&, TMorvMsgStatusMask);
template unsigned TMorvPacket::_RetrievePacket<MorvPacketHeader2_t_>(const uint8_t*, unsigned, unsigned&, unsigned&,
    TMorvPacketState&, TMorvPacketsMsg&, TMorvMsgStatusMask);
