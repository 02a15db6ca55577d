#include "platform/zip/WinZipAes.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QPasswordDigestor>

namespace WinZipAes {

namespace {

constexpr int VerifierSize = 2;
constexpr int CodeSize = 10;
constexpr int KeyIterations = 1000;

} // namespace

bool Authenticates(const QByteArray& Raw, const QByteArray& Password, int KeyBytes)
{
    // The salt is half as long as the key: 8, 12 or 16 bytes.
    const int saltSize = KeyBytes / 2;
    if ((KeyBytes != 16 && KeyBytes != 24 && KeyBytes != 32) || Raw.size() < saltSize + VerifierSize + CodeSize)
        return false;
    // One derivation gives the encryption key, the authentication key and
    // the verifier, in this order.
    const QByteArray keys = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha1, Password, Raw.left(saltSize),
        KeyIterations, static_cast<quint64>(2 * KeyBytes + VerifierSize));
    if (keys.mid(2 * KeyBytes) != Raw.mid(saltSize, VerifierSize))
        return false;
    QMessageAuthenticationCode code(QCryptographicHash::Sha1, keys.mid(KeyBytes, KeyBytes));
    code.addData(Raw.constData() + saltSize + VerifierSize, Raw.size() - saltSize - VerifierSize - CodeSize);
    return code.result().left(CodeSize) == Raw.right(CodeSize);
}

} // namespace WinZipAes
