/*
 * Builds, scrambles and classifies protocol-2 packets that lie in a byte buffer under the header
 * struct. A sender calls Initialize, fills in the data, then calls PrepareSend, which handles key,
 * scrambling and checksum in that order. A receiver checks the checksum before decoding, because
 * the sum covers the scrambled bytes. IsPacketExpected reads header fields alone and so works on a
 * packet that is still scrambled.
 */
#include "link/MorvPacketHeader2_t_.h"

#include "link/MorvPacketHeader1_t_.h"
#include "link/PacketKey.h"

#include <algorithm>

namespace {

uint8_t RotateRight(uint8_t b)
{
    return static_cast<uint8_t>((b >> 1) | (b << 7));
}
uint8_t RotateLeft(uint8_t b)
{
    return static_cast<uint8_t>((b << 1) | (b >> 7));
}

// The mask of one byte: a counter that advances per byte, less the previous
// scrambled byte (the key at first) times the multiplier.
class Scrambler {
public:
    explicit Scrambler(uint8_t key) : runningKey(key) {}

    uint8_t Encode(uint8_t plain)
    {
        uint8_t scrambled = RotateRight(plain ^ Mask());
        Advance(scrambled);
        return scrambled;
    }
    uint8_t Decode(uint8_t scrambled)
    {
        uint8_t plain = RotateLeft(scrambled) ^ Mask();
        // Both directions advance on the scrambled byte, the one value both ends share, so their
        // masks stay in step.
        Advance(scrambled);
        return plain;
    }

private:
    uint8_t Mask() const
    {
        // Computed in int and cut to 8 bits: with key 1 the first mask is 0x3C - 0x9D = 0x9F, so a
        // plain 0 becomes 0x9F, rotated right to 0xCF.
        return static_cast<uint8_t>(counter - runningKey * MorvPacketHeader2_t_::ScramblerMultiplier);
    }
    void Advance(uint8_t scrambled)
    {
        runningKey = scrambled;
        ++counter;
    }

    uint8_t counter = MorvPacketHeader2_t_::ScramblerCounterStart;
    uint8_t runningKey;
};

} // namespace

void MorvPacketHeader2_t_::Initialize(TDevType2 first, TDevType2 second, TDevContext2 msg, uint16_t packetLength)
{
    Start = StartConstant;
    Msg = msg;
    First = first;
    Second = second;
    SetPacketLength(packetLength);
    Status = Session = Key = CheckSum = 0;
}

void MorvPacketHeader2_t_::SetDataLength(uint16_t n)
{
    // The total must fit in 16 bits: 65524 gives 65534, and from 65525 on the length stays at
    // 65535.
    SetPacketLength(n < DataLength_MAX ? static_cast<uint16_t>(n + DataOffset) : PacketLength_MAX);
}

void MorvPacketHeader2_t_::CreateKey()
{
    Key = PacketKey::Draw(Key_MIN, Key_MAX);
}

uint8_t MorvPacketHeader2_t_::CheckSumCalc() const
{
    return MorvPacketHeader1_t_::CheckSum8Calc(this, GetPacketLength());
}

void MorvPacketHeader2_t_::Encode(void* dest, const void* src, size_t n, uint8_t key)
{
    if (!dest || !src)
        return;
    auto* d = static_cast<uint8_t*>(dest);
    auto* s = static_cast<const uint8_t*>(src);
    Scrambler scrambler(key);
    // Each byte is read before its place is written, so dest may equal src, as the in-place
    // overload needs.
    for (size_t i = 0; i < n; ++i)
        d[i] = scrambler.Encode(s[i]);
}

void MorvPacketHeader2_t_::Decode(void* dest, const void* src, size_t n, uint8_t key)
{
    if (!dest || !src)
        return;
    auto* d = static_cast<uint8_t*>(dest);
    auto* s = static_cast<const uint8_t*>(src);
    Scrambler scrambler(key);
    for (size_t i = 0; i < n; ++i)
        d[i] = scrambler.Decode(s[i]);
}

// Meant for one call per filled packet, since a second call scrambles the scrambled data again.
// Without newKey the current Key is used, which is 0 after Initialize.
void MorvPacketHeader2_t_::PrepareSend(bool newKey)
{
    if (newKey)
        CreateKey();
    Encode();
    Start = StartConstant;
    // Comes last because the sum covers start byte, key and scrambled data. An old CheckSum
    // cancels out: other bytes summing to 0x30 and an old 0x05 give 0x05 - 0x35 = 0xD0, and 0x30 +
    // 0xD0 is 0 in 8 bits.
    CheckSumNegCalc();
}

bool MorvPacketHeader2_t_::RetrieveData(void* dest, size_t size) const
{
    // A prefix decodes correctly because each mask depends only on the key, the position and the
    // byte before; the packet itself stays scrambled.
    Decode(dest, Data(), std::min<size_t>(size, GetDataLength()), Key);
    return true;
}

bool MorvPacketHeader2_t_::IsReplyValid(const MorvPacketHeader2_t_& request) const
{
    return IsValid() && Msg == request.Msg && (Second == 0 || Second == request.First)
        && (request.Second == 0 || request.Second == First);
}

// The device numbers give the direction: lower to higher is a request, higher to lower an answer,
// and equal numbers are never expected. Both outputs are written whatever the result, so the
// return value decides whether they mean anything.
bool MorvPacketHeader2_t_::IsPacketExpected(unsigned* packetLength, MorvPacketReply2_t_* replies,
    unsigned /*available*/, TProgMode2 mode) const
{
    const unsigned L = GetPacketLength();
    const unsigned m = Msg, d1 = First, d2 = Second;
    const bool first = mode == 0 || mode == ProgModeAny;
    const bool second = mode != 0;
    MorvPacketReply2_t_ r;
    bool expected = false;
    if (!IsValid()) {
        // nothing known
    } else if (d1 < d2) {
        // From the program's end towards a bus device.
        if (Status == 0 && d1 > 0 && d1 < 12 && d2 < 12) {
            // The awaited answer carries the same message and comes from the addressed device; it
            // is set before length and mode are judged.
            r.Initialize(Second, Msg);
            switch (m) {
            case 0:
                expected = first && L == 10;
                break;
            case 1:
            case 4:
            case 6:
            case 7:
                expected = second && L == 10;
                break;
            case 2:
                expected = first && L <= 1024;
                break;
            case 5:
                expected = L == 10;
                break;
            case 8:
                // Either no data or at least two bytes of it: length 11 is refused.
                expected = second && (L == 10 || (L >= 12 && L <= 1024));
                break;
            default:
                expected = second
                    && ((d2 == 4 && ((m == 127 && L == 17) || (m == 128 && L == 11) || (m == 129 && L == 13)))
                        || (d2 == 8 && m == 127 && L == 10));
            }
        }
    } else if (d2 < d1) {
        if (d2 == 0) {
            if (Status == 0 && d1 < 12) {
                r.Initialize(0, Msg);
                expected = (m == 5 || m == 6 || m == 7) && L == 10;
            }
        } else if (Status <= 2 && d1 < 12 && d2 < 12) {
            switch (m) {
            case 0:
            case 2:
                expected = first && L == 10;
                break;
            case 1:
            case 4:
                expected = second && L == 10;
                break;
            case 5:
                expected = L == 65;
                break;
            case 6:
                expected = second && L == 53;
                break;
            case 7:
                // The sender decides the length: 11 from device 4, 10 from 8, 20 from 9, and 11 to
                // 1024 from the others.
                expected = second && (d1 == 4 ? L == 11 : d1 == 8 ? L == 10 : d1 == 9 ? L == 20 : L > 10 && L <= 1024);
                break;
            case 8:
                expected = second && L > 10 && L <= 1024;
                break;
            default:
                expected = second
                    && ((d1 == 4 && (((m == 127 || m == 128) && L == 10) || (m == 129 && L == 11)))
                        || (d1 == 8 && m == 127 && L == 10));
            }
        }
    }
    if (packetLength)
        *packetLength = L;
    if (replies)
        *replies = r;
    return expected;
}
