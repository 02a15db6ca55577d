/*
 * Turns operating-state log entries into text and text back into entries. Format and Parse handle
 * the current "code;time" form, while ParseOld only reads the older form of two texts parted by
 * spaces. Both readers cut the text with Lines first, so line endings are dealt with in one place.
 * The functions share no state and report no errors: Parse drops a line it cannot use, ParseOld
 * keeps every line.
 */
#include "controller/archive/OperatingLogText.h"

#include <QList>
#include <QString>

namespace OperatingLogText {

namespace {

QList<QByteArray> Lines(const QByteArray& Text)
{
    QList<QByteArray> lines = Text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the last line's ending
    // Cutting at LF and then dropping one CR accepts lines ended by CR LF or by LF alone.
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

// Trimmed of blanks and control characters at both ends.
QString Trimmed(const QByteArray& Text)
{
    qsizetype first = 0, last = Text.size();
    while (first < last && static_cast<unsigned char>(Text[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(Text[last - 1]) <= ' ')
        --last;
    return QString::fromLatin1(Text.mid(first, last - first));
}

} // namespace

QByteArray Format(const std::vector<TZdarzenieRejestruStanuPracy>& Log)
{
    // Not printf: its decimal point follows the user's locale.
    QByteArray text;
    // Type 3 at time 12.5 becomes "3;12.500" and CR LF.
    for (const TZdarzenieRejestruStanuPracy& entry : Log)
        text += QByteArray::number(entry.Type) + ';' + QByteArray::number(entry.Time, 'f', 3) + "\r\n";
    return text;
}

std::vector<TZdarzenieRejestruStanuPracy> Parse(const QByteArray& Text)
{
    std::vector<TZdarzenieRejestruStanuPracy> log;
    for (const QByteArray& line : Lines(Text)) {
        const qsizetype semicolon = line.indexOf(';');
        if (semicolon < 0)
            continue;
        QByteArray time = line.mid(semicolon + 1);
        // From "3;12,5;x" the time is cut to "12,5" and then read as 12.5.
        if (const qsizetype end = time.indexOf(';'); end >= 0)
            time.truncate(end);
        time.replace(',', '.');
        bool codeOk = false, timeOk = false;
        const int code = line.left(semicolon).trimmed().toInt(&codeOk);
        const double seconds = time.trimmed().toDouble(&timeOk);
        if (codeOk && timeOk && code != -1 && seconds != -1.0)
            log.emplace_back(code, seconds);
    }
    return log;
}

std::vector<TZdarzenieRejestruStanuPracyOld> ParseOld(const QByteArray& Text)
{
    std::vector<TZdarzenieRejestruStanuPracyOld> log;
    for (const QByteArray& line : Lines(Text)) {
        const qsizetype run = line.indexOf("   ");
        // With four spaces the run is found at the first; the fourth stays in front of the second
        // text and Trimmed removes it.
        if (run < 0)
            log.push_back({ QString::fromLatin1(line), QStringLiteral("-") });
        else
            log.push_back({ Trimmed(line.left(run)), Trimmed(line.mid(run + 3)) });
    }
    return log;
}

} // namespace OperatingLogText
