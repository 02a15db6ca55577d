#pragma once
// One OBD-II service 01 parameter (PID): how many data bytes it carries, the
// bytes last received for it, its scaling, display mask and unit, and the
// flags the OBD module's replies set. The model keeps one per PID number.
#include <QString>

#include <cstdint>
#include <vector>

struct TPidObd {
    double Scale = 1.0;
    double Offset = 0.0;
    // FormatFloat mask; a mask beginning with "0x" marks a PID shown in
    // hexadecimal. PIDs with a decoding of their own keep here a sample of
    // their widest text, for sizing columns.
    QString Format;
    QString Unit;
    // Data bytes in the order the vehicle sends them (byte A first); the size
    // is fixed when the PID is defined.
    std::vector<std::uint8_t> Data;
    std::int32_t Pid = 0;
    std::int32_t UnitIndex = 0;
    // The OBD module reads the PID on its own (among the first entries of its
    // reading list that it reports as its own).
    bool Fixed = false;
    // The PID is in the module's reading list at all.
    bool Listed = false;
    // The vehicle reports the PID as supported.
    bool Supported = false;

    unsigned DataSize() const { return static_cast<unsigned>(Data.size()); }

    // Copies min(Length, Count) bytes of Source into the data at Position;
    // Count 0 stands for the data size. Copies nothing when Length or Count
    // is 0, Position lies outside the data, or fewer than Count bytes remain
    // from Position.
    void SetData(const std::uint8_t* Source, unsigned Length, unsigned Position, unsigned Count);

    // The Count bytes at Position as one big-endian number, sign-extended from
    // its top bit when Signed; Count 0 stands for the data size. 0 when Count
    // is 0 or above 8, or the bytes lie outside the data.
    std::int64_t GetRawValue(unsigned Count, unsigned Position, bool Signed) const;
    long double ScaledRawValue(unsigned Count, unsigned Position, bool Signed, long double Addend,
        long double Factor) const;

    // The value as shown to the user; WithUnit appends the unit where the
    // plain and hexadecimal texts allow it.
    QString PidValueText(bool WithUnit) const;

    // One fuel-system status byte of PID 0x03 in short form.
    static QString FuelSystemStatusText(std::uint8_t Bits);

private:
    // Data byte i, 0 past the end of the data.
    unsigned Byte(unsigned Index) const { return Index < Data.size() ? Data[Index] : 0; }
    QString HexText(bool WithUnit) const;
    QString PlainText(bool WithUnit) const;
};
