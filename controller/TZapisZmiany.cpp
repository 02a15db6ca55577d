/*
 * Builds, compares and checks 32-byte change-history records directly in their stored byte form.
 * From takes the stored bytes as they are, so IsValid has to tell whether such a record is usable,
 * while Make fills a zeroed record and seals it with SetCheckByte. A byte changed later breaks the
 * zero sum until SetCheckByte runs again.
 */
#include "controller/TZapisZmiany.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

constexpr unsigned KindAt = 4;
constexpr unsigned PcIdAt = 8;
constexpr unsigned CheckAt = 31;

std::uint8_t ByteSum(const std::uint8_t* Begin, const std::uint8_t* End)
{
    return static_cast<std::uint8_t>(std::accumulate(Begin, End, 0u));
}

} // namespace

TZapisZmiany TZapisZmiany::From(const std::uint8_t* Source)
{
    TZapisZmiany record;
    std::memcpy(record.Bytes.data(), Source, Size);
    return record;
}

TZapisZmiany TZapisZmiany::Make(const QDate& Day, std::uint8_t KindBits, const TPcId& PcId)
{
    TZapisZmiany record;
    record.Bytes[0] = static_cast<std::uint8_t>(Day.year());
    record.Bytes[1] = static_cast<std::uint8_t>(Day.year() >> 8);
    record.Bytes[2] = static_cast<std::uint8_t>(Day.month());
    record.Bytes[3] = static_cast<std::uint8_t>(Day.day());
    record.Bytes[KindAt] = KindBits;
    std::copy(PcId.begin(), PcId.end(), record.Bytes.begin() + PcIdAt);
    record.SetCheckByte();
    return record;
}

TZapisZmiany::TPcId TZapisZmiany::PcId() const
{
    TPcId id;
    std::copy_n(Bytes.begin() + PcIdAt, PcIdSize, id.begin());
    return id;
}

bool TZapisZmiany::SameDay(const TZapisZmiany& Other) const
{
    return Year() == Other.Year() && Month() == Other.Month() && Day() == Other.Day();
}

bool TZapisZmiany::SamePc(const TZapisZmiany& Other) const
{
    return std::equal(Bytes.begin() + PcIdAt, Bytes.begin() + PcIdAt + PcIdSize, Other.Bytes.begin() + PcIdAt);
}

bool TZapisZmiany::DateBefore(const TZapisZmiany& Other) const
{
    if (Year() != Other.Year())
        return Year() < Other.Year();
    if (Month() != Other.Month())
        return Month() < Other.Month();
    return Day() < Other.Day();
}

bool TZapisZmiany::IsValid() const
{
    // An all-zero record also sums to 0; the day and month ranges are what reject it.
    return Day() >= 1 && Day() <= 31 && Month() >= 1 && Month() <= 12
        && ByteSum(Bytes.data(), Bytes.data() + Size) == 0;
}

QDate TZapisZmiany::Date() const
{
    return QDate(static_cast<int>(Year()), static_cast<int>(Month()), static_cast<int>(Day()));
}

void TZapisZmiany::SetCheckByte()
{
    // The check byte itself is left out of the sum. If the first 31 bytes add up to 500, their
    // 8-bit sum is 244 and the stored byte is 12, and 244 + 12 wraps to 0.
    Bytes[CheckAt] = static_cast<std::uint8_t>(-ByteSum(Bytes.data(), Bytes.data() + CheckAt));
}
