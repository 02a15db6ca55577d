#pragma once
// Protocol 2, the bus devices' format: the 10-byte header at the start of a
// packet held in a plain byte buffer, and every operation on such a packet.
// Operations that reach the data assume the buffer holds the whole packet
// unless they take a size.
//
//   0 start 0x55 | 1 message | 2 first device (sender) | 3 second device
//   4-5 packet length, header included (little-endian) | 6 status
//   7 session byte | 8 key | 9 checksum (all packet bytes sum to 0) | 10.. data
#include "link/MorvPacketReply2_t_.h"

#include <cstddef>

struct MorvPacketHeader2_t_ {
    using TReply = MorvPacketReply2_t_;
    static constexpr uint8_t ProtocolIndex = 1;
    static constexpr uint8_t StartConstant = 0x55;
    static constexpr unsigned DataOffset = 10;
    static constexpr unsigned PacketLength_MIN = 10;
    static constexpr unsigned PacketLength_MAX = 65535;
    static constexpr unsigned DataLength_MAX = 65525;
    static constexpr uint8_t Key_MIN = 1;
    static constexpr uint8_t Key_MAX = 255;
    static constexpr uint8_t ValidCheckSum = 0;

    // Fixed for good: the bus devices descramble with the same values. The
    // multiplier is odd so that one changed byte also changes the next.
    static constexpr uint8_t ScramblerCounterStart = 0x3C;
    static constexpr uint8_t ScramblerMultiplier = 0x9D;

    uint8_t Start;
    TDevContext2 Msg;
    TDevType2 First;
    TDevType2 Second;
    uint8_t LengthLow;
    uint8_t LengthHigh;
    uint8_t Status;
    uint8_t Session;
    uint8_t Key;
    uint8_t CheckSum;

    uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(this); }
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(this); }
    uint8_t* Data() { return Bytes() + DataOffset; }
    const uint8_t* Data() const { return Bytes() + DataOffset; }
    // Header bytes 1-2 as one value, message low.
    uint16_t Identity() const { return static_cast<uint16_t>(Msg | (First << 8)); }

    void Initialize(TDevType2 first, TDevType2 second, TDevContext2 msg, uint16_t packetLength);

    bool IsValid() const { return Start == StartConstant && GetPacketLength() >= PacketLength_MIN; }
    uint16_t GetPacketLength() const { return static_cast<uint16_t>(LengthLow | (LengthHigh << 8)); }
    void SetPacketLength(uint16_t n)
    {
        LengthLow = static_cast<uint8_t>(n);
        LengthHigh = static_cast<uint8_t>(n >> 8);
    }
    uint16_t GetDataLength() const
    {
        return GetPacketLength() > DataOffset ? static_cast<uint16_t>(GetPacketLength() - DataOffset) : 0;
    }
    void SetDataLength(uint16_t n);
    void CreateKey();

    uint8_t CheckSumCalc() const;
    void CheckSumNegCalc() { CheckSum = static_cast<uint8_t>(CheckSum - CheckSumCalc()); }
    bool IsCheckSumValid() const { return IsCheckSumValid(CheckSumCalc()); }
    static bool IsCheckSumValid(uint8_t sum) { return sum == ValidCheckSum; }

    static void Encode(void* dest, const void* src, size_t n, uint8_t key);
    static void Decode(void* dest, const void* src, size_t n, uint8_t key);
    void Encode() { Encode(Data(), Data(), GetDataLength(), Key); }
    void Decode() { Decode(Data(), Data(), GetDataLength(), Key); }

    void PrepareSend(bool newKey);
    bool RetrieveData()
    {
        Decode();
        return true;
    }
    bool RetrieveData(void* dest, size_t size) const;

    // The answer to request: same message, from the device the request went to
    // (or any), to the device that asked (or any).
    bool IsReplyValid(const MorvPacketHeader2_t_& request) const;
    bool IsPacketExpected(unsigned* packetLength, MorvPacketReply2_t_* replies, unsigned available,
        TProgMode2 mode) const;
};
static_assert(sizeof(MorvPacketHeader2_t_) == 10 && alignof(MorvPacketHeader2_t_) == 1);
