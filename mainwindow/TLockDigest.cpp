/*
 * Hashes a password together with a salt that depends on the password's own byte sum, keeping no
 * state between calls; Of does the hashing and asks Salt for the matching salt.
 */
#include "mainwindow/TLockDigest.h"

#include "controller/TSterownik.h"
#include "foundation/CodePage1251.h"
#include "foundation/TMessageDigest5.h"
#include "link/MorvPacketHeader2_t_.h"

namespace TLockDigest {

namespace {

// The salt is kept scrambled under its own key, so that it does not stand in
// the program as it goes into the digest.
constexpr std::uint8_t StoredSaltKey = 0x5D;
constexpr std::array<std::uint8_t, 32> StoredSalt
    = { 0xF1, 0xC1, 0xF2, 0x0F, 0xD7, 0x32, 0x5A, 0x97, 0xF2, 0xAF, 0xE3, 0x93, 0xFC, 0xC8, 0x92, 0xDD, 0x95, 0x64,
          0xF4, 0xA2, 0x63, 0x13, 0x63, 0xF8, 0x6D, 0x59, 0xE1, 0x48, 0x68, 0xD6, 0xB4, 0x3A };

} // namespace

std::array<std::uint8_t, 32> Salt(std::uint8_t Key)
{
    std::array<std::uint8_t, 32> salt{};
    // Decoded into a local copy and encoded again in place, so the stored table is never changed
    // and Key alone makes one result differ from another.
    MorvPacketHeader2_t_::Decode(salt.data(), StoredSalt.data(), salt.size(), StoredSaltKey);
    MorvPacketHeader2_t_::Encode(salt.data(), salt.data(), salt.size(), Key);
    return salt;
}

std::optional<TDigest> Of(const QString& Password)
{
    if (!CodePage1251::CanEncode(Password))
        return std::nullopt;
    QByteArray bytes = CodePage1251::Encode(Password);
    const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    // Taken before the append: the sum must cover the password alone, and begin may dangle once
    // the array grows.
    const auto salt = Salt(TSterownik::SumBytes(begin, begin + bytes.size(), 0));
    bytes.append(reinterpret_cast<const char*>(salt.data()), salt.size());
    TMessageDigest5 md5;
    md5.AddData(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    std::uint8_t digest[TMessageDigest5::HashSize];
    md5.FinalDigest(digest);
    TDigest result;
    std::copy(std::begin(digest), std::end(digest), result.begin());
    return result;
}

} // namespace TLockDigest
