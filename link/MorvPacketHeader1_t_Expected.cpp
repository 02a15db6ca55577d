// Which protocol-1 packets the system knows, how long they are and which
// replies they await. One rule serves the transmitter (what does a request
// await), the receive scanner (is this candidate a packet, how long is it) and
// the echo of our own requests on a half-duplex line.
#include "link/MorvPacketHeader1_t_.h"

#include <algorithm>

namespace {

// The packet of type 4, context 6, message 129, which ObdModule accepts from 11 bytes up in normal
// mode.
constexpr uint16_t ObdNotice = MorvPacketMsg1_t_::Make(4, 0, 0, 6, 129);
// An exclusive bound on the total length: 521 still passes, 522 does not.
constexpr unsigned LongestRequest = 522;

// One candidate with its header fields decoded.
class Candidate {
public:
    // Keeps a pointer into the packet, so a candidate must not outlive the buffer. Any mode but 1
    // counts as normal, and ProgModeAny counts as programming as well, so the rules of both modes
    // can apply to one candidate.
    Candidate(const MorvPacketHeader1_t_& h, unsigned available, TProgMode1 mode)
        : bytes(h.Bytes())
        , n(available)
        , T(h.Dev.Type())
        , C(h.Dev.Context())
        , F(h.Dev.Flag())
        , F2(h.Dev.Flag2())
        , M(h.Msg)
        , L(h.GetPacketLength())
        , normal(mode != 1)
        , programming(mode == 1 || mode == ProgModeAny)
        , identity(h.Identity())
        , B(std::min<unsigned>(513, h.Identity()))
    {
    }

    const uint8_t* bytes;
    // Bytes actually present, whereas L is the length the header claims. L may be larger, so a
    // rule that looks at data has to test n first.
    unsigned n;
    unsigned T, C;
    bool F, F2;
    unsigned M, L;
    bool normal, programming;
    uint16_t identity;
    // Exclusive length bound for awaiting a notice. From message 2 up the identity is at least 512
    // and, for type 1, the bound is 513. For type 1, flag 0, context 3 and message 0 the identity
    // is 38, so a length of 20 awaits the notice and 40 does not.
    unsigned B;

    // The message number splits into two nibbles: 0x4F is area 4, page 15.
    unsigned Area() const { return M >> 4; }
    unsigned Page() const { return M & 15; }
    // Type 1 goes with flag 0 and type 2 with flag 1, the same pairs that OwnReply produces.
    bool MatchingFlag() const { return (T == 1 && !F) || (T == 2 && F); }
    bool FromController() const { return T == 1 || T == 2; }
    uint16_t OwnReply(unsigned context) const
    {
        // The flag of a request selects the answering controller. A request with flag 1 and
        // message 0x30 awaits type 2, flag 1, message 0x30 in the given context.
        return MorvPacketMsg1_t_::Make(F ? 2 : 1, F, 0, static_cast<uint8_t>(context), static_cast<uint8_t>(M));
    }
    // Does not check the index; callers test n >= 7 before reading byte 0 and n >= 8 before
    // reading byte 1.
    uint8_t DataByte(unsigned i) const { return bytes[MorvPacketHeader1_t_::DataOffset + i]; }

    // The (offset, count) addressing of a write: the first four data bytes,
    // unscrambled in the write direction when scrambled is set. Needs n >= 10.
    bool AddressFits(bool scrambled, bool (*fits)(unsigned offset, unsigned count)) const
    {
        if (n < 10)
            return false;
        // Works on a copy, so the packet under test stays scrambled. Four bytes can be decoded
        // alone, because the write direction needs only the bytes before each one.
        uint8_t plain[4];
        if (scrambled)
            MorvPacketHeader1_t_::WriteDecode(plain, bytes + MorvPacketHeader1_t_::DataOffset, 4, bytes[1]);
        else
            std::copy(bytes + 6, bytes + 10, plain);
        // Both values are stored low byte first: 0x20 0x01 0x10 0x00 means offset 288, count 16.
        // Two 16-bit values cannot overflow the unsigned sum that the range checks form.
        unsigned offset = plain[0] | (plain[1] << 8);
        unsigned count = plain[2] | (plain[3] << 8);
        return fits(offset, count);
    }
};

bool Within500(unsigned offset, unsigned count)
{
    // An empty range is refused. Offset 499 with count 1 just fits, with count 2 it does not.
    return count > 0 && offset + count <= 500;
}
bool Within256(unsigned offset, unsigned count)
{
    return count > 0 && offset + count <= 256;
}
bool Within255(unsigned offset, unsigned count)
{
    return count > 0 && offset + count <= 255;
}
bool HistoryRecord(unsigned offset, unsigned count)
{
    // Accepts exactly one of sixteen aligned 32-byte records, at offsets 0, 32 and so on up to
    // 480.
    return count == 32 && offset % 32 == 0 && offset + count <= 512;
}

// Adds an identity to the next free slot.
void Await(MorvPacketReply1_t_& r, uint16_t identity)
{
    // There are two slots, so a further call replaces the second entry. Rules that assign Slot[0]
    // directly must do so before calling this, or they overwrite what it stored.
    if (r.Slot[0] == TMorvReplySlots::EmptySlot)
        r.Slot[0] = identity;
    else
        r.Slot[1] = identity;
}

void AwaitObdNoticeFromFirst(const Candidate& c, MorvPacketReply1_t_& r)
{
    // Looks at neither flag nor mode. A candidate can therefore leave an awaited notice behind
    // even when its rule goes on to reject it.
    if (c.T == 1 && c.L < c.B)
        Await(r, ObdNotice);
}

bool Identification(const Candidate& c, const MorvPacketReply1_t_& previous, MorvPacketReply1_t_& r)
{
    if (c.T == 0) {
        if (c.M == 0) {
            r.Slot[0] = c.OwnReply(0);
            // In programming mode only flag 0 may ask; in normal mode both flags may.
            return c.L == 7 && (c.normal || (c.programming && !c.F));
        }
        if (c.M == 2) {
            r.Slot[0] = c.OwnReply(0);
            return c.normal && c.L == 6;
        }
        return false;
    }
    if (!c.FromController())
        return false;
    switch (c.M) {
    case 0:
        if (c.T == 1 && c.L < 32)
            Await(r, ObdNotice);
        // The programming lengths also demand flag 0, which together with MatchingFlag leaves type
        // 1 as the only sender.
        return c.MatchingFlag()
            && ((c.normal && (c.L == 99 || c.L == 100)) || (c.programming && !c.F && (c.L == 49 || c.L == 50)));
    case 1:
        // The last branch moves a chain on. LiveData may await this type 2 packet in slot 0 and
        // the notice in slot 1; once the packet matches slot 0, the notice moves up to become the
        // next one awaited.
        if (c.T == 1 && !c.F && c.L < LongestRequest)
            r.Slot[0] = MorvPacketMsg1_t_::Make(2, 1, 0, 0, 1);
        else if (c.T == 1 && c.F && c.L <= 288)
            r.Slot[0] = ObdNotice;
        else if (c.T == 2 && previous.Slot[0] == c.identity)
            r.Slot[0] = previous.Slot[1];
        return c.MatchingFlag() && c.normal && c.L == 13;
    case 2:
        if (c.T == 1 && c.L <= 512)
            Await(r, ObdNotice);
        return c.MatchingFlag() && c.normal && c.L >= 9;
    default:
        if (c.T == 1 && c.L <= 512)
            Await(r, ObdNotice);
        return false;
    }
}

// Pages of an area that the program reads (area 15 is handled apart).
bool ReadablePage(unsigned area, unsigned page)
{
    // Must agree with ReadReplyLength, or a request is accepted whose reply is not. The one
    // difference is area 4, page 1, which MemoryRead handles before it uses this result as an
    // acceptance.
    switch (area) {
    case 1:
    case 9:
        return page <= 7;
    case 3:
        return page <= 3;
    case 6:
        return page <= 2;
    case 4:
        return page <= 1;
    case 2:
    case 5:
    case 7:
    case 8:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
        return page == 0;
    default:
        return false;
    }
}

// Length of a controller's read reply, 0 for a page that is never read.
unsigned ReadReplyLength(unsigned area, unsigned page)
{
    // Lengths are totals with the 6 header bytes, so 262 carries 256 data bytes and 506 carries
    // 500.
    switch (area) {
    case 1:
    case 9:
        return page <= 7 ? 262 : 0;
    case 2:
        return page == 0 ? 81 : 0;
    case 3:
        return page <= 3 ? 506 : 0;
    case 4:
    case 10:
    case 12:
    case 13:
    case 14:
        return page == 0 ? 506 : 0;
    case 5:
        return page == 0 ? 518 : 0;
    case 6:
        return page <= 2 ? 262 : 0;
    case 7:
    case 8:
    case 11:
        return page == 0 ? 262 : 0;
    default:
        return 0;
    }
}

bool MemoryRead(const Candidate& c, unsigned& packetLength, MorvPacketReply1_t_& r)
{
    if (c.T == 0) {
        if (c.Area() == 15) {
            if (!c.normal)
                return false;
            if (c.M == 240) {
                // The marker lies behind the length the header states, so at least one byte of it
                // must be present to tell this frame from a bare header.
                if (c.L != 6 || c.n <= 6)
                    return false;
                // Compares only what has arrived: with 8 bytes present, two marker bytes are
                // checked.
                unsigned present = std::min(c.n - 6, 4u);
                if (!std::equal(c.bytes + 6, c.bytes + 6 + present, MorvPacketHeader1_t_::MorvPacketGap12_Value))
                    return false;
                // Replaces the 6 from the header, so the caller learns that 10 bytes belong
                // together even if some are still to come.
                packetLength = MorvPacketHeader1_t_::LeadInLength;
                return true;
            }
            return (c.M == 241 && c.L == 6) || (c.M == 243 && c.L == 9);
        }
        if (!ReadablePage(c.Area(), c.Page()))
            return false;
        // Has to come before the general case: this page awaits a context 2 reply instead of
        // context 1, and the request itself is not reported as expected.
        if (c.Area() == 4 && c.Page() == 1) {
            r.Slot[0] = c.OwnReply(2);
            return false;
        }
        r.Slot[0] = c.OwnReply(1);
        return c.normal && c.L == 6;
    }
    AwaitObdNoticeFromFirst(c, r);
    if (!c.FromController() || !c.MatchingFlag() || !c.normal)
        return false;
    unsigned length = ReadReplyLength(c.Area(), c.Page());
    return length != 0 && c.L == length;
}

bool ProgrammingWrite(const Candidate& c)
{
    if (c.M != 255)
        return false;
    // The two forms carry a leading value of one or two bytes, low byte first, and 256 bytes after
    // it. The value is read as it stands, because messages from 240 up are not scrambled in the
    // write direction.
    if (c.L == 263)
        return c.n >= 7 && c.DataByte(0) < 240;
    if (c.L == 264)
        return c.n >= 8 && (c.DataByte(0) | (c.DataByte(1) << 8)) < 496;
    return false;
}

bool MemoryWriteRequest(const Candidate& c, MorvPacketReply1_t_& r)
{
    if (c.L >= LongestRequest)
        return false;
    // Comes before the mode test below, since a mode that is both normal and programming must
    // reach these rules too.
    if (c.programming && !c.F && c.Area() == 15) {
        bool expected = ProgrammingWrite(c);
        if (expected)
            r.Slot[0] = c.OwnReply(2);
        return expected;
    }
    if (!c.normal) {
        r.Slot[0] = c.OwnReply(2);
        return false;
    }
    const unsigned page = c.Page();
    // Awaits its own reply; expected when the condition holds.
    auto own = [&](bool expected) {
        r.Slot[0] = c.OwnReply(2);
        return expected;
    };
    // Expected with its own reply when the condition holds, else nothing.
    auto only = [&](bool condition) { return condition ? own(true) : false; };
    // More than 10 bytes means that at least one data byte follows the four address bytes. The
    // address is scrambled here, as these requests are type 0, context 2, below message 240.
    auto addressed = [&](bool (*fits)(unsigned, unsigned)) { return own(c.L > 10 && c.AddressFits(true, fits)); };
    switch (c.Area()) {
    case 3:
        return page <= 3 ? own(c.L == 506) : false;
    case 4:
        // Tested before the fall-through because area 10 has no such page. The reply is awaited
        // although the request is not expected.
        if (page == 1)
            return own(false);
        [[fallthrough]];
    case 10:
        if (page == 15)
            return addressed(Within500);
        return only(page == 0 && c.L == 506);
    case 5:
        // 42 is 6 header bytes, 4 address bytes and one 32-byte record.
        return c.L == 42 && page == 15 ? own(c.AddressFits(true, HistoryRecord)) : false;
    case 7:
        return only(page == 0 && c.L == 262);
    case 8:
    case 11:
        if (page == 15)
            return addressed(Within256);
        return only(page == 0 && c.L == 262);
    case 9:
        return only(page <= 7 && c.L == 262);
    case 12:
    case 13:
    case 14:
        return only(page == 0 && c.L == 506);
    default:
        return false;
    }
}

bool MemoryWriteReply(const Candidate& c, MorvPacketReply1_t_& r)
{
    AwaitObdNoticeFromFirst(c, r);
    // Settles area 15 of type 1 before the normal-mode test, which would turn it away in
    // programming mode.
    if (c.T == 1 && c.Area() == 15)
        return c.M == 255 && c.programming && !c.F && c.L == 8;
    if (!c.FromController() || !c.MatchingFlag() || !c.normal)
        return false;
    const unsigned page = c.Page();
    // The reply echoes only offset and count, hence 10 bytes. They are plain, since controllers'
    // packets are scrambled in context 1 only.
    auto addressed = [&](bool (*fits)(unsigned, unsigned)) { return c.L == 10 && c.AddressFits(false, fits); };
    switch (c.Area()) {
    case 3:
        return page <= 3 && c.L == 6;
    case 4:
    case 10:
        return page == 15 ? addressed(Within500) : page == 0 && c.L == 6;
    case 5:
        return page == 15 && addressed(HistoryRecord);
    case 7:
    case 12:
    case 13:
    case 14:
        return page == 0 && c.L == 6;
    case 8:
    case 11:
        return page == 15 ? addressed(Within256) : page == 0 && c.L == 6;
    case 9:
        return page <= 7 && c.L == 6;
    default:
        return false;
    }
}

bool LiveData(const Candidate& c, MorvPacketReply1_t_& r)
{
    switch (c.T) {
    case 0:
        r.Slot[0] = c.OwnReply(3);
        return c.L == 6 && (c.normal || (c.programming && !c.F));
    case 1:
        if (!c.F && c.L < LongestRequest)
            r.Slot[0] = MorvPacketMsg1_t_::Make(2, 1, 0, 0, 1);
        // Runs after the assignment to Slot[0], so the notice lands in slot 1 and the type 2
        // packet stays first.
        if (c.L < c.B)
            Await(r, ObdNotice);
        return !c.F && c.L >= 8;
    case 2:
        if (c.F && c.L < LongestRequest)
            r.Slot[0] = MorvPacketMsg1_t_::Make(1, 0, 0, 0, 1);
        return c.normal && c.F && c.L >= 8;
    default:
        return false;
    }
}

bool Command(const Candidate& c, MorvPacketReply1_t_& r)
{
    if (c.T == 0) {
        // Message 12 with flag 0 awaits no reply when programming is allowed, and neither does
        // message 5. Both are still expected at 7 bytes, message 5 only in normal mode.
        bool bootLeave = c.M == 12 && !c.F && c.programming;
        if (c.M != 5 && !bootLeave)
            r.Slot[0] = c.OwnReply(4);
        return c.L == 7 && (bootLeave || c.normal);
    }
    AwaitObdNoticeFromFirst(c, r);
    return c.FromController() && c.normal && c.L == 7 && c.MatchingFlag();
}

// The OBD messages both contexts 5 and 6 carry with the same lengths.
bool PidSelectionReply(const Candidate& c)
{
    // The second data byte fixes the total: 5 there requires 13 bytes, and the first byte may then
    // be at most 5. The n test comes first to protect both reads.
    return c.n >= 8 && c.L >= 8 && c.L <= 18 && c.DataByte(1) >= c.DataByte(0) && c.L == c.DataByte(1) + 8u;
}

bool PidSelectionWrite(const Candidate& c)
{
    // The first data byte counts what follows it: 4 requires a total of 11 bytes.
    return c.n >= 7 && c.L >= 7 && c.L <= 17 && c.L == c.DataByte(0) + 7u;
}

bool ObdThroughController(const Candidate& c, MorvPacketReply1_t_& r)
{
    // The trouble codes' requests await their answers too: a read whose
    // answer is lost is asked again, and ends when the tries are spent.
    if (c.T == 0 && (c.M == 3 || c.M == 7 || c.M == 133 || c.M == 134 || c.M == 135) && c.L < LongestRequest)
        r.Slot[0] = c.OwnReply(5);
    AwaitObdNoticeFromFirst(c, r);
    // Comes after the replies are set, so the mode decides whether the packet is expected but not
    // what it awaits.
    if (!c.normal)
        return false;
    if (c.T == 0) {
        switch (c.M) {
        case 3:
        case 7:
        case 10:
        case 133:
        case 135:
            return c.L == 6;
        case 4:
            // Message 4 is accepted at any length and awaits nothing.
            return true;
        case 134:
            return PidSelectionWrite(c);
        default:
            return false;
        }
    }
    if (!c.FromController() || !c.MatchingFlag())
        return false;
    switch (c.M) {
    case 3:
    case 7:
    case 10:
    case 4:
        return true;
    case 133:
        return PidSelectionReply(c);
    case 134:
        return c.L == 6;
    case 135:
        return c.L == 55;
    default:
        return false;
    }
}

bool ObdModule(const Candidate& c, MorvPacketReply1_t_& r)
{
    // The messages listed below are all above 1, so for them the bound is 513 and lengths up to
    // 512 await an answer.
    if (c.L < c.B) {
        if (c.T == 1 && c.F && c.normal) {
            r.Slot[0] = ObdNotice;
        } else if (!c.F && c.T != 4) {
            // Type 4 is left out because it is the sender of these answers. Messages such as 10,
            // 250 and 253 are accepted below but await nothing.
            bool answered = false;
            switch (c.M) {
            case 3:
            case 4:
            case 7:
            case 133:
            case 134:
            case 135:
            case 139:
            case 140:
            case 144:
            case 145:
                answered = c.normal;
                break;
            case 241:
                answered = true;
                break;
            // A firmware piece awaits its acknowledgement, so that a lost one
            // sends the piece again instead of stalling the upload.
            case 242:
                answered = c.programming;
                break;
            }
            if (answered)
                r.Slot[0] = MorvPacketMsg1_t_::Make(4, 0, 0, 6, static_cast<uint8_t>(c.M));
        }
    }
    if ((c.T != 0 && c.T != 4) || c.F)
        return false;
    // Past the test above only types 0 and 4 remain, so this separates a request from its reply.
    const bool program = c.T == 0;
    switch (c.M) {
    case 3:
    case 7:
    case 10:
        return c.normal && (!program || c.L == 6);
    case 4:
    case 144:
    case 145:
    case 250:
        return c.normal && c.L == 6;
    case 129:
        return c.normal && !program && c.L >= 11;
    case 133:
        return c.normal && (program ? c.L == 6 : PidSelectionReply(c));
    case 134:
        return c.normal && (program ? PidSelectionWrite(c) : c.L == 6);
    case 135:
        return c.normal && c.L == (program ? 6u : 55u);
    case 139:
        return c.normal && c.L == (program ? 6u : 261u);
    case 140:
        // The address is read plain, because context 6 is not scrambled in either direction. The
        // limit of 255 matches the reply to message 139, which has 261 - 6 = 255 data bytes.
        return c.normal && (program ? c.n > 10 && c.L > 10 && c.AddressFits(false, Within255) : c.L == 6);
    case 240:
        return c.normal && c.L == 7;
    case 241:
        // The reply has 70 bytes in normal mode and 56 in programming mode; when both modes apply,
        // either length passes.
        return program ? c.L == 7 : (c.normal && c.L == 70) || (c.programming && c.L == 56);
    case 242:
        return c.programming && (program ? c.L == 263 || c.L == 264 : c.L == 8);
    case 243:
        return c.programming && program && c.L == 7;
    case 253:
        return c.normal && c.L == (program ? 6u : 24u);
    case 254:
        return c.normal && c.L == (program ? 6u : 41u);
    default:
        return false;
    }
}

} // namespace

bool MorvPacketHeader1_t_::IsPacketExpected(unsigned* packetLength, MorvPacketReply1_t_* replies, unsigned available,
    TProgMode1 mode) const
{
    unsigned length = GetPacketLength();
    MorvPacketReply1_t_ previous;
    // Copied before the result is written at the end, because replies is both input and output and
    // Identification needs the earlier slots.
    if (replies)
        previous = *replies;
    MorvPacketReply1_t_ r;
    bool expected = false;
    if (IsValid()) {
        Candidate c(*this, available, mode);
        // A set second flag matches no rule: the result is false and the caller's replies are
        // replaced by a fresh set, as for a wrong start byte.
        if (!c.F2) {
            switch (c.C) {
            case 0:
                expected = Identification(c, previous, r);
                break;
            case 1:
                // Passes length by reference, as the lead-in frame is longer than its header says.
                expected = MemoryRead(c, length, r);
                break;
            case 2:
                expected = c.T == 0 ? MemoryWriteRequest(c, r) : MemoryWriteReply(c, r);
                break;
            case 3:
                expected = LiveData(c, r);
                break;
            case 4:
                expected = Command(c, r);
                break;
            case 5:
                expected = ObdThroughController(c, r);
                break;
            case 6:
                expected = ObdModule(c, r);
                break;
            case 7:
                // Context 7 is never expected itself, but from type 1 it can still leave the
                // notice awaited.
                AwaitObdNoticeFromFirst(c, r);
                break;
            }
        }
    }
    if (packetLength)
        *packetLength = length;
    if (replies)
        *replies = r;
    return expected;
}
