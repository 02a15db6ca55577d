#pragma once
// The controller's 94-byte identification block, as the identification reply
// carries it. Bytes not named here are kept and saved, not interpreted.
#include "foundation/MyMemory.h"

#include <array>
#include <cstdint>
#include <cstring>

struct TIdentyfikacjaSterownika {
    static constexpr unsigned Size = 94;
    // Offsets of the fields the program reads.
    static constexpr unsigned Kind = 0; // 0 normal firmware, 1 boot loader
    static constexpr unsigned TypeLetter = 1;
    static constexpr unsigned Variant = 2;    // bit 1: controller with OBD
    static constexpr unsigned FirmwareId = 2; // 4 bytes a firmware image must carry
    static constexpr unsigned Version = 3;
    static constexpr unsigned InjectorOutputs = 4;
    static constexpr unsigned FirmCode = 5;
    static constexpr unsigned Identity = 9; // 32 8-bit characters
    static constexpr unsigned IdentityLength = 32;
    static constexpr unsigned MasterBits = 42; // bit 0: master
    static constexpr unsigned HardwareKind = 44;
    static constexpr unsigned HardwareNumber = 47;
    static constexpr unsigned BuildStamp = 48; // year - 2000, month, day, three more
    static constexpr unsigned BuildStampLength = 6;
    static constexpr unsigned FirstCounter = 58; // hours (16 bits big-endian), minutes, seconds
    static constexpr unsigned SecondCounter = 62;
    static constexpr unsigned InjectorMask = 66;
    static constexpr unsigned Layout = 68;
    static constexpr unsigned AnalogInputs = 69;
    static constexpr unsigned LimitPages = 72;
    static constexpr unsigned MapRowWidth = 78;
    static constexpr unsigned PetrolTimeFactor = 82;
    static constexpr unsigned GasTimeFactor = 83;

    std::array<std::uint8_t, Size> Bytes{};

    std::uint8_t operator[](unsigned offset) const { return Bytes[offset]; }
    std::uint8_t& operator[](unsigned offset) { return Bytes[offset]; }
    std::uint8_t* Data() { return Bytes.data(); }
    const std::uint8_t* Data() const { return Bytes.data(); }
    bool IsBootLoader() const { return Bytes[Kind] == 1; }
    bool SameIdentity(const std::uint8_t* identity) const
    {
        return std::memcmp(Bytes.data() + Identity, identity, IdentityLength) == 0;
    }
    // Build date as yyyymmdd (year from 2000).
    std::uint32_t BuildDate() const
    {
        return (2000u + Bytes[BuildStamp]) * 10000u + Bytes[BuildStamp + 1] * 100u + Bytes[BuildStamp + 2];
    }
    bool BuildStampEmpty() const { return MyMemory::ismemempty(Bytes.data() + BuildStamp, BuildStampLength); }
    // The firmware dates from yyyymmdd or later; an all-zero stamp is the newest.
    bool IsFirmwareFrom(std::uint32_t yyyymmdd) const { return BuildStampEmpty() || BuildDate() >= yyyymmdd; }
};
