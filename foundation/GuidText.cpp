/*
 * Converts 16-byte identifiers to and from dashed hexadecimal text. Scan and ToText both take the
 * dash places from IsDashBefore, so what one writes the other reads; FromText adds clearing on
 * failure.
 */
#include "foundation/GuidText.h"

#include "foundation/MyString.h"

namespace GuidText {

namespace {

// The places of the dashes and the byte that follows each pair of digits.
constexpr int DashAfterByte[] = { 4, 6, 8, 10 };

int HexDigit(QChar Character)
{
    // The range test comes before the narrowing: otherwise U+0130 would be cut to 0x30 and pass as
    // the digit 0.
    return Character.unicode() < 0x80 ? MyString::HexCharToIntDef(static_cast<char>(Character.unicode()), -1) : -1;
}

bool IsDashBefore(std::size_t Byte)
{
    for (const int at : DashAfterByte)
        if (static_cast<std::size_t>(at) == Byte)
            return true;
    return false;
}

} // namespace

// Bytes are stored as they are read, so a failure midway leaves the earlier ones changed. Text
// after the last digit is ignored.
bool Scan(const QString& Text, TBytes& Bytes)
{
    qsizetype at = 0;
    for (std::size_t byte = 0; byte < Bytes.size(); ++byte) {
        if (IsDashBefore(byte)) {
            if (at >= Text.size() || Text[at] != u'-')
                return false;
            ++at;
        }
        if (at + 1 >= Text.size())
            return false;
        const int high = HexDigit(Text[at]), low = HexDigit(Text[at + 1]);
        if (high < 0 || low < 0)
            return false;
        Bytes[byte] = static_cast<std::uint8_t>(high * 16 + low);
        at += 2;
    }
    return true;
}

bool FromText(const QString& Text, TBytes& Bytes)
{
    if (Scan(Text, Bytes))
        return true;
    Bytes.fill(0);
    return false;
}

QString ToText(const TBytes& Bytes)
{
    QString text;
    for (std::size_t byte = 0; byte < Bytes.size(); ++byte) {
        if (IsDashBefore(byte))
            text += u'-';
        text += QStringLiteral("%1").arg(Bytes[byte], 2, 16, QChar(u'0'));
    }
    return text;
}

} // namespace GuidText
