#include "controller/archive/ArchiveFile.h"

#include "controller/archive/ArchivePassword.h"
#include "controller/archive/EArchiveError.h"
#include "platform/system/WholeWrite.h"
#include "platform/zip/EZipError.h"
#include "platform/zip/TZipFile.h"
#include "platform/zip/TZipWriter.h"

#include <QFile>

#include <memory>

namespace ArchiveFile {

namespace {

QByteArray Password()
{
    return ArchivePassword().toLatin1();
}

// A member by name: nothing when the archive has none; an error when it is
// there but not encrypted as ours are, or cannot be read (wrong password,
// damaged data). Members over the zip reader's size limit, unencrypted ones
// and those of a weaker AES strength are never taken: none of ours is such.
std::optional<QByteArray> Member(const TZipFile& Zip, const QString& Name)
{
    const qint64 index = Zip.IndexOf(Name);
    if (index < 0)
        return std::nullopt;
    if (!Zip.IsAes256(index))
        throw EArchiveError(EArchiveError::Rejected,
            QStringLiteral("The member \"%1\" is not encrypted with AES-256.").arg(Name));
    try {
        return Zip.Extract(index);
    } catch (const EZipError& error) {
        throw EArchiveError(EArchiveError::Rejected,
            QStringLiteral("The member \"%1\" cannot be read: %2").arg(Name, error.Message()));
    }
}

// A member the file may lack: one that cannot be read counts as missing.
std::optional<QByteArray> OptionalMember(const TZipFile& Zip, const QString& Name)
{
    try {
        return Member(Zip, Name);
    } catch (const EArchiveError&) {
        return std::nullopt;
    }
}

std::int32_t LayoutVersion(const TZipFile& Zip)
{
    // A header that is there but cannot be read refuses the file: read as
    // layout 0, the sections of "set" would be taken from the wrong places.
    const std::optional<QByteArray> header = Member(Zip, ArchiveFormat::HeaderMember);
    if (!header)
        return 0; // written before the header existed
    // Byte 3 of the header as read into a zero-filled buffer of its size.
    const std::int32_t version = header->size() > 3 ? static_cast<std::uint8_t>(header->at(3)) : 0;
    if (version > ArchiveFormat::NewestVersion)
        throw EArchiveError(EArchiveError::NewerLayout,
            QStringLiteral("The archive has layout %1, written by a newer program; this one reads up to layout %2.")
                .arg(version)
                .arg(ArchiveFormat::NewestVersion));
    return version;
}

} // namespace

QByteArray Write(const TArchiveContent& Content, const ArchiveFormat::TSectionSizes& Row, const QDateTime& Stamp)
{
    try {
        TZipWriter zip;
        zip.SetPassword(Password());
        zip.Add(ArchiveFormat::HeaderMember, ArchiveFormat::Header(Content.Version), Stamp);
        zip.Add(ArchiveFormat::SetMember, ArchiveFormat::JoinSections(Content.Sections, Row), Stamp);
        if (Content.Recording) {
            zip.Add(ArchiveFormat::ScopeMember, *Content.Recording, Stamp);
            zip.Add(ArchiveFormat::ObdScannerMember, Content.ObdScanner.value_or(QByteArray()), Stamp);
        }
        zip.Add(ArchiveFormat::LogMember, Content.OperatingLog.value_or(QByteArray()), Stamp);
        if (Content.ObdModuleInfo)
            zip.Add(ArchiveFormat::ObdInfoMember, *Content.ObdModuleInfo, Stamp);
        return zip.Finish();
    } catch (const EZipError& error) {
        throw EArchiveError(EArchiveError::WriteFailed, error.Message());
    }
}

void Save(const QString& FileName, const QByteArray& Archive)
{
    if (const std::optional<QString> failure = WholeWrite::Save(FileName, Archive))
        throw EArchiveError(EArchiveError::WriteFailed, *failure);
}

TArchiveContent Read(const QByteArray& Archive, std::int32_t Kind, const ArchiveFormat::TSectionSizeTable& Sizes)
{
    std::unique_ptr<TZipFile> zip;
    try {
        if (Archive.isEmpty())
            throw EZipError(QStringLiteral("the file is empty"));
        zip = std::make_unique<TZipFile>(Archive);
    } catch (const EZipError& error) {
        throw EArchiveError(EArchiveError::Unopened, QStringLiteral("Not a readable archive: %1").arg(error.Message()));
    }
    zip->SetPassword(Password());

    TArchiveContent content;
    content.Kind = Kind;
    content.Version = LayoutVersion(*zip);
    const std::int32_t version = content.Version;

    const std::optional<QByteArray> set = Member(*zip, ArchiveFormat::SetMember);
    if (!set)
        throw EArchiveError(EArchiveError::Rejected, QStringLiteral("The archive has no member \"set\"."));
    if (!ArchiveFormat::SplitSections(*set, version, Sizes[static_cast<size_t>(version)], content.Sections))
        throw EArchiveError(EArchiveError::Rejected,
            QStringLiteral("The member \"set\" has %1 bytes, too few for layout %2.").arg(set->size()).arg(version));

    // The module's blocks are optional: a member too short to hold both counts as absent.
    if (version > 4) {
        content.ObdModuleInfo = OptionalMember(*zip, ArchiveFormat::ObdInfoMember);
        if (content.ObdModuleInfo
            && content.ObdModuleInfo->size() < ArchiveFormat::ObdIdentitySize + ArchiveFormat::ObdSettingsSize)
            content.ObdModuleInfo.reset();
    }
    content.OperatingLog = OptionalMember(*zip, version == 0 ? ArchiveFormat::OldLogMember : ArchiveFormat::LogMember);

    if (Kind != ArchiveFormat::SettingsKind) {
        content.Recording
            = OptionalMember(*zip, version == 0 ? ArchiveFormat::OldScopeMember : ArchiveFormat::ScopeMember);
        if (content.Recording)
            content.Recording->truncate(ArchiveFormat::RecordingCapacity);
        if (version > 3) {
            content.ObdScanner = OptionalMember(*zip, ArchiveFormat::ObdScannerMember);
            if (content.ObdScanner)
                content.ObdScanner->truncate(ArchiveFormat::ObdScannerSize);
        }
    }
    return content;
}

QByteArray Load(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EArchiveError(EArchiveError::Unopened,
            QStringLiteral("The file %1 cannot be opened: %2").arg(FileName, file.errorString()));
    if (file.size() > MaxFileSize)
        throw EArchiveError(EArchiveError::Unopened,
            QStringLiteral("The file %1 is too large to be a settings or recording archive.").arg(FileName));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EArchiveError(EArchiveError::Unopened,
            QStringLiteral("The file %1 cannot be read: %2").arg(FileName, file.errorString()));
    return bytes;
}

} // namespace ArchiveFile
