/*
 * Stores the bytes received for one PID and turns them into the text shown to the user. Bytes
 * enter through SetData and are read back either as one big-endian number or singly as A to D.
 * PidValueText picks the decoding by PID number: PIDs that pack several quantities are taken apart
 * there, the rest go to the hexadecimal or plain text according to the display mask. Out-of-range
 * requests change nothing when storing and read as 0, so a text can be made before data arrive.
 */
#include "controller/TPidObd.h"

#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cstring>

using SysUtils::FormatFloat;

namespace {

// OBD standards a vehicle may conform to (PID 0x1C), numbered from 1.
const char* const ObdStandards[] = {
    "OBD-II as defined by the CARB",
    "OBD as defined by the EPA",
    "OBD and OBD-II",
    "OBD-I",
    "Not meant to comply with any OBD standard",
    "EOBD",
    "EOBD and OBD-II",
    "EOBD and OBD",
    "EOBD, OBD and OBD II",
    "JOBD",
    "JOBD and OBD II",
    "JOBD and EOBD",
    "JOBD, EOBD, and OBD II",
    "Reserved",
    "Reserved",
    "Reserved",
    "Engine Manufacturer Diagnostics (EMD)",
    "Engine Manufacturer Diagnostics Enhanced (EMD+)",
    "Heavy Duty On-Board Diagnostics (Child/Partial) (HD OBD-C)",
    "Heavy Duty On-Board Diagnostics (HD OBD)",
    "World Wide Harmonized OBD (WWH OBD)",
    "Reserved",
    "Heavy Duty Euro OBD Stage I without NOx control (HD EOBD-I)",
    "Heavy Duty Euro OBD Stage I with NOx control (HD EOBD-I N)",
    "Heavy Duty Euro OBD Stage II without NOx control (HD EOBD-II)",
    "Heavy Duty Euro OBD Stage II with NOx control (HD EOBD-II N)",
    "Reserved",
    "Brazil OBD Phase 1 (OBDBr-1)",
    "Brazil OBD Phase 2 (OBDBr-2)",
    "Korean OBD (KOBD)",
    "India OBD I (IOBD I)",
    "India OBD II (IOBD II)",
    "Heavy Duty Euro OBD Stage VI (HD EOBD-IV)",
};
constexpr unsigned ObdStandardCount = sizeof(ObdStandards) / sizeof(ObdStandards[0]);

constexpr long double Ratio16 = 2.0L / 65536; // equivalence ratio per count of a 16-bit word

QString Hex(std::uint64_t Value, int Digits)
{
    // Digits is a minimum width: shorter values get leading zeros, longer ones are not cut.
    return QStringLiteral("%1").arg(Value, Digits, 16, QLatin1Char('0')).toUpper();
}

QString F(const char* Mask, long double Value)
{
    return FormatFloat(QString::fromUtf8(Mask), Value);
}

} // namespace

void TPidObd::SetData(const std::uint8_t* Source, unsigned Length, unsigned Position, unsigned Count)
{
    // The default count covers the whole data, so it passes the range check below only with
    // Position 0.
    if (Count == 0)
        Count = DataSize();
    // Position is checked before the subtraction, which would otherwise wrap around; comparing the
    // remainder with Count also avoids an overflowing Position + Count.
    if (Source == nullptr || Length == 0 || Count == 0 || Position >= DataSize() || DataSize() - Position < Count)
        return;
    // A source shorter than Count replaces only the leading bytes; the others keep their earlier
    // values.
    std::memcpy(Data.data() + Position, Source, std::min(Length, Count));
}

std::int64_t TPidObd::GetRawValue(unsigned Count, unsigned Position, bool Signed) const
{
    if (Count == 0)
        Count = DataSize();
    if (Count == 0 || Count > 8 || Position >= DataSize() || DataSize() - Position < Count)
        return 0;
    std::uint64_t value = 0;
    for (unsigned i = 0; i < Count; ++i)
        value = (value << 8) | Data[Position + i];
    // Fills the bits above the value with ones when its top bit is set: the bytes FF FE become -2
    // instead of 65534. Eight bytes already fill the word, and shifting by 64 would be undefined,
    // hence Count < 8.
    if (Signed && Count < 8 && (value >> (8 * Count - 1)) & 1)
        value |= ~std::uint64_t(0) << (8 * Count);
    return static_cast<std::int64_t>(value);
}

long double TPidObd::ScaledRawValue(unsigned Count, unsigned Position, bool Signed, long double Addend,
    long double Factor) const
{
    // The addend comes after the scaling, so it is in the unit of the result and not in raw
    // counts.
    return Addend + Factor * GetRawValue(Count, Position, Signed);
}

QString TPidObd::FuelSystemStatusText(std::uint8_t Bits)
{
    if (Bits == 0)
        return QStringLiteral("OFF");
    // The masks gather the closed-loop bits (0x10, 0x02) and the open-loop bits (0x08, 0x04, 0x01)
    // of the table below. The two flags are equal when both groups are present or neither is, as
    // with 0x03 or 0x20, and such a byte gives a dash.
    const bool closedLoop = Bits & 0x12;
    const bool openLoop = Bits & 0x0D;
    if (closedLoop == openLoop)
        return QStringLiteral("-");
    static const struct {
        std::uint8_t Bit;
        const char* Text;
    } states[] = { { 0x10, "CLE" }, { 0x02, "CL" }, { 0x08, "OLF" }, { 0x04, "OLL" }, { 0x01, "OL" } };
    // The first match wins, so the table order is a priority: 0x12 gives CLE, not CL.
    for (const auto& state : states)
        if (Bits & state.Bit)
            return QString::fromLatin1(state.Text);
    return QStringLiteral("-");
}

QString TPidObd::PidValueText(bool WithUnit) const
{
    // Byte returns 0 past the end, so PIDs with fewer than four bytes can be decoded here too.
    const unsigned A = Byte(0), B = Byte(1), C = Byte(2), D = Byte(3);
    // The words are long double so that the divisions below keep their fractions.
    const long double AB = 256 * A + B, CD = 256 * C + D;
    switch (Pid) {
    case 0x01: {
        // Needs four data bytes; with fewer the raw value is 0 and the text ends in OFF. The top
        // bit of byte A decides between ON and OFF.
        const auto v = static_cast<std::uint32_t>(GetRawValue(4, 0, false));
        return QStringLiteral("0x%1 CHECK O%2")
            .arg(Hex(v, 8), v & 0x80000000u ? QStringLiteral("N") : QStringLiteral("FF"));
    }
    case 0x03:
        return FuelSystemStatusText(static_cast<std::uint8_t>(A)) + QStringLiteral("; ")
            + FuelSystemStatusText(static_cast<std::uint8_t>(B));
    case 0x14:
    case 0x15:
    case 0x16:
    case 0x17:
    case 0x18:
    case 0x19:
    case 0x1A:
    case 0x1B:
        // Byte B is centred on 128: 128 gives 0 %, 0 gives -100 %. Byte A of 90 gives 0.450 V.
        return F("0.000'V; '", 0.005L * A) + F("###0.0' %'", 0.78125L * B - 100);
    case 0x1C:
        // The table is numbered from 1, so 0 and values past its end are shown as the bare number.
        if (A >= 1 && A <= ObdStandardCount)
            return QStringLiteral("%1: %2").arg(A).arg(QString::fromLatin1(ObdStandards[A - 1]));
        return QString::number(A);
    case 0x24:
    case 0x25:
    case 0x26:
    case 0x27:
    case 0x28:
    case 0x29:
    case 0x2A:
    case 0x2B:
        // The second word is shown first: CD of 32768 gives 4000 mV, and AB of 32768 gives a ratio
        // of 1.
        return F("#,##0.0' mV; '", CD * 8000 / 65536) + F("##0.000", AB * Ratio16);
    case 0x34:
    case 0x35:
    case 0x36:
    case 0x37:
    case 0x38:
    case 0x39:
    case 0x3A:
    case 0x3B:
        // CD of 32768 is the zero point: 32768 / 256 - 128 = 0 mA.
        return F("###0.000' mA; '", CD / 256 - 128) + F("##0.000", AB * Ratio16);
    case 0x4F:
        return F("##0'; '", A) + F("##0' V; '", B) + F("##0' mA; '", C) + F("###0' kPa'", 10.0L * D);
    case 0x50:
        return F("###0' g/s; '", 10.0L * A) + F("##0'; '", B) + F("##0'; '", C) + F("##0", D);
    case 0x55:
    case 0x56:
    case 0x57:
    case 0x58:
        // The PID's own offset and scale apply to each byte separately, not to the combined word.
        return F("###0.0' %; '", Offset + Scale * static_cast<long double>(A))
            + F("###0.0' %'", Offset + Scale * static_cast<long double>(B));
    case 0x64:
        return F("###0' %; '", Offset + Scale * static_cast<long double>(A))
            + F("###0' %; '", Offset + Scale * static_cast<long double>(B))
            + F("###0' %; '", Offset + Scale * static_cast<long double>(C))
            + F("###0' %'", Offset + Scale * static_cast<long double>(D));
    case 0x7C: {
        // AB of 4400 gives 400 °C; all data bytes follow in hexadecimal, so those not decoded here
        // can still be seen.
        QString text = F("###0.0' °C'", AB * 0.1L - 40) + QStringLiteral(" (0x");
        for (std::uint8_t byte : Data)
            text += Hex(byte, 2);
        return text + QLatin1Char(')');
    }
    default:
        return Format.startsWith(QLatin1String("0x")) ? HexText(WithUnit) : PlainText(WithUnit);
    }
}

QString TPidObd::HexText(bool WithUnit) const
{
    QString digits;
    if (DataSize() <= 8) {
        // Up to eight bytes fit one 64-bit number; two digits per byte keep the leading zeros.
        digits = Hex(static_cast<std::uint64_t>(GetRawValue(DataSize(), 0, false)), 2 * static_cast<int>(DataSize()));
    } else {
        // Groups of four bytes counted from the end, the first group shorter.
        for (unsigned i = 0; i < DataSize(); ++i) {
            // Ten bytes get a space before bytes 2 and 6, which makes groups of 2, 4 and 4.
            if (i > 0 && (DataSize() - i) % 4 == 0)
                digits += QLatin1Char(' ');
            digits += Hex(Data[i], 2);
        }
    }
    if (WithUnit && !Unit.isEmpty())
        return QStringLiteral("0x%1 %2").arg(digits, Unit);
    return QStringLiteral("0x") + digits;
}

QString TPidObd::PlainText(bool WithUnit) const
{
    // Only the evaporative system's vapour pressure is a signed quantity.
    const bool isSigned = Pid == 0x32;
    // GetRawValue returns 0 for more than eight bytes, so such a PID would show its offset alone.
    QString text = FormatFloat(Format, ScaledRawValue(DataSize(), 0, isSigned, Offset, Scale));
    if (WithUnit && !Unit.isEmpty())
        text += QLatin1Char(' ') + Unit;
    return text;
}
