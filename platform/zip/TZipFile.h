#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

struct zip;

// Reads a zip archive held in memory (an embedded resource). Every failure
// raises EZipError with a readable message; nothing is read outside the buffer.
class TZipFile {
public:
    // A member larger than this is refused rather than inflated: the archives
    // read this way hold small texts, never anything near this size.
    static constexpr qint64 MaxMemberSize = 16 * 1024 * 1024;

    explicit TZipFile(const QByteArray& Archive);
    ~TZipFile();
    TZipFile(const TZipFile&) = delete;
    TZipFile& operator=(const TZipFile&) = delete;

    QStringList FileNames() const;
    // The contents of the first member whose name matches the wildcard
    // pattern ("*", "?"; "*.*" matches any name with a dot).
    QByteArray ExtractFirst(const QString& Pattern) const;
    QByteArray Extract(qint64 Index) const;

    // Password of encrypted members (8-bit); a wrong one makes Extract fail.
    void SetPassword(const QByteArray& Password);
    // Index of the member of this name (case-insensitive), -1 when absent.
    qint64 IndexOf(const QString& Name) const;
    bool IsAes256(qint64 Index) const;

private:
    // The key length of a WinZip AES member, 0 for any other.
    static int AesKeyBytes(const struct zip_stat& Stat);
    // Whether the member's stored data ends with the authentication code of
    // its encrypted data under the password.
    bool HasAuthenticCode(qint64 Index, quint64 StoredSize, int KeyBytes) const;

    QByteArray archive_; // libzip reads from this buffer without copying it
    QByteArray password_;
    zip* zip_ = nullptr;
};
