/*
 * Builds a zip archive in a memory buffer on which the writer holds its own reference. The
 * constructor opens an empty archive, Add registers members with their settings, and Finish has
 * libzip compress, encrypt and write them, then reads the buffer back. Member bytes must stay
 * alive from Add to Finish, and a password affects just the members added after it is set. A
 * successful Finish leaves zip_ null, which Add and Finish test to refuse further use.
 */
#include "platform/zip/TZipWriter.h"

#include "platform/zip/EZipError.h"

#include <zip.h>

namespace {

[[noreturn]] void Fail(const QString& What, zip_error_t* Error)
{
    throw EZipError(What + ": " + QString::fromUtf8(zip_error_strerror(Error)));
}

} // namespace

TZipWriter::TZipWriter()
{
    zip_error_t error;
    zip_error_init(&error);
    target_ = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (target_)
        zip_ = zip_open_from_source(target_, ZIP_TRUNCATE, &error);
    if (!zip_) {
        // A failed open leaves the source with the caller, so it is freed here; the destructor
        // does not run when a constructor throws.
        if (target_)
            zip_source_free(target_);
        target_ = nullptr;
        QString message = QString("Zip archive cannot be created: ") + zip_error_strerror(&error);
        zip_error_fini(&error);
        throw EZipError(message);
    }
    zip_error_fini(&error);
    // The buffer must outlive zip_close, which would otherwise free it.
    zip_source_keep(target_);
}

TZipWriter::~TZipWriter()
{
    if (zip_)
        zip_discard(zip_);
    // Releases the reference taken by zip_source_keep; zip_close or zip_discard gives up the
    // archive's own.
    if (target_)
        zip_source_free(target_);
}

void TZipWriter::Add(const QString& Name, const QByteArray& Data, const QDateTime& Stamp)
{
    if (!zip_)
        throw EZipError("Zip archive is already closed");
    // List elements never move, so the pointer libzip gets stays valid while later members are
    // added.
    const QByteArray& kept = members_.emplace_back(Data);
    zip_source_t* source = zip_source_buffer(zip_, kept.constData(), static_cast<zip_uint64_t>(kept.size()), 0);
    if (!source)
        Fail("Zip member cannot be added", zip_get_error(zip_));
    const QByteArray name = Name.toUtf8();
    zip_int64_t index = zip_file_add(zip_, name.constData(), source, ZIP_FL_ENC_UTF_8);
    // libzip takes over the source when the add succeeds, so it is freed here just on failure.
    if (index < 0) {
        zip_source_free(source);
        Fail("Zip member \"" + Name + "\" cannot be added", zip_get_error(zip_));
    }
    const auto i = static_cast<zip_uint64_t>(index);
    bool ok = zip_set_file_compression(zip_, i, ZIP_CM_DEFLATE, 0) == 0
        && zip_file_set_mtime(zip_, i, Stamp.toSecsSinceEpoch(), 0) == 0
        && zip_file_set_external_attributes(zip_, i, 0, ZIP_OPSYS_DOS, 0) == 0;
    if (ok && !password_.isEmpty())
        ok = zip_file_set_encryption(zip_, i, ZIP_EM_AES_256, password_.constData()) == 0;
    if (!ok)
        Fail("Zip member \"" + Name + "\" cannot be set up", zip_get_error(zip_));
}

QByteArray TZipWriter::Finish()
{
    if (!zip_)
        throw EZipError("Zip archive is already closed");
    if (zip_close(zip_) != 0)
        Fail("Zip archive cannot be written", zip_get_error(zip_)); // zip_ stays for the destructor
    zip_ = nullptr;
    members_.clear();

    QByteArray bytes;
    bool ok = zip_source_open(target_) == 0;
    if (ok) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        ok = zip_source_stat(target_, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE);
        if (ok) {
            bytes.resize(static_cast<qsizetype>(stat.size));
            ok = zip_source_read(target_, bytes.data(), stat.size) == static_cast<zip_int64_t>(stat.size);
        }
        zip_source_close(target_);
    }
    if (!ok)
        Fail("Zip archive cannot be read back", zip_source_error(target_));
    return bytes;
}
