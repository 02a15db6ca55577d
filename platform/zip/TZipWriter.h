#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <list>

struct zip;
struct zip_source;

// Builds a zip archive in memory, member by member. With a password set,
// every member is deflated and encrypted with WinZip AES-256 (AE-2), which
// any AES-capable zip tool opens with that password. Failures raise EZipError.
class TZipWriter {
public:
    TZipWriter();
    ~TZipWriter();
    TZipWriter(const TZipWriter&) = delete;
    TZipWriter& operator=(const TZipWriter&) = delete;

    // 8-bit password; empty writes members unencrypted.
    void SetPassword(const QByteArray& Password) { password_ = Password; }
    // Adds a member with no folder part, file attributes 0 and the given
    // local time stamp. The bytes are copied.
    void Add(const QString& Name, const QByteArray& Data, const QDateTime& Stamp);
    // Closes the archive and returns its bytes; the writer is spent then.
    QByteArray Finish();

private:
    QByteArray password_;
    std::list<QByteArray> members_; // libzip reads these at Finish without copying
    zip_source* target_ = nullptr;
    zip* zip_ = nullptr;
};
