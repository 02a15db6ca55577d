/*
 * Builds, scrambles, checksums and unpacks protocol-1 packets directly in the buffer that holds
 * them. A sender fills the header with an Initialize overload, places the data behind it and calls
 * PrepareSend, which scrambles the data and then balances the checksum. A receiver has to test the
 * checksum while the data is still scrambled, and call RetrieveData after that. Both steps derive
 * the direction from the device byte and message, so these must be final beforehand. Byte 1 holds
 * key and length bits and selects the table entry as a whole, so changing it after scrambling
 * loses the running key.
 */
#include "link/MorvPacketHeader1_t_.h"

#include "link/PacketKey.h"

#include <algorithm>
#include <cstring>

// clang-format off
const uint8_t MorvPacketHeader1_t_::KeyTranslator[256] = {
    0x42, 0xBB, 0xF9, 0x9E, 0xED, 0x8C, 0x93, 0x36, 0x1D, 0xDE, 0xF1, 0x62, 0x13, 0x8B, 0xF5, 0xBD,
    0xA8, 0xAF, 0xA2, 0x72, 0x56, 0x53, 0x68, 0x6D, 0xAE, 0x3C, 0x9F, 0xCB, 0xFB, 0x04, 0xB2, 0x52,
    0x2E, 0x01, 0x22, 0x63, 0x67, 0xCC, 0xA1, 0x26, 0x0C, 0x9A, 0xDA, 0x4D, 0x16, 0x00, 0xEB, 0x5E,
    0x88, 0xB9, 0x17, 0xD2, 0x69, 0xD0, 0x49, 0xFC, 0x7A, 0x50, 0xF2, 0x87, 0xA4, 0xDF, 0x84, 0xD1,
    0xB5, 0xAD, 0xFF, 0xE6, 0x30, 0x0E, 0x3D, 0xC9, 0x43, 0x10, 0x45, 0xA5, 0x3F, 0x89, 0xEC, 0xA0,
    0x0D, 0x78, 0x90, 0xFA, 0x07, 0x76, 0x1B, 0xE2, 0x23, 0x46, 0x8F, 0x4A, 0xCA, 0x99, 0xD7, 0x7B,
    0xBF, 0x41, 0xEF, 0x83, 0x2B, 0x25, 0x58, 0x4E, 0x5A, 0x91, 0x6E, 0x34, 0x6A, 0x7C, 0x5D, 0x32,
    0xBE, 0xC7, 0xAB, 0x27, 0xAC, 0x6C, 0x1A, 0x97, 0x73, 0x28, 0x8E, 0x6F, 0x1C, 0x14, 0x9D, 0x18,
    0x60, 0xCF, 0x47, 0x5F, 0xD4, 0x74, 0xDD, 0xAA, 0x21, 0x4F, 0xBC, 0x95, 0xF4, 0x35, 0xA9, 0xE4,
    0x6B, 0xC8, 0xD8, 0x70, 0xCE, 0xFE, 0xC6, 0x05, 0xE8, 0x4C, 0x7E, 0x44, 0x1F, 0x8A, 0x98, 0xE3,
    0x71, 0x57, 0xDC, 0xCD, 0xC3, 0xA3, 0x0F, 0xC1, 0x37, 0xB4, 0x94, 0xF6, 0x15, 0x19, 0x03, 0xB7,
    0xB6, 0xB0, 0xB1, 0x39, 0x40, 0x4B, 0xF8, 0x8D, 0x24, 0x86, 0x65, 0x64, 0x7F, 0x09, 0x12, 0x08,
    0x75, 0x96, 0x80, 0x51, 0x1E, 0x5B, 0xD6, 0xE9, 0x66, 0xF0, 0x3A, 0xD9, 0xFD, 0x3B, 0x20, 0x2F,
    0x81, 0xE0, 0x79, 0x92, 0x3E, 0x9C, 0x06, 0x2D, 0x2C, 0xEE, 0xE1, 0x29, 0x9B, 0xD3, 0xC4, 0x0B,
    0x0A, 0x48, 0xDB, 0xF3, 0xBA, 0x55, 0xC5, 0x38, 0xE7, 0x61, 0x54, 0xC2, 0x11, 0x77, 0x33, 0x82,
    0x85, 0xEA, 0x02, 0xA6, 0xB3, 0xE5, 0x59, 0xD5, 0x31, 0xC0, 0xB8, 0x5C, 0x2A, 0x7D, 0xF7, 0xA7,
};
// clang-format on

// ---- building ----

void MorvPacketHeader1_t_::Initialize()
{
    Start = StartConstant;
    KeyLength = CheckSum = LengthLow = Msg = 0;
    Dev.Initialize();
}

void MorvPacketHeader1_t_::Initialize(TDevType1 type, TDevContext1 context, uint8_t msg, uint16_t dataLength)
{
    Initialize(this, type, 0, 0, context, msg, dataLength, 0);
}

void MorvPacketHeader1_t_::Initialize(MorvPacketHeader1_t_* header, TDevType1 type, TDevContext1 context, uint8_t msg,
    uint16_t dataLength)
{
    Initialize(header, type, 0, 0, context, msg, dataLength, 0);
}

void MorvPacketHeader1_t_::Initialize(TDevType1 type, TBool8 flag, TBool8 flag2, TDevContext1 context, uint8_t msg,
    uint16_t dataLength, uint8_t key)
{
    Initialize(this, type, flag, flag2, context, msg, dataLength, key);
}

void MorvPacketHeader1_t_::Initialize(MorvPacketHeader1_t_* header, TDevType1 type, TBool8 flag, TBool8 flag2,
    TDevContext1 context, uint8_t msg, uint16_t dataLength, uint8_t key)
{
    header->Start = StartConstant;
    // The key has six bits, so a value above 63 loses its top bits in the cast. This must precede
    // SetDataLength, which keeps bits 2-7 as it finds them.
    header->KeyLength = static_cast<uint8_t>(key << 2);
    header->CheckSum = 0;
    header->LengthLow = 0;
    header->SetDataLength(dataLength);
    header->Dev.Initialize(type, flag, flag2, context);
    header->Msg = msg;
}

void MorvPacketHeader1_t_::SetDataLength(uint16_t n)
{
    // A length that does not fit the ten bits is cut to 1023 instead of wrapping. The clamp also
    // holds n >> 8 to 3 at most, which keeps the key bits intact. A length of 500 (0x1F4) puts 1
    // into bits 0-1 of KeyLength and 0xF4 into LengthLow.
    n = std::min<uint16_t>(n, DataLength_MAX);
    KeyLength = static_cast<uint8_t>((KeyLength & 0xFC) | (n >> 8));
    LengthLow = static_cast<uint8_t>(n);
}

void MorvPacketHeader1_t_::SetPacketLength(uint16_t n)
{
    // Totals of 6 or less mean no data, since the subtraction would otherwise wrap. A total of 506
    // gives 500 data bytes.
    SetDataLength(n <= PacketLength_MIN ? 0 : static_cast<uint16_t>(n - DataOffset));
}

void MorvPacketHeader1_t_::CreateKey()
{
    // Bits 0-1 are kept, so the packet length survives a new key. Data already scrambled under the
    // old key can no longer be read.
    KeyLength = static_cast<uint8_t>((PacketKey::Draw(Key_MIN, Key_MAX) << 2) | (KeyLength & 3));
}

uint8_t MorvPacketHeader1_t_::CheckSum8Calc(const void* bytes, size_t n)
{
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    unsigned sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += p[i];
    // The cast keeps the sum modulo 256: bytes 200 and 100 give 44. No bytes give 0.
    return static_cast<uint8_t>(sum);
}

// ---- scrambling ----
// Write direction: each byte XOR the previous plain byte, the first XOR the
// table entry. Read direction adds a position counter to the running key.

void MorvPacketHeader1_t_::WriteEncodeExKey(void* dest, const void* src, size_t n, uint8_t k)
{
    if (!dest || !src)
        return;
    auto* d = static_cast<uint8_t*>(dest);
    auto* s = static_cast<const uint8_t*>(src);
    for (size_t i = 0; i < n; ++i) {
        // The plain byte is saved before the store, so dest and src may be the same buffer. With k
        // = 0x10, plain 0x21 0x22 becomes 0x31 0x03.
        uint8_t p = s[i];
        d[i] = p ^ k;
        k = p;
    }
}

void MorvPacketHeader1_t_::WriteDecodeExKey(void* dest, const void* src, size_t n, uint8_t k)
{
    if (!dest || !src)
        return;
    auto* d = static_cast<uint8_t*>(dest);
    auto* s = static_cast<const uint8_t*>(src);
    for (size_t i = 0; i < n; ++i) {
        // The running key turns into the plain byte, which is also the key of the next byte. With
        // k = 0x10, 0x31 0x03 gives back 0x21 0x22.
        k ^= s[i];
        d[i] = k;
    }
}

void MorvPacketHeader1_t_::ReadEncodeExKey(void* dest, const void* src, size_t n, uint8_t k)
{
    if (!dest || !src)
        return;
    auto* d = static_cast<uint8_t*>(dest);
    auto* s = static_cast<const uint8_t*>(src);
    // ReadDecodeExKey must count from the same start. The counter has eight bits and wraps to 0
    // after 89 bytes.
    uint8_t c = ReadCounterStart;
    for (size_t i = 0; i < n; ++i, ++c) {
        uint8_t p = s[i];
        d[i] = p ^ k ^ c;
        k = p ^ c;
    }
}

void MorvPacketHeader1_t_::ReadDecodeExKey(void* dest, const void* src, size_t n, uint8_t k)
{
    if (!dest || !src)
        return;
    auto* d = static_cast<uint8_t*>(dest);
    auto* s = static_cast<const uint8_t*>(src);
    uint8_t c = ReadCounterStart;
    for (size_t i = 0; i < n; ++i, ++c) {
        uint8_t scrambled = s[i];
        d[i] = scrambled ^ k ^ c;
        // Yields the next key of the encoder without knowing it beforehand: (p ^ k ^ c) ^ k is p ^
        // c. The scrambled byte was saved because an in-place store has overwritten it by now.
        k ^= scrambled;
    }
}

void MorvPacketHeader1_t_::WriteEncode(void* dest, const void* src, size_t n, uint8_t keyByte)
{
    WriteEncodeExKey(dest, src, n, KeyTranslator[keyByte]);
}

void MorvPacketHeader1_t_::WriteDecode(void* dest, const void* src, size_t n, uint8_t keyByte)
{
    WriteDecodeExKey(dest, src, n, KeyTranslator[keyByte]);
}

void MorvPacketHeader1_t_::ReadEncode(void* dest, const void* src, size_t n, uint8_t keyByte)
{
    ReadEncodeExKey(dest, src, n, KeyTranslator[keyByte]);
}

void MorvPacketHeader1_t_::ReadDecode(void* dest, const void* src, size_t n, uint8_t keyByte)
{
    ReadDecodeExKey(dest, src, n, KeyTranslator[keyByte]);
}

void MorvPacketHeader1_t_::WriteEncode()
{
    WriteEncode(Data(), Data(), GetDataLength(), KeyLength);
}
void MorvPacketHeader1_t_::WriteDecode()
{
    WriteDecode(Data(), Data(), GetDataLength(), KeyLength);
}
void MorvPacketHeader1_t_::ReadEncode()
{
    ReadEncode(Data(), Data(), GetDataLength(), KeyLength);
}
void MorvPacketHeader1_t_::ReadDecode()
{
    ReadDecode(Data(), Data(), GetDataLength(), KeyLength);
}

MorvPacketHeader1_t_::Direction MorvPacketHeader1_t_::ScrambleDirection() const
{
    // Values below 32 are device type 0, whose data is scrambled only in context 2 with a message
    // below 240. The other types scramble only in context 1.
    if (Dev.Value < 32)
        return CanWriteEncode() ? Direction::Write : Direction::Plain;
    return CanReadDecode() ? Direction::Read : Direction::Plain;
}

void MorvPacketHeader1_t_::Scramble(Direction direction, bool encode, uint8_t* dest, const uint8_t* src, size_t n,
    uint8_t keyByte)
{
    switch (direction) {
    case Direction::Write:
        encode ? WriteEncode(dest, src, n, keyByte) : WriteDecode(dest, src, n, keyByte);
        break;
    case Direction::Read:
        encode ? ReadEncode(dest, src, n, keyByte) : ReadDecode(dest, src, n, keyByte);
        break;
    case Direction::Plain:
        // Plain data still has to reach a separate destination; in place there is nothing to do.
        if (dest && src && dest != src)
            std::memmove(dest, src, n);
        break;
    }
}

// ---- sending and receiving ----

void MorvPacketHeader1_t_::PrepareSend(bool newKey)
{
    // The key comes first: the running key depends on byte 1. The checksum
    // comes last, over the scrambled data.
    if (newKey)
        CreateKey();
    Scramble(ScrambleDirection(), true, Data(), Data(), GetDataLength(), KeyLength);
    Start = StartConstant;
    // The old checksum needs no clearing, as it is part of the sum being subtracted and cancels
    // out. If the other bytes sum to 44, the result is 212 whatever stood there.
    CheckSumNegCalc();
}

void MorvPacketHeader1_t_::PrepareSend(const MorvPacketHeader1_t_* source, MorvPacketHeader1_t_* dest, size_t destSize,
    bool newKey)
{
    if (!source || !dest)
        return;
    if (source != dest)
        std::memmove(dest, source, std::min<size_t>(DataOffset, destSize));
    if (newKey && destSize >= 2)
        dest->CreateKey();
    // The length is read from source, because a small destSize can cut the header in dest short. A
    // 20-byte packet with destSize 12 gets 6 data bytes scrambled and a checksum over 12 bytes.
    size_t n = std::min<size_t>(source->GetPacketLength(), destSize);
    if (n > DataOffset)
        Scramble(source->ScrambleDirection(), true, dest->Data(), source->Data(), n - DataOffset, dest->KeyLength);
    if (destSize >= 1)
        dest->Start = StartConstant;
    if (destSize >= 3)
        dest->CheckSum = static_cast<uint8_t>(dest->CheckSum - CheckSum8Calc(dest, n));
}

bool MorvPacketHeader1_t_::RetrieveData()
{
    Direction direction = ScrambleDirection();
    // Run this once per packet: key and checksum stay as they were, so a second pass would garble
    // the plain data. The result tells whether the data was scrambled, not whether the packet is
    // valid.
    Scramble(direction, false, Data(), Data(), GetDataLength(), KeyLength);
    return direction != Direction::Plain;
}

bool MorvPacketHeader1_t_::RetrieveData(void* dest, size_t size) const
{
    Direction direction = ScrambleDirection();
    // A smaller size still gives correct leading bytes, since each byte depends only on those
    // before it. The packet itself stays scrambled, so this can be repeated.
    Scramble(direction, false, static_cast<uint8_t*>(dest), Data(), std::min<size_t>(size, GetDataLength()), KeyLength);
    return direction != Direction::Plain;
}

uint8_t MorvPacketHeader1_t_::GetReceiverID() const
{
    switch (Dev.Type()) {
    case 0:
        if (Dev.Context() == 6)
            return 4;
        if (Dev.Context() == 7)
            return 6;
        break;
    case 1:
        return 2;
    case 2:
        return 1;
    }
    // Serves types 3-7 and the remaining contexts of type 0: flag 0 gives 1, flag 1 gives 2.
    return static_cast<uint8_t>(Dev.Flag() + 1);
}

// ---- special packets ----

void MorvPacketHeader1_t_::MakeHeader1Msg240(TDevType1 type)
{
    // The length field stays 0 although four marker bytes follow, so a checksum covers the header
    // alone. The buffer must hold 10 bytes.
    Initialize(type, 1, 240, 0);
    std::memcpy(Data(), MorvPacketGap12_Value, sizeof(MorvPacketGap12_Value));
}

void MorvPacketHeader1_t_::MakeLockCodePacket(MorvPacketHeader1_t_* header, const uint8_t code[3], TDevType1 type)
{
    // Initialize writes only the six header bytes, so the data may go in first. The buffer must
    // hold 9 bytes. With type 0, PrepareSend adds no scrambling to this, as context 1 is plain in
    // that direction.
    for (int i = 0; i < 3; ++i)
        header->Data()[i] = code[i] ^ LockCodeMask[i];
    Initialize(header, type, 1, 243, 3);
}
