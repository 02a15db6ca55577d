#pragma once
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The digest a lock password stands for: MD5 of the password's Windows-1251
// bytes followed by the program's salt, scrambled under the 8-bit sum of
// those bytes. The controller keeps its first three bytes; the same password
// gives the same bytes to lock and to unlock, on any machine.
namespace TLockDigest {

using TDigest = std::array<std::uint8_t, 16>;

// Nothing for a password with a character Windows-1251 lacks: replaced by
// '?', two passwords would share a code.
std::optional<TDigest> Of(const QString& Password);

// The salt as it goes into the digest of a password whose bytes sum to Key.
std::array<std::uint8_t, 32> Salt(std::uint8_t Key);

} // namespace TLockDigest
