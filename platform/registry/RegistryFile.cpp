/*
 * Turns a registry hive into the text of the options file and back. Format writes keys and values,
 * choosing for each value the most readable form that keeps its bytes. Parse and Readable share
 * ReadLine, which classifies one line without knowing its neighbours; the two differ in what they
 * do with a bad line. Parse refuses the whole file and leaves the caller's hive alone, while
 * Readable keeps what it can.
 */
#include "platform/registry/RegistryFile.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include <optional>
#include <set>

using namespace Registry;

namespace {

const QString Header = QStringLiteral("PELM-VUSK Registry 1");
const QString EndMark = QStringLiteral(";END");
const QString RootName = QStringLiteral("HKEY_CURRENT_USER");
// A quoted text, with \\ and \" as its only escapes.
const QString Quoted = QStringLiteral(R"re("((?:[^"\\]++|\\[\\"])*+)")re");
// The data of a value: a quoted text, a dword, or bytes with their type
// (none for REG_BINARY).
const QString Data = Quoted
    + QStringLiteral(
        R"re(|dword:([0-9a-fA-F]{8})|hex(?:\(([0-9a-fA-F]{1,8})\))?:((?:[0-9a-fA-F]{2}(?:,[0-9a-fA-F]{2})*+)?))re");

QRegularExpression Whole(const QString& Pattern)
{
    // Anchored at both ends, so that a line with anything left over after its data does not match.
    return QRegularExpression(QRegularExpression::anchoredPattern(Pattern),
        QRegularExpression::DotMatchesEverythingOption);
}

QString Quote(QString Text)
{
    // Backslashes are doubled first; the other way round, those added before quotes would be
    // doubled too. The text a"b\c becomes "a\"b\\c".
    return u'"' + Text.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\"")) + u'"';
}

QString Unquote(QString Text)
{
    static const QRegularExpression escape(QStringLiteral(R"(\\(.))"));
    return Text.replace(escape, QStringLiteral("\\1"));
}

// The text of a REG_SZ value when its bytes are exactly a printable text and
// one terminating NUL; otherwise none, and the value is written as bytes.
std::optional<QString> PlainText(const QByteArray& Data)
{
    QString text(Data.size() / 2, Qt::Uninitialized);
    qFromLittleEndian<char16_t>(Data.constData(), text.size(), text.data());
    // The bytes 41 00 00 00 give "A"; 41 00 lacks the terminator, and an odd count or no bytes at
    // all fails here as well.
    if (Data.size() % 2 || !text.endsWith(QChar()))
        return std::nullopt;
    text.chop(1);
    // The text must fit on one quoted line and survive UTF-8, which cannot carry an unpaired
    // surrogate.
    if (!TRegistryHive::IsValidValueName(text) || !text.isValidUtf16())
        return std::nullopt;
    return text;
}

QString FormatData(const TRegistryValue& Value)
{
    if (const auto text = Value.Type == REG_SZ ? PlainText(Value.Data) : std::nullopt)
        return Quote(*text);
    // A REG_DWORD of another length falls through to hex(4), since the dword form can only express
    // four bytes.
    if (Value.Type == REG_DWORD && Value.Data.size() == 4)
        return QString::asprintf("dword:%08x", qFromLittleEndian<quint32>(Value.Data.constData()));
    // The type is written in hex: REG_QWORD, 11, becomes hex(b). REG_BINARY is the form without a
    // type.
    const QString type = Value.Type == REG_BINARY ? QString() : QString::asprintf("(%x)", Value.Type);
    return QStringLiteral("hex") + type + u':' + QString::fromLatin1(Value.Data.toHex(','));
}

// The data of a value line: a text, a dword or bytes of any type.
TRegistryValue DataOf(const QRegularExpressionMatch& Line)
{
    // The groups are those of valueLine in ReadLine: 1 the name, 2 a quoted text, 3 a dword, 4 the
    // hex type, 5 the bytes. An empty quoted text still counts as captured, so it stays a string.
    if (Line.hasCaptured(2))
        return TRegistryValue::FromString(Unquote(Line.captured(2)));
    if (!Line.hasCaptured(3))
        return { Line.hasCaptured(4) ? Line.captured(4).toUInt(nullptr, 16) : REG_BINARY,
            QByteArray::fromHex(Line.captured(5).toLatin1()) };
    // The digits are the number, the stored bytes are little-endian: dword:00000003 becomes 03 00
    // 00 00.
    TRegistryValue value{ REG_DWORD, QByteArray(4, '\0') };
    qToLittleEndian(Line.captured(3).toUInt(nullptr, 16), value.Data.data());
    return value;
}

// The file's lines without their line breaks.
QStringList LinesOf(const QString& Text)
{
    // split returns at least one piece, so last() is valid even for an empty text.
    QStringList lines = Text.split(u'\n');
    if (lines.last().isEmpty())
        lines.removeLast(); // after the final line break
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return lines;
}

// One line between the header and the end mark, read on its own.
struct TBodyLine {
    enum TKind { Blank, Key, Value, BadKey, BadValue };
    TKind Kind = Blank;
    // Key: its path; Value: its name.
    QString Name;
    TRegistryValue Data;
};

TBodyLine ReadLine(const QString& Line)
{
    // The path after the root is optional; without it the capture is empty, which names the root
    // key itself.
    static const QRegularExpression keyLine
        = Whole(QStringLiteral(R"(\[)") + RootName + QStringLiteral(R"((?:\\(.*))?\])"));
    static const QRegularExpression valueLine
        = Whole(QStringLiteral("(?:@|") + Quoted + QStringLiteral(")=(?:") + Data + u')');
    if (Line.isEmpty())
        return {};
    if (Line.startsWith(u'[')) {
        const QRegularExpressionMatch key = keyLine.match(Line);
        if (!key.hasMatch() || !TRegistryHive::IsValidKeyPath(key.captured(1)))
            return { TBodyLine::BadKey, {}, {} };
        return { TBodyLine::Key, key.captured(1), {} };
    }
    // The unnamed value is written only as @. It leaves group 1 uncaptured, whereas "" captures an
    // empty name and is refused, so there are not two spellings of one value.
    const QRegularExpressionMatch value = valueLine.match(Line);
    const QString name = Unquote(value.captured(1));
    if (!value.hasMatch() || (value.hasCaptured(1) && name.isEmpty()) || !TRegistryHive::IsValidValueName(name))
        return { TBodyLine::BadValue, {}, {} };
    return { TBodyLine::Value, name, DataOf(value) };
}

} // namespace

namespace RegistryFile {

QByteArray Format(const TRegistryHive& Hive)
{
    QString text = Header + u'\n';
    const auto& keys = Hive.Keys();
    for (const auto& [folded, key] : keys) {
        // A key without values needs no line of its own when a key below it
        // has one: reading that line creates it.
        if (key.Values.empty()) {
            // The search goes by prefix because the next key in order need not be a child: "a!"
            // sorts between "a" and "a\b". Looking beyond "a\" finds "a\b" directly. The root
            // needs no line unless it has values.
            const QString below = folded.isEmpty() ? folded : folded + u'\\';
            const auto next = keys.upper_bound(below);
            if (folded.isEmpty() || (next != keys.end() && next->first.startsWith(below)))
                continue;
        }
        text += QStringLiteral("\n[") + RootName + (key.Path.isEmpty() ? QString() : u'\\' + key.Path)
            + QStringLiteral("]\n");
        for (const auto& [foldedName, named] : key.Values)
            text += (named.Name.isEmpty() ? QStringLiteral("@") : Quote(named.Name)) + u'=' + FormatData(named.Value)
                + u'\n';
    }
    return (text + u'\n' + EndMark + u'\n').toUtf8();
}

bool Parse(const QByteArray& Bytes, TRegistryHive& Hive, QString& Error)
{
    auto fail = [&Error](qsizetype Line, const QString& Reason) {
        Error = Line > 0 ? QStringLiteral("line %1: %2").arg(Line).arg(Reason) : Reason;
        return false;
    };
    if (Bytes.contains('\0'))
        return fail(0, QStringLiteral("the file holds binary data"));
    // Stateless, so that a character cut off at the end of the input counts as an error instead of
    // being held back for more bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(Bytes);
    if (decoder.hasError())
        return fail(0, QStringLiteral("the file is not UTF-8 text"));
    // Also guarantees at least one line, which first() and last() below rely on.
    if (!text.endsWith(u'\n'))
        return fail(0, QStringLiteral("the file is cut short"));
    const QStringList lines = LinesOf(text);
    if (lines.first() != Header)
        return fail(1, QStringLiteral("not an options file"));
    if (lines.last() != EndMark)
        return fail(0, QStringLiteral("the file is cut short"));

    // Filled apart from the caller's hive and moved there only after the last line has been read,
    // so that a failure changes nothing.
    TRegistryHive result;
    // Case-folded paths that had a line of their own. The hive cannot answer this, because a line
    // for a deeper key creates its parents, and a parent's own line may still follow.
    std::set<QString> sections;
    QString current;
    for (qsizetype n = 1; n + 1 < lines.size(); ++n) {
        const TBodyLine line = ReadLine(lines[n]);
        const qsizetype lineNo = n + 1;
        switch (line.Kind) {
        case TBodyLine::Blank:
            break;
        case TBodyLine::BadKey:
            return fail(lineNo, QStringLiteral("bad key line"));
        case TBodyLine::BadValue:
            return fail(lineNo, QStringLiteral("bad value line"));
        case TBodyLine::Key:
            if (!sections.insert(line.Name.toCaseFolded()).second)
                return fail(lineNo, QStringLiteral("the key %1 appears twice").arg(line.Name));
            result.CreateKey(current = line.Name);
            break;
        case TBodyLine::Value:
            // An empty current cannot serve as the test, since it is also the path of the root.
            if (sections.empty())
                return fail(lineNo, QStringLiteral("a value outside any key"));
            if (result.Value(current, line.Name))
                return fail(lineNo, QStringLiteral("the value \"%1\" appears twice").arg(line.Name));
            result.SetValue(current, line.Name, line.Data);
            break;
        }
    }
    Hive = std::move(result);
    return true;
}

TRegistryHive Readable(const QByteArray& Bytes)
{
    TRegistryHive hive;
    // Empty until a key line reads, and again after a bad one, so that values below it do not land
    // in the previous key. The header and the end mark read as bad values and are passed over.
    std::optional<QString> current;
    for (const QString& text : LinesOf(QString::fromUtf8(Bytes))) {
        const TBodyLine line = ReadLine(text);
        if (line.Kind == TBodyLine::Key)
            hive.CreateKey(*(current = line.Name));
        else if (line.Kind == TBodyLine::BadKey)
            current.reset();
        else if (line.Kind == TBodyLine::Value && current && !hive.Value(*current, line.Name))
            hive.SetValue(*current, line.Name, line.Data);
    }
    return hive;
}

} // namespace RegistryFile
