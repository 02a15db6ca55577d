/*
 * Produces the archive password on demand: each call copies the stored bytes, decodes the copy
 * with a one-byte key and returns it as Latin-1 text.
 */
#include "procedures/ArchivePassword.h"

#include "link/MorvPacketHeader2_t_.h"

#include <cstdint>

namespace {

constexpr std::uint8_t StoredKey = 0xA7;
constexpr std::uint8_t Stored[32] = {
    0xC1, 0x4B, 0x83, 0x4E, 0x90, 0xE1, 0x19, 0xDF, 0x76, 0x69, 0xDD, 0xEE, 0x0E, 0x45, 0xC4, 0xAD,
    0x00, 0x9A, 0x4A, 0xC4, 0x95, 0x59, 0xED, 0x58, 0x34, 0x0B, 0x67, 0xAF, 0x99, 0x68, 0xF9, 0xF1,
};

QByteArray DecodeStoredString(std::uint8_t Key, const std::uint8_t* Bytes, int Count)
{
    QByteArray text(reinterpret_cast<const char*>(Bytes), Count);
    // Input and output are the same buffer, a copy, so the constant array stays unchanged.
    MorvPacketHeader2_t_::Decode(text.data(), text.data(), static_cast<size_t>(text.size()), Key);
    return text;
}

} // namespace

QString ArchivePassword()
{
    return QString::fromLatin1(DecodeStoredString(StoredKey, Stored, sizeof Stored));
}
