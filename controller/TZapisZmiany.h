#pragma once
// One 32-byte change-history record as the controller stores it: a day, the
// kinds of change made that day from one PC, the PC's identifier and a check
// byte that makes the 8-bit sum of the record 0.
#include <QDate>

#include <array>
#include <cstdint>

struct TZapisZmiany {
    static constexpr unsigned Size = 32;
    static constexpr unsigned PcIdSize = 16;
    using TPcId = std::array<std::uint8_t, PcIdSize>;

    std::array<std::uint8_t, Size> Bytes{};

    static TZapisZmiany From(const std::uint8_t* Source);
    // A new record of the day with the kind bits and the PC; check byte set.
    static TZapisZmiany Make(const QDate& Day, std::uint8_t KindBits, const TPcId& PcId);

    unsigned Year() const { return Bytes[0] | Bytes[1] << 8; }
    unsigned Month() const { return Bytes[2]; }
    unsigned Day() const { return Bytes[3]; }
    std::uint8_t KindBits() const { return Bytes[4]; }
    void AddKindBits(std::uint8_t Bits) { Bytes[4] |= Bits; }
    std::uint8_t Fingerprint() const { return Bytes[6]; }
    void SetFingerprint(std::uint8_t Value) { Bytes[6] = Value; }
    TPcId PcId() const;

    bool SameDay(const TZapisZmiany& Other) const;
    bool SamePc(const TZapisZmiany& Other) const;
    // Older by year, month and day.
    bool DateBefore(const TZapisZmiany& Other) const;
    // Day 1-31, month 1-12 and a zero byte sum.
    bool IsValid() const;
    // The date, or a null date when it does not exist (31 February).
    QDate Date() const;
    void SetCheckByte();
};
