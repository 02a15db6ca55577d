#pragma once
// WinZip AES encryption of a zip member: the authentication code that closes
// the member's encrypted data.
#include <QByteArray>

namespace WinZipAes {

// Whether the member's raw data as stored (salt, password verifier,
// encrypted data, 10-byte authentication code) carries a verifier and a code
// that match the password and the encrypted data. KeyBytes is the key length
// of the member's strength: 16, 24 or 32.
bool Authenticates(const QByteArray& Raw, const QByteArray& Password, int KeyBytes);

} // namespace WinZipAes
