#pragma once
// Protocol 1: the 6-byte header at the start of a packet held in a plain byte
// buffer, and every operation on such a packet. The record is laid over the
// caller's buffer; operations that reach the data assume the buffer holds the
// whole packet unless they take a size.
//
//   0 start 0x55 | 1 key (bits 2-7), data length bits 8-9 (bits 0-1)
//   2 checksum (all packet bytes sum to 0) | 3 data length bits 0-7
//   4 device byte | 5 message | 6.. data
#include "link/MorvPacketDev1_t_.h"
#include "link/MorvPacketReply1_t_.h"

#include <cstddef>

struct MorvPacketHeader1_t_ {
    using TReply = MorvPacketReply1_t_;
    static constexpr uint8_t ProtocolIndex = 0;
    static constexpr uint8_t StartConstant = 0x55;
    static constexpr unsigned DataOffset = 6;
    static constexpr unsigned PacketLength_MIN = 6;
    static constexpr unsigned PacketLength_MAX = 1029;
    static constexpr unsigned DataLength_MAX = 1023;
    static constexpr uint8_t Key_MIN = 1;
    static constexpr uint8_t Key_MAX = 63;
    static constexpr uint8_t ValidCheckSum = 0;

    // Fixed for good: controllers in the field descramble with the same values.
    static const uint8_t KeyTranslator[256];
    static constexpr uint8_t ReadCounterStart = 0xA7;
    static constexpr uint8_t LockCodeMask[3] = { 0x4D, 0x9E, 0x2B };
    // The marker behind the lead-in header of a pass-through frame.
    static constexpr uint8_t MorvPacketGap12_Value[4] = { 'M', 'O', 'R', 'V' };
    static constexpr unsigned LeadInLength = DataOffset + sizeof(MorvPacketGap12_Value);

    uint8_t Start;
    uint8_t KeyLength;
    uint8_t CheckSum;
    uint8_t LengthLow;
    MorvPacketDev1_t_ Dev;
    uint8_t Msg;

    uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(this); }
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(this); }
    uint8_t* Data() { return Bytes() + DataOffset; }
    const uint8_t* Data() const { return Bytes() + DataOffset; }
    // Header bytes 4-5 as one value, device byte low.
    uint16_t Identity() const { return static_cast<uint16_t>(Dev.Value | (Msg << 8)); }
    uint8_t Key() const { return KeyLength >> 2; }

    void Initialize();
    void Initialize(TDevType1 type, TDevContext1 context, uint8_t msg, uint16_t dataLength);
    static void Initialize(MorvPacketHeader1_t_* header, TDevType1 type, TDevContext1 context, uint8_t msg,
        uint16_t dataLength);
    void Initialize(TDevType1 type, TBool8 flag, TBool8 flag2, TDevContext1 context, uint8_t msg, uint16_t dataLength,
        uint8_t key);
    static void Initialize(MorvPacketHeader1_t_* header, TDevType1 type, TBool8 flag, TBool8 flag2,
        TDevContext1 context, uint8_t msg, uint16_t dataLength, uint8_t key);

    bool IsValid() const { return Start == StartConstant; }
    uint16_t GetDataLength() const { return static_cast<uint16_t>(((KeyLength & 3) << 8) | LengthLow); }
    void SetDataLength(uint16_t n);
    uint16_t GetPacketLength() const { return static_cast<uint16_t>(GetDataLength() + DataOffset); }
    void SetPacketLength(uint16_t n);
    void CreateKey();

    static uint8_t CheckSum8Calc(const void* bytes, size_t n);
    uint8_t CheckSumCalc() const { return CheckSum8Calc(this, GetPacketLength()); }
    void CheckSumNegCalc() { CheckSum = static_cast<uint8_t>(CheckSum - CheckSumCalc()); }
    bool IsCheckSumValid() const { return IsCheckSumValid(CheckSumCalc()); }
    static bool IsCheckSumValid(uint8_t sum) { return sum == ValidCheckSum; }

    bool CanWriteEncode() const { return Dev.Context() == 2 && Msg < 240; }
    bool CanReadDecode() const { return Dev.Context() == 1; }
    bool Encoded() const { return Dev.Value < 32 ? CanWriteEncode() : CanReadDecode(); }

    void WriteEncode();
    void WriteDecode();
    void ReadEncode();
    void ReadDecode();
    static void WriteEncode(void* dest, const void* src, size_t n, uint8_t keyByte);
    static void WriteDecode(void* dest, const void* src, size_t n, uint8_t keyByte);
    static void ReadEncode(void* dest, const void* src, size_t n, uint8_t keyByte);
    static void ReadDecode(void* dest, const void* src, size_t n, uint8_t keyByte);
    static void WriteEncodeExKey(void* dest, const void* src, size_t n, uint8_t runningKey);
    static void WriteDecodeExKey(void* dest, const void* src, size_t n, uint8_t runningKey);
    static void ReadEncodeExKey(void* dest, const void* src, size_t n, uint8_t runningKey);
    static void ReadDecodeExKey(void* dest, const void* src, size_t n, uint8_t runningKey);

    void PrepareSend(bool newKey);
    // Prepares at most destSize bytes of the packet into dest (which may be
    // source): never reads or writes past destSize.
    static void PrepareSend(const MorvPacketHeader1_t_* source, MorvPacketHeader1_t_* dest, size_t destSize,
        bool newKey);

    bool RetrieveData();
    bool RetrieveData(void* dest, size_t size) const;

    uint8_t GetReceiverID() const;

    // Whether this is a packet the system knows, how long it is and which
    // replies it awaits (replies goes in as the previous value). available is
    // the number of bytes present from the start byte; no byte past it is read.
    bool IsPacketExpected(unsigned* packetLength, MorvPacketReply1_t_* replies, unsigned available,
        TProgMode1 mode) const;

    // Lead-in of a pass-through frame: header and marker, 10 bytes.
    void MakeHeader1Msg240(TDevType1 type);
    static void MakeLockCodePacket(MorvPacketHeader1_t_* header, const uint8_t code[3], TDevType1 type);

private:
    enum class Direction { Plain, Write, Read };
    Direction ScrambleDirection() const;
    static void Scramble(Direction direction, bool encode, uint8_t* dest, const uint8_t* src, size_t n,
        uint8_t keyByte);
};
static_assert(sizeof(MorvPacketHeader1_t_) == 6 && alignof(MorvPacketHeader1_t_) == 1);
