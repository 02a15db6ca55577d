#pragma once
// Live-data records for tests: a 7-byte header, then items A to F, each a
// count byte and its content.
#include <QByteArray>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace LiveRecordBuilder {

inline QByteArray Bytes(std::initializer_list<int> Values)
{
    QByteArray bytes;
    for (int v : Values)
        bytes += static_cast<char>(v);
    return bytes;
}

// Item A from flag word, event group and flags, speed word and load.
inline QByteArray Status(std::uint16_t Flags, int Group = 0, int GroupFlags = 0, std::uint16_t Speed = 80,
    int Load = 20)
{
    return Bytes({ Flags & 0xFF, Flags >> 8, Group, GroupFlags, Speed & 0xFF, Speed >> 8, Load });
}

inline QByteArray Record(std::initializer_list<QByteArray> Items)
{
    QByteArray record(7, '\0');
    for (const QByteArray& item : Items)
        record += static_cast<char>(item.size()) + item;
    return record;
}

// The bytes in an allocation of their exact size, so that a read past the
// end shows under the address sanitizer.
inline std::vector<std::uint8_t> Exact(const QByteArray& Bytes, int Length = -1)
{
    const int n = Length < 0 ? static_cast<int>(Bytes.size()) : Length;
    return std::vector<std::uint8_t>(Bytes.begin(), Bytes.begin() + n);
}

} // namespace LiveRecordBuilder
