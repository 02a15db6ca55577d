#include "platform/registry/RegistryFile.h"

#include "platform/registry/RegistryTypes.h"

#include <QStringDecoder>
#include <QStringList>
#include <QtEndian>

#include <set>

namespace {

const QString Header = QStringLiteral("PELM-VUSK Registry 1");
const QString EndMark = QStringLiteral(";END");
const QString RootName = QStringLiteral("HKEY_CURRENT_USER");

QString Quote(const QString& text)
{
    QString quoted = QStringLiteral("\"");
    for (QChar c : text) {
        if (c == u'\\' || c == u'"')
            quoted += u'\\';
        quoted += c;
    }
    return quoted + u'"';
}

QString HexBytes(const QByteArray& data)
{
    QString text;
    text.reserve(data.size() * 3);
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (i)
            text += u',';
        text += QString::asprintf("%02x", static_cast<unsigned char>(data[i]));
    }
    return text;
}

// The text of a REG_SZ value when its bytes are exactly a printable text and
// one terminating NUL; otherwise none, and the value is written as bytes.
bool PlainText(const QByteArray& data, QString& text)
{
    if (data.size() < 2 || data.size() % 2)
        return false;
    const qsizetype length = data.size() / 2 - 1;
    text.resize(length);
    for (qsizetype i = 0; i <= length; ++i) {
        char16_t c = qFromLittleEndian<char16_t>(data.constData() + 2 * i);
        if (i == length)
            return c == 0;
        if (c < 0x20 || c == 0x7F)
            return false;
        text[i] = QChar(c);
    }
    return false;
}

QString FormatData(const TRegistryValue& value)
{
    QString text;
    if (value.Type == Registry::REG_SZ && PlainText(value.Data, text) && text.isValidUtf16())
        return Quote(text);
    if (value.Type == Registry::REG_DWORD && value.Data.size() == 4)
        return QString::asprintf("dword:%08x", qFromLittleEndian<quint32>(value.Data.constData()));
    if (value.Type == Registry::REG_BINARY)
        return QStringLiteral("hex:") + HexBytes(value.Data);
    return QString::asprintf("hex(%x):", value.Type) + HexBytes(value.Data);
}

// Reads one line of the file; each step consumes what it accepts.
class TLineReader {
public:
    explicit TLineReader(const QString& line) : line_(line) {}

    bool AtEnd() const { return pos_ == line_.size(); }

    bool Skip(QStringView word)
    {
        if (!QStringView(line_).mid(pos_).startsWith(word))
            return false;
        pos_ += word.size();
        return true;
    }

    bool Quoted(QString& text)
    {
        if (!Skip(u"\""))
            return false;
        text.clear();
        while (pos_ < line_.size()) {
            QChar c = line_[pos_++];
            if (c == u'"')
                return true;
            if (c == u'\\') {
                if (pos_ == line_.size() || (line_[pos_] != u'\\' && line_[pos_] != u'"'))
                    return false;
                c = line_[pos_++];
            }
            text += c;
        }
        return false;
    }

    // minDigits to maxDigits hexadecimal digits.
    bool Hex(int minDigits, int maxDigits, quint32& value)
    {
        int digits = 0;
        value = 0;
        while (digits < maxDigits && pos_ < line_.size()) {
            int d = HexDigit(line_[pos_]);
            if (d < 0)
                break;
            value = value << 4 | static_cast<quint32>(d);
            ++pos_;
            ++digits;
        }
        return digits >= minDigits;
    }

    // Two-digit bytes separated by commas, up to the end of the line.
    bool Bytes(QByteArray& data)
    {
        data.clear();
        while (!AtEnd()) {
            if (!data.isEmpty() && !Skip(u","))
                return false;
            int high = pos_ + 1 < line_.size() ? HexDigit(line_[pos_]) : -1;
            int low = high >= 0 ? HexDigit(line_[pos_ + 1]) : -1;
            if (low < 0)
                return false;
            data.append(static_cast<char>(high << 4 | low));
            pos_ += 2;
        }
        return true;
    }

private:
    static int HexDigit(QChar c)
    {
        char16_t u = c.unicode();
        if (u >= '0' && u <= '9')
            return u - '0';
        if (u >= 'a' && u <= 'f')
            return u - 'a' + 10;
        if (u >= 'A' && u <= 'F')
            return u - 'A' + 10;
        return -1;
    }

    const QString& line_;
    qsizetype pos_ = 0;
};

bool ParseData(TLineReader& reader, TRegistryValue& value)
{
    QString text;
    quint32 number = 0;
    if (reader.Quoted(text)) {
        value = TRegistryValue::FromString(text);
        return reader.AtEnd();
    }
    if (reader.Skip(u"dword:")) {
        value.Type = Registry::REG_DWORD;
        value.Data.resize(4);
        const bool ok = reader.Hex(8, 8, number) && reader.AtEnd();
        qToLittleEndian(number, value.Data.data());
        return ok;
    }
    if (reader.Skip(u"hex:")) {
        value.Type = Registry::REG_BINARY;
        return reader.Bytes(value.Data);
    }
    if (reader.Skip(u"hex(") && reader.Hex(1, 8, number) && reader.Skip(u"):")) {
        value.Type = number;
        return reader.Bytes(value.Data);
    }
    return false;
}

} // namespace

namespace RegistryFile {

QByteArray Format(const TRegistryHive& hive)
{
    QString text = Header + u'\n';
    const auto& keys = hive.Keys();
    for (const auto& [folded, key] : keys) {
        // A key without values needs no line of its own when a key below it
        // has one: reading that line creates it.
        if (key.Values.empty()) {
            const QString below = folded.isEmpty() ? folded : folded + u'\\';
            auto next = keys.upper_bound(below);
            if (folded.isEmpty() || (next != keys.end() && next->first.startsWith(below)))
                continue;
        }
        text += QStringLiteral("\n[") + RootName;
        if (!key.Path.isEmpty())
            text += u'\\' + key.Path;
        text += QStringLiteral("]\n");
        for (const auto& [foldedName, named] : key.Values)
            text += (named.Name.isEmpty() ? QStringLiteral("@") : Quote(named.Name)) + u'=' + FormatData(named.Value)
                + u'\n';
    }
    text += u'\n' + EndMark + u'\n';
    return text.toUtf8();
}

bool Parse(const QByteArray& bytes, TRegistryHive& hive, QString& error)
{
    auto fail = [&error](qsizetype line, const QString& reason) {
        error = line > 0 ? QStringLiteral("line %1: %2").arg(line).arg(reason) : reason;
        return false;
    };
    if (bytes.contains('\0'))
        return fail(0, QStringLiteral("the file holds binary data"));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return fail(0, QStringLiteral("the file is not UTF-8 text"));
    if (!text.endsWith(u'\n'))
        return fail(0, QStringLiteral("the file is cut short"));

    QStringList lines = text.split(u'\n');
    lines.removeLast(); // after the final line break
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    if (lines.isEmpty() || lines.first() != Header)
        return fail(1, QStringLiteral("not an options file"));
    if (lines.last() != EndMark)
        return fail(0, QStringLiteral("the file is cut short"));

    TRegistryHive result;
    std::set<QString> sections;
    const QString rootPrefix = u'[' + RootName;
    const TRegistryHive::TKey* current = nullptr;
    for (qsizetype n = 1; n + 1 < lines.size(); ++n) {
        const QString& line = lines[n];
        const qsizetype lineNo = n + 1;
        if (line.isEmpty())
            continue;
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']') || !line.startsWith(rootPrefix))
                return fail(lineNo, QStringLiteral("bad key line"));
            QString path = line.mid(rootPrefix.size(), line.size() - rootPrefix.size() - 1);
            if (!path.isEmpty() && !path.startsWith(u'\\'))
                return fail(lineNo, QStringLiteral("bad key line"));
            path = path.mid(1);
            if (!TRegistryHive::IsValidKeyPath(path))
                return fail(lineNo, QStringLiteral("bad key name"));
            if (!sections.insert(path.toCaseFolded()).second)
                return fail(lineNo, QStringLiteral("the key %1 appears twice").arg(path));
            result.CreateKey(path);
            current = result.Key(path);
            continue;
        }
        if (!current)
            return fail(lineNo, QStringLiteral("a value outside any key"));
        TLineReader reader(line);
        QString name;
        if (!reader.Skip(u"@") && !(reader.Quoted(name) && !name.isEmpty()))
            return fail(lineNo, QStringLiteral("bad value name"));
        if (!TRegistryHive::IsValidValueName(name) || !reader.Skip(u"="))
            return fail(lineNo, QStringLiteral("bad value name"));
        TRegistryValue value;
        if (!ParseData(reader, value))
            return fail(lineNo, QStringLiteral("bad data of value \"%1\"").arg(name));
        if (result.Value(current->Path, name))
            return fail(lineNo, QStringLiteral("the value \"%1\" appears twice").arg(name));
        result.SetValue(current->Path, name, value);
    }
    hive = std::move(result);
    return true;
}

} // namespace RegistryFile
