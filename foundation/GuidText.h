#pragma once
#include <QString>

#include <array>
#include <cstdint>

// The text form of a 16-byte identifier: groups of 8, 4, 4, 4 and 12
// hexadecimal digits separated by "-", the bytes in the order of the text
// (no group is byte-swapped).
namespace GuidText {

using TBytes = std::array<std::uint8_t, 16>;

// True when the text starts with the 16 bytes in that form, in either case.
bool Scan(const QString& Text, TBytes& Bytes);
// Scan; on failure every byte is 0.
bool FromText(const QString& Text, TBytes& Bytes);
// 36 lower-case characters.
QString ToText(const TBytes& Bytes);

} // namespace GuidText
