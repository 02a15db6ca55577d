/*
 * Saves bytes in a loop of partial writes; an early return skips the commit, so QSaveFile drops
 * the temporary file.
 */
#include "platform/system/WholeWrite.h"

#include <QSaveFile>

std::optional<QString> WholeWrite::Save(const QString& Path, const QByteArray& Bytes)
{
    QSaveFile file(Path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    qint64 written = 0;
    while (written < Bytes.size()) {
        const qint64 taken = file.write(Bytes.constData() + written, Bytes.size() - written);
        // Zero counts as failure too, or a write that takes nothing would repeat forever.
        if (taken <= 0)
            return file.errorString();
        written += taken;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}
