#pragma once
// Settings and recording archives on disk: a zip archive whose members are
// all encrypted with AES-256 under the archive password. Reading checks the
// whole archive before the caller takes anything from it: an optional member
// that cannot be read counts as missing, any other failure raises
// EArchiveError with a readable reason.
#include "controller/archive/TArchiveContent.h"

#include <QDateTime>

namespace ArchiveFile {

// The largest file taken for an archive: a full recording compresses to far
// less, so anything larger is not one of ours.
constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

// The archive bytes of the content in the written layout: "header", "set"
// (sections sized by Row), then "scope" and "morvobdscanner" when the content
// has a recording, "rsp", and "morvobdscannerInfo" when present. Every
// member carries the time stamp.
QByteArray Write(const TArchiveContent& Content, const ArchiveFormat::TSectionSizes& Row, const QDateTime& Stamp);
// Replaces the file with the bytes through a temporary file in its folder,
// so that a failed or interrupted save leaves the old file as it was; the
// system's reason in an EArchiveError when it cannot.
void Save(const QString& FileName, const QByteArray& Archive);

// Reads the members that a file of this kind (0 settings, other recording)
// and its layout hold; Sizes gives the section sizes per layout version.
TArchiveContent Read(const QByteArray& Archive, std::int32_t Kind, const ArchiveFormat::TSectionSizeTable& Sizes);
QByteArray Load(const QString& FileName);

} // namespace ArchiveFile
