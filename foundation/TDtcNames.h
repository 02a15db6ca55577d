#pragma once
// The names of OBD trouble codes, from the code lists embedded in the
// program: zip archives each holding one CSV member of "code;name" lines. A
// member with a byte-order mark is UTF-8, one without Windows-1252. Codes no
// list names (the two auto-erase mode codes among them) take their name from
// the language file.
#include <QByteArray>
#include <QHash>
#include <QString>

class TModulJezyka;

class TDtcNames {
public:
    // The resources of the English and the Polish list.
    static constexpr int EnglishId = 9997, PolishId = 9998;
    static constexpr int LanguagePolish = 1;

    // Empties the names and reads the list of the language: the Polish one
    // for Polish, the English one for any other.
    void Load(int Language);
    // Adds the names of the member of an archive; a missing member or a
    // damaged archive ends the reading quietly, keeping what was read.
    void LoadArchive(const QByteArray* Archive, const QString& Member);
    void Clear() { FNames.clear(); }
    qsizetype Count() const { return FNames.size(); }

    // The code's name; for a valid code no list names, the language file's
    // text "DTC_<code>" of section 8, or empty.
    QString Name(const QString& Code, const TModulJezyka& Texts) const;

private:
    void AddLines(const QString& Text);

    QHash<QString, QString> FNames;
};
