/*
 * Joins the message, the path if no "%1" took it, and a non-empty reason, separated by line
 * breaks.
 */
#include "mainwindow/FileNotWritten.h"

namespace FileNotWritten {

QString Text(const QString& Message, const QString& Path, const QString& Reason)
{
    const QString named
        = Message.contains(QStringLiteral("%1")) ? Message.arg(Path) : Message + QLatin1Char('\n') + Path;
    return Reason.isEmpty() ? named : named + QLatin1Char('\n') + Reason;
}

} // namespace FileNotWritten
