#pragma once
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

class TModulJezyka;
class TScope;

// The oscilloscope's records as a CSV file: one header line, then one line
// a record with its work state, the controller's values and each
// cylinder's petrol and gas injection time; ";" between the fields, numbers
// with the user's decimal separator, UTF-8. Every line has as many fields
// as the header has columns. Records whose analog values are empty are
// left out; values a shorter analog item does not carry and the cylinders
// an engine lacks stay empty. The items of a record are found along its
// chain, so controllers with a longer status item read right too.
class TScopeCsv {
public:
    static QString Header(const TModulJezyka& Language);
    // The lines of every held record, header first.
    static QStringList Lines(const TScope& Scope, const TModulJezyka& Language);
    // MAKE_MODEL_yyyymmdd_hhmmss, "Mark" and "Model" for empty texts.
    static QString DefaultName(const QString& Make, const QString& Model, const QDateTime& Now);
    // The system's reason when the file cannot be written; nothing is then
    // left of it, and an older file of that name stays as it was.
    static std::optional<QString> Save(const QString& Path, const QStringList& Lines);

private:
    static QString RecordLine(const TScope& Scope, int Record, const QLocale& Locale);
};
