#pragma once
#include <QString>

// The message for a file the user saved that could not be written: it names
// the file and gives the system's reason, so that the user can choose
// another place.
namespace FileNotWritten {

// Message is a text of the language files; its "%1" takes the file's path,
// and a text without one gets the path on a line of its own.
QString Text(const QString& Message, const QString& Path, const QString& Reason);

} // namespace FileNotWritten
