#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// The text format of the language files: sections in square brackets and
// "key = value" lines.
namespace LanguageFile {

// The text's lines, decoded by its byte-order mark (UTF-16 LE or BE, UTF-8);
// without a mark, in the system's 8-bit encoding. Lines end in CR LF, LF or CR.
QStringList DecodeLines(const QByteArray& Data);

// Removes leading and trailing characters with codes up to 32.
QString Trim(QStringView Text);

struct TLine {
    enum TKind { Skip, Section, Key };
    TKind Kind = Skip;
    QString Name;  // the section's name, or the key
    QString Value; // the key's text
};

// "[name] anything" opens a section; "key = value" (the value may hold
// further "=") is a key line; a line without "=", with an empty key or an
// empty value is skipped, and so are comment lines ("// ...").
TLine ParseLine(QStringView Line);

} // namespace LanguageFile
