#include "pages/TScopeCsv.h"

#include "controls/TScope.h"
#include "foundation/TModulJezyka.h"
#include "platform/system/WholeWrite.h"

#include <QLocale>

namespace {

// The items of a record: status, analog values, injection times.
constexpr int StatusItem = 0, AnalogItem = 1, InjectionItem = 2;
// The live values of the columns after the work state, in order.
constexpr int ValueColumns[] = { 1, 2, 3, 4, 7, 8, 9, 5, 6, 10 };
constexpr int FirstInjectionValue = 13, InjectionValues = 16, Cylinders = InjectionValues / 2;
constexpr double PetrolStep = 0.004, GasStep = 0.1;

int Word(const std::uint8_t* At)
{
    return At[0] | At[1] << 8;
}

QLocale UserLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace

QString TScopeCsv::Header(const TModulJezyka& Language)
{
    QStringList names{ Language.GetExtraText(80) };
    for (const int value : ValueColumns)
        names << Language.GetLiveParamName(static_cast<std::uint32_t>(value));
    for (int value = FirstInjectionValue; value < FirstInjectionValue + InjectionValues; ++value)
        names << Language.GetLiveParamName(static_cast<std::uint32_t>(value));
    return names.join(QLatin1Char(';'));
}

QStringList TScopeCsv::Lines(const TScope& Scope, const TModulJezyka& Language)
{
    QStringList lines{ Header(Language) };
    // One locale for the whole file: making it is dearer than a line.
    const QLocale locale = UserLocale();
    const int count = static_cast<int>(Scope.RecordCount());
    for (int record = 0; record < count; ++record) {
        const QString line = RecordLine(Scope, record, locale);
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

QString TScopeCsv::RecordLine(const TScope& Scope, int Record, const QLocale& Locale)
{
    const auto Real = [&](double Value) { return Locale.toString(Value, 'g', 15); };
    const auto Time = [&](double Value) { return Locale.toString(Value, 'f', 2); };
    // Every field lies inside its item, and each item read inside the
    // record: a record whose items run past its end is left out.
    const auto whole = [&](int Item, int Least) -> const std::uint8_t* {
        const std::uint8_t* content = Scope.FindRecordItem(Record, Item, 0, 0);
        if (!content || content[-1] < Least)
            return nullptr;
        return Scope.FindRecordItem(Record, Item, 0, content[-1]);
    };
    const std::uint8_t* status = whole(StatusItem, 7);
    const std::uint8_t* analog = whole(AnalogItem, 1);
    const std::uint8_t* injection = whole(InjectionItem, 0);
    if (!status || !analog || !injection)
        return {};
    // A controller with fewer analog inputs sends a shorter item: the
    // values it does not carry stay empty.
    const int analogLength = analog[-1];
    const auto analogWord
        = [&](int At, double Step) { return At + 2 <= analogLength ? Real(Word(analog + At) * Step) : QString(); };
    const auto temperature
        = [&](int At) { return At + 2 <= analogLength ? QString::number(Word(analog + At) - 128) : QString(); };
    QStringList fields{
        QString::number(status[0] & 3),
        QString::number(Word(status + 4) * 10),
        QString::number(status[6]),
        analogWord(0, 0.01),
        analogWord(2, 0.01),
        analogWord(4, 0.005),
        analogWord(6, 0.005),
        analogLength > 8 ? Real(analog[8] * 0.02) : QString(),
        temperature(10),
        temperature(12),
        analogWord(14, 0.005),
    };
    // Every line has a field under each column of the header, so that
    // spreadsheets keep the columns apart: the cylinders an engine lacks
    // stay empty.
    const int held = injection[-1] / 4;
    for (int cylinder = 0; cylinder < Cylinders; ++cylinder) {
        if (cylinder >= held) {
            fields << QString() << QString();
            continue;
        }
        const std::uint8_t* pair = injection + 4 * cylinder;
        fields << Time(Word(pair) * PetrolStep) << Time(Word(pair + 2) * GasStep);
    }
    return fields.join(QLatin1Char(';'));
}

QString TScopeCsv::DefaultName(const QString& Make, const QString& Model, const QDateTime& Now)
{
    const QString make = Make.trimmed().toUpper();
    const QString model = Model.trimmed().toUpper();
    return (make.isEmpty() ? QStringLiteral("Mark") : make) + QLatin1Char('_')
        + (model.isEmpty() ? QStringLiteral("Model") : model) + QLatin1Char('_')
        + Now.toString(QStringLiteral("yyyyMMdd_HHmmss"));
}

std::optional<QString> TScopeCsv::Save(const QString& Path, const QStringList& Lines)
{
    return WholeWrite::Save(Path, (Lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}
