/*
 * Lists firmware images found in zip archives and reads one back by name. Loading unpacks each
 * member, lets the header tests decide its kind and keeps just the leading bytes, so the images
 * themselves do not stay in memory. ReadMember therefore asks the source for the archive again and
 * unpacks the member anew.
 */
#include "mainwindow/TFirmwareCatalogue.h"

#include "foundation/MorvFirmImage.h"
#include "platform/zip/EZipError.h"
#include "platform/zip/TZipFile.h"

#include <algorithm>

namespace {

constexpr int ShortestMember = 16;

std::optional<TFirmwareCatalogue::TKind> KindOf(const QByteArray& Bytes)
{
    const qint64 length = Bytes.size();
    // The first test that passes decides the kind.
    if (MorvDeviceDef::IsFirmImageHeaderValid(Bytes, length))
        return TFirmwareCatalogue::Controller;
    if (MorvDeviceDef::IsObdModuleImageHeaderValid(Bytes, length))
        return TFirmwareCatalogue::ObdModule;
    if (MorvDeviceDef::IsSwitchImageHeaderValid(Bytes, length))
        return TFirmwareCatalogue::SwitchPanel;
    return std::nullopt;
}

} // namespace

TFirmwareCatalogue::TFirmwareCatalogue(TSource Source) : FSource(std::move(Source))
{
}

QString TFirmwareCatalogue::LoadEmbeddedFirmwareImages(int ResourceId)
{
    const std::optional<QByteArray> archive = FSource(ResourceId);
    if (!archive)
        return {};
    std::vector<TEntry> entries;
    try {
        const TZipFile zip(*archive);
        const QStringList names = zip.FileNames();
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QByteArray bytes = zip.Extract(i);
            if (bytes.size() < ShortestMember)
                continue;
            // A member of no known kind is left out without a message.
            if (const std::optional<TKind> kind = KindOf(bytes))
                entries.push_back({ *kind, names[i], bytes.left(HeaderSize) });
        }
    } catch (const EZipError& error) {
        // A damaged archive lists none of its members: half an archive
        // would offer images whose neighbours silently vanished.
        return error.Message();
    }
    // Entries are added in one go after the whole archive was read. Loading the same id twice
    // would list its members twice.
    FEntries.insert(FEntries.end(), entries.begin(), entries.end());
    return {};
}

QByteArray TFirmwareCatalogue::ReadMember(int ResourceId, const QString& Name) const
{
    const std::optional<QByteArray> archive = FSource(ResourceId);
    if (!archive)
        return {};
    try {
        const TZipFile zip(*archive);
        const qint64 index = zip.IndexOf(Name);
        // An unknown name gives empty bytes, the same answer as a missing or damaged archive.
        return index < 0 ? QByteArray() : zip.Extract(index);
    } catch (const EZipError&) {
        return {};
    }
}
