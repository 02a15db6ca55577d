/*
 * Splits a language file into lines and classifies each one. DecodeLines turns the raw bytes into
 * text before it looks for line ends, since in UTF-16 a line end is not a single byte. ParseLine
 * then takes one line at a time and keeps no state, so the caller must remember which section is
 * open.
 */
#include "foundation/LanguageFile.h"

#include "foundation/CodePage1251.h"

#include <QStringDecoder>

namespace LanguageFile {

namespace {

QString DecodeText(const QByteArray& Data)
{
    QByteArrayView bytes(Data);
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.sliced(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.sliced(2));
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.sliced(3));
    // Without a mark the text is in the 8-bit code page of the program's
    // languages, whatever the machine's own.
    return CodePage1251::Decode(bytes);
}

} // namespace

QStringList DecodeLines(const QByteArray& Data)
{
    QString text = DecodeText(Data);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start);
        // CR LF counts as one line end; without this step it would yield an extra empty line.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // A last line without a line end is kept, while a final line end adds no empty line.
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

QString Trim(QStringView Text)
{
    qsizetype first = 0;
    qsizetype last = Text.size();
    // In blank text first runs up to last, which leaves a valid slice of length 0.
    while (first < last && Text[first].unicode() <= 32)
        ++first;
    while (last > first && Text[last - 1].unicode() <= 32)
        --last;
    return Text.sliced(first, last - first).toString();
}

TLine ParseLine(QStringView Line)
{
    QString line = Trim(Line);
    TLine result;
    if (line.isEmpty())
        return result;
    if (line.startsWith(u'[')) {
        qsizetype close = line.indexOf(u']', 1);
        result.Kind = TLine::Section;
        // Without a closing bracket the name is the rest of the line; "[5] x" has close = 2 and
        // gives "5".
        result.Name = Trim(QStringView(line).sliced(1, (close < 0 ? line.size() : close) - 1));
        return result;
    }
    qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return result;
    QString key = Trim(QStringView(line).first(equals));
    QString value = Trim(QStringView(line).sliced(equals + 1));
    if (key.isEmpty() || value.isEmpty())
        return result;
    result.Kind = TLine::Key;
    result.Name = key;
    result.Value = value;
    return result;
}

} // namespace LanguageFile
