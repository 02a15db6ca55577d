/*
 * Converts between bytes and hexadecimal text, cuts delimited text into tokens, compares strings
 * and picks the number out of a text. The hex writers build on Bin2HexA, and the separated forms
 * only regroup its digit pairs. The token functions all reduce to the zero-based
 * StringLengthToken0, which advances a position held by the caller, so repeated calls walk the
 * text. StringCompare runs two cursors side by side, with one TIntegerReader per string when
 * digits count as numbers. The TextRetrieveFloat functions share NumberSpan and differ in
 * character type and in where the separators come from.
 */
#include "foundation/MyString.h"

#include <cstdint>
#include <limits>
#include <utility>

namespace {
int HexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Expects an even number of digits, since they are taken two at a time. Two pairs need 2 * 3 - 1 =
// 5 characters, as in AB-CD; empty input leaves early because the same formula would give -1.
template <class TText, class TChar>
TText Separated(const QByteArray& pairs, TChar separator)
{
    TText text;
    if (pairs.isEmpty())
        return text;
    text.reserve(pairs.size() / 2 * 3 - 1);
    for (qsizetype i = 0; i < pairs.size(); i += 2) {
        if (i > 0)
            text += separator;
        text += TChar(pairs[i]);
        text += TChar(pairs[i + 1]);
    }
    return text;
}

// The digits the C library's string-to-integer conversion with base 0 reads
// at a position: blanks, a sign, then decimal, octal after 0, or hexadecimal
// after 0x. Values beyond 64 bits saturate.
class TIntegerReader {
public:
    // Keeps a reference, so the text must outlive the reader.
    explicit TIntegerReader(const QString& text) : FText(text) {}

    // Successive calls must not go back to a smaller pos, because the remembered blank end is
    // reused as long as it is not before pos. On failure value and end stay unchanged; pos is a
    // copy, so a caller may pass the same variable as pos and end.
    bool Read(qsizetype pos, qint64& value, qsizetype& end)
    {
        // Remembering the end of the last run of blanks keeps a long run
        // from being walked again at each of its positions.
        if (FBlankEnd < pos) {
            FBlankEnd = pos;
            while (FBlankEnd < FText.size() && IsBlank(FText[FBlankEnd]))
                ++FBlankEnd;
        }
        qsizetype i = FBlankEnd;
        bool negative = false;
        if (i < FText.size() && (FText[i] == u'+' || FText[i] == u'-'))
            negative = FText[i++] == u'-';
        int base = 10;
        if (i < FText.size() && FText[i] == u'0') {
            base = 8;
            // The prefix counts only if a hex digit follows. 0x1F reads as 31, while 0xG reads as
            // octal 0 and ends before the x.
            if (i + 2 < FText.size() && (FText[i + 1] == u'x' || FText[i + 1] == u'X')
                && HexValue(FText[i + 2].unicode()) >= 0) {
                base = 16;
                i += 2;
            }
        }
        // For octal the leading 0 is itself among the digits, so a lone 0 is a number; 08 gives 0
        // and ends before the 8.
        const qsizetype digits = i;
        constexpr std::uint64_t limit = std::uint64_t(1) << 63;
        std::uint64_t magnitude = 0;
        for (; i < FText.size(); ++i) {
            const int digit = HexValue(FText[i].unicode());
            if (digit < 0 || digit >= base)
                break;
            // Dividing first tests whether the next step would pass 2^63 without overflowing. Once
            // at the limit, the magnitude stays there while further digits are still consumed.
            magnitude = magnitude > (limit - std::uint64_t(digit)) / std::uint64_t(base)
                ? limit
                : magnitude * std::uint64_t(base) + std::uint64_t(digit);
        }
        if (i == digits)
            return false;
        // 2^63 fits no qint64, so the limit maps to the extreme value rather than being cast and
        // negated.
        if (negative)
            value = magnitude >= limit ? std::numeric_limits<qint64>::min() : -qint64(magnitude);
        else
            value = magnitude >= limit ? std::numeric_limits<qint64>::max() : qint64(magnitude);
        end = i;
        return true;
    }

private:
    static bool IsBlank(QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

    const QString& FText;
    qsizetype FBlankEnd = -1;
};

// Start and length of the number part of a text (see TextRetrieveFloatW).
template <class TCharAt>
std::pair<qsizetype, qsizetype> NumberSpan(qsizetype length, TCharAt charAt, const TFormatSettings& settings)
{
    // Signs, exponent letters and thousand separators are passed over but do not move first or
    // last, so they belong to the span only between digits or decimal separators. With ',' and '.'
    // as separators, "+1,234.5V" gives start 1 and length 7, and "12E+" gives "12".
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = charAt(i);
        if ((c >= u'0' && c <= u'9') || c == settings.DecimalSeparator) {
            if (first < 0)
                first = i;
            last = i;
        } else if (c != u'+' && c != u'-' && c != u'E' && c != u'e' && c != settings.ThousandSeparator) {
            break;
        }
    }
    return first < 0 ? std::pair<qsizetype, qsizetype>(0, 0) : std::pair(first, last - first + 1);
}
}

bool MyString::isCharUpperHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

bool MyString::isCharLowerHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

int MyString::HexCharToIntDef(char c, int Default)
{
    const int value = HexValue(static_cast<unsigned char>(c));
    return value < 0 ? Default : value;
}

char MyString::IntToHexCharDef(int value, char Default, bool upper)
{
    if (value < 0 || value > 15)
        return Default;
    return (upper ? HexMapUpperCase : HexMapLowerCase)[value];
}

QByteArray MyString::Bin2HexA(const void* data, qsizetype length, bool reverse, bool upper)
{
    QByteArray text;
    if (data == nullptr || length <= 0)
        return text;
    const auto* bytes = static_cast<const unsigned char*>(data);
    const char* map = upper ? HexMapUpperCase : HexMapLowerCase;
    text.resize(length * 2);
    for (qsizetype i = 0; i < length; ++i) {
        // Reversal affects the order of bytes, not of the two digits within one: 12 AB becomes
        // AB12.
        const unsigned char byte = bytes[reverse ? length - 1 - i : i];
        text[2 * i] = map[byte >> 4];
        text[2 * i + 1] = map[byte & 0x0F];
    }
    return text;
}

QByteArray MyString::ByteString2HexA(const void* data, qsizetype length, char separator, bool reverse, bool upper)
{
    return Separated<QByteArray, char>(Bin2HexA(data, length, reverse, upper), separator);
}

QString MyString::ByteString2HexW(const void* data, qsizetype length, QChar separator, bool reverse, bool upper)
{
    return Separated<QString, QChar>(Bin2HexA(data, length, reverse, upper), separator);
}

// Returns -1 on success, otherwise the index of the first character that is neither a hex digit
// nor a separator (code 32 or below). The array is cut to the bytes written only on success.
qsizetype MyString::Hex2Bin(const QString& text, QByteArray& bytes)
{
    // Each group needs at most one byte more than half its digits, and all
    // but the last are followed by a separator: (length + 1) / 2 is enough.
    bytes = QByteArray((text.size() + 1) / 2, '\0');
    qsizetype written = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i].unicode() <= 32) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < text.size() && HexValue(text[i].unicode()) >= 0)
            ++i;
        if (i < text.size() && text[i].unicode() > 32)
            return i;
        // A group is read as one number and stored lowest byte first, so an odd digit count leaves
        // its leading digit alone in the last byte: "ABC" gives BC 0A, "1234" gives 34 12, but "12
        // 34" gives 12 34.
        for (qsizetype low = i - 1; low >= start; low -= 2) {
            const int high = low - 1 >= start ? HexValue(text[low - 1].unicode()) : 0;
            bytes[written++] = char(high * 16 + HexValue(text[low].unicode()));
        }
    }
    bytes.resize(written);
    return -1;
}

// Length 0 means either an empty token or no text left; in the first case the position still moves
// past the delimiter. "a,,b" gives 1, 0, 1. A delimiter at the very end is not followed by another
// empty token, because the position then equals the size.
qsizetype MyString::StringLengthToken0(const QString& text, qsizetype& position, QChar delimiter)
{
    if (position < 0 || position >= text.size())
        return 0;
    const qsizetype found = text.indexOf(delimiter, position);
    const qsizetype end = found < 0 ? text.size() : found;
    const qsizetype length = end - position;
    position = found < 0 ? text.size() : found + 1;
    return length;
}

qsizetype MyString::StringLengthToken1(const QString& text, qsizetype& position, QChar delimiter)
{
    if (position < 1 || position > text.size())
        return 0;
    // One-based positions run from 1 to the size; after the last token the position is size + 1,
    // which the test above rejects on the next call.
    qsizetype zeroBased = position - 1;
    const qsizetype length = StringLengthToken0(text, zeroBased, delimiter);
    position = zeroBased + 1;
    return length;
}

qsizetype MyString::StringLengthToken(const QString& text, QChar delimiter)
{
    qsizetype position = 0;
    return StringLengthToken0(text, position, delimiter);
}

QString MyString::StringToken0(const QString& text, qsizetype& position, QChar delimiter)
{
    // The start must be saved first, as the length call moves position on to the next token.
    const qsizetype start = position;
    const qsizetype length = StringLengthToken0(text, position, delimiter);
    return length > 0 ? text.mid(start, length) : QString();
}

QString MyString::StringToken1(const QString& text, qsizetype& position, QChar delimiter)
{
    const qsizetype start = position;
    const qsizetype length = StringLengthToken1(text, position, delimiter);
    return length > 0 ? text.mid(start - 1, length) : QString();
}

QString MyString::StringToken(const QString& text, QChar delimiter)
{
    qsizetype position = 0;
    return StringToken0(text, position, delimiter);
}

bool MyString::StringToken0(const QString& text, QString& token, qsizetype& position, QChar delimiter)
{
    // This test is what tells an empty token (true) from the end of the text (false, token
    // untouched), so loops can rely on the result.
    if (position < 0 || position >= text.size())
        return false;
    token = StringToken0(text, position, delimiter);
    return true;
}

bool MyString::StringToken1(const QString& text, QString& token, qsizetype& position, QChar delimiter)
{
    if (position < 1 || position > text.size())
        return false;
    token = StringToken1(text, position, delimiter);
    return true;
}

bool MyString::StringToken(const QString& text, QString& token, QChar delimiter)
{
    if (text.isEmpty())
        return false;
    token = StringToken(text, delimiter);
    return true;
}

// Returns 1 when a sorts before b, 2 when they are equal and 3 when a sorts after b. A string that
// is a prefix of the other sorts first.
int MyString::StringCompare(const QString& a, const QString& b, unsigned flags)
{
    const bool ignoreCase = (flags & (CompareIgnoreCase | CompareLinguisticIgnoreCase)) != 0;
    const bool numbers = (flags & CompareDigitsAsNumbers) != 0;
    TIntegerReader readerA(a);
    TIntegerReader readerB(b);
    qsizetype i = 0;
    qsizetype j = 0;
    for (;;) {
        if (i >= a.size() || j >= b.size())
            return i >= a.size() ? (j >= b.size() ? 2 : 1) : 3;
        if (numbers) {
            qint64 valueA = 0;
            qint64 valueB = 0;
            const bool hasA = readerA.Read(i, valueA, i);
            const bool hasB = readerB.Read(j, valueB, j);
            // Where just one side has a number at its cursor, that side sorts first.
            if (hasA != hasB)
                return hasA ? 1 : 3;
            if (hasA) {
                if (valueA != valueB)
                    return valueA < valueB ? 1 : 3;
                // Equal values are skipped whatever their spelling, so "0x10" and "16" compare as
                // equal.
                continue;
            }
        }
        const QChar ca = a[i++];
        const QChar cb = b[j++];
        if (ca == cb)
            continue;
        const QChar lowerA = ca.toLower();
        const QChar lowerB = cb.toLower();
        if (lowerA != lowerB)
            return lowerA < lowerB ? 1 : 3;
        // The first difference in case decides at once, even if later letters differ. The larger
        // code sorts first, which puts "a" before "A".
        if (!ignoreCase)
            return ca > cb ? 1 : 3;
    }
}

QByteArray MyString::TextRetrieveFloatA(const QByteArray& text, const TFormatSettings& settings)
{
    // Latin-1 maps one byte to one character, so the span found is also valid as byte offsets into
    // text.
    const auto [start, length] = NumberSpan(
        text.size(), [&](qsizetype i) { return QChar::fromLatin1(text[i]); }, settings);
    return text.mid(start, length);
}

QByteArray MyString::TextRetrieveFloatA(const QByteArray& text)
{
    return TextRetrieveFloatA(text, FormatSettings);
}

QString MyString::TextRetrieveFloatW(const QString& text, const TFormatSettings& settings)
{
    const auto [start, length] = NumberSpan(
        text.size(), [&](qsizetype i) { return text[i]; }, settings);
    return text.mid(start, length);
}

QString MyString::TextRetrieveFloatW(const QString& text)
{
    return TextRetrieveFloatW(text, FormatSettings);
}
