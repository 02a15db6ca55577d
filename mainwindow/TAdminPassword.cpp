/*
 * Matches converts the typed text to local 8-bit bytes and compares them with the decoded stored
 * bytes; the class itself holds no state.
 */
#include "mainwindow/TAdminPassword.h"

#include "controller/TSterownik.h"

#include <cstdint>

namespace {

constexpr std::uint8_t StoredKey = 0x5C;
constexpr std::uint8_t Stored[8] = { 0x43, 0xA6, 0xA3, 0xB5, 0xA7, 0x42, 0x7D, 0xF5 };

} // namespace

QByteArray TAdminPassword::Build()
{
    return TControllerArchives::DecodeStoredString(StoredKey, Stored, sizeof Stored);
}

bool TAdminPassword::Matches(const QString& Typed)
{
    return Typed.toLocal8Bit() == Build();
}
