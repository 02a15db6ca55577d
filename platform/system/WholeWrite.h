#pragma once
#include <QByteArray>
#include <QString>

#include <optional>

// Writes a file whole or not at all: the bytes go to a temporary file that
// replaces the file only once every byte is on disk, so a failed write leaves
// an older file as it was. A file that reaches its size limit takes part of a
// write without an error and fails only the next one; buffered, that failure
// would come at the commit, which still replaces the file. Unbuffered writes
// repeated until every byte is taken see it, with its reason.
namespace WholeWrite {

// Nothing when the file is written, otherwise why it is not.
std::optional<QString> Save(const QString& Path, const QByteArray& Bytes);

} // namespace WholeWrite
