#include "platform/zip/TZipFile.h"

#include "platform/zip/EZipError.h"
#include "platform/zip/WinZipAes.h"

#include <QRegularExpression>
#include <zip.h>

namespace {

QString ErrorText(zip_error_t* Error)
{
    return QString::fromUtf8(zip_error_strerror(Error));
}

} // namespace

TZipFile::TZipFile(const QByteArray& Archive) : archive_(Archive)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source
        = zip_source_buffer_create(archive_.constData(), static_cast<zip_uint64_t>(archive_.size()), 0, &error);
    if (source)
        zip_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip_) {
        if (source)
            zip_source_free(source);
        QString message = "Zip archive cannot be read: " + ErrorText(&error);
        zip_error_fini(&error);
        throw EZipError(message);
    }
    zip_error_fini(&error);
}

TZipFile::~TZipFile()
{
    zip_discard(zip_);
}

QStringList TZipFile::FileNames() const
{
    QStringList names;
    zip_int64_t count = zip_get_num_entries(zip_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(zip_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        names << (name ? QString::fromUtf8(name) : QString());
    }
    return names;
}

QByteArray TZipFile::ExtractFirst(const QString& Pattern) const
{
    QRegularExpression match(QRegularExpression::wildcardToRegularExpression(Pattern),
        QRegularExpression::CaseInsensitiveOption);
    QStringList names = FileNames();
    for (qsizetype i = 0; i < names.size(); ++i)
        if (match.match(names[i]).hasMatch())
            return Extract(i);
    throw EZipError(QString("Zip archive has no member matching \"%1\"").arg(Pattern));
}

QByteArray TZipFile::Extract(qint64 Index) const
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(zip_, static_cast<zip_uint64_t>(Index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        throw EZipError("Zip archive member cannot be read: " + ErrorText(zip_get_error(zip_)));
    if (stat.size > static_cast<zip_uint64_t>(MaxMemberSize))
        throw EZipError(QString("Zip archive member is too large (%1 bytes)").arg(stat.size));

    zip_file_t* file = zip_fopen_index(zip_, static_cast<zip_uint64_t>(Index), 0);
    if (!file)
        throw EZipError("Zip archive member cannot be opened: " + ErrorText(zip_get_error(zip_)));
    QByteArray data(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
    zip_int64_t read = zip_fread(file, data.data(), stat.size);
    // Reading past the stated size must find the end: more bytes mean the
    // header lied, an error that the data failed libzip's check at the end.
    char extra;
    const zip_int64_t after = read >= 0 ? zip_fread(file, &extra, 1) : -1;
    QString error = ErrorText(zip_file_get_error(file));
    zip_fclose(file);
    // WinZip AES members of the second kind store a CRC of 0 (7-Zip writes
    // them so), which libzip checks all the same: their error at the end is
    // no fault. What guards an AES member is its authentication code, which
    // libzip does not check, so it is checked here.
    const int keyBytes = AesKeyBytes(stat);
    const bool blankCrc = keyBytes != 0 && (stat.valid & ZIP_STAT_CRC) && stat.crc == 0;
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size || after > 0 || (after < 0 && !blankCrc))
        throw EZipError("Zip archive member is damaged: " + error);
    if (keyBytes != 0 && !HasAuthenticCode(Index, stat.comp_size, keyBytes))
        throw EZipError("Zip archive member is damaged: its authentication code does not match");
    return data;
}

int TZipFile::AesKeyBytes(const zip_stat_t& Stat)
{
    if (!(Stat.valid & ZIP_STAT_ENCRYPTION_METHOD))
        return 0;
    switch (Stat.encryption_method) {
    case ZIP_EM_AES_128:
        return 16;
    case ZIP_EM_AES_192:
        return 24;
    case ZIP_EM_AES_256:
        return 32;
    default:
        return 0;
    }
}

bool TZipFile::HasAuthenticCode(qint64 Index, quint64 StoredSize, int KeyBytes) const
{
    if (StoredSize > static_cast<quint64>(MaxMemberSize) * 2)
        return false;
    // The member as stored, still encrypted. The end of a stored member
    // reports the CRC error again, so only the stated length counts.
    zip_file_t* file = zip_fopen_index(zip_, static_cast<zip_uint64_t>(Index), ZIP_FL_ENCRYPTED);
    if (!file)
        return false;
    QByteArray raw(static_cast<qsizetype>(StoredSize), Qt::Uninitialized);
    const zip_int64_t read = zip_fread(file, raw.data(), StoredSize);
    zip_fclose(file);
    return read >= 0 && static_cast<quint64>(read) == StoredSize && WinZipAes::Authenticates(raw, password_, KeyBytes);
}

void TZipFile::SetPassword(const QByteArray& Password)
{
    password_ = Password;
    zip_set_default_password(zip_, Password.isEmpty() ? nullptr : Password.constData());
}

qint64 TZipFile::IndexOf(const QString& Name) const
{
    return zip_name_locate(zip_, Name.toUtf8().constData(), ZIP_FL_NOCASE);
}

bool TZipFile::IsAes256(qint64 Index) const
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    return zip_stat_index(zip_, static_cast<zip_uint64_t>(Index), 0, &stat) == 0
        && (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method == ZIP_EM_AES_256;
}
