#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/rtl/TFloatPicture.h"

namespace {
// Extended values carry this many significant digits, whatever is asked.
constexpr int ExtendedDigits = 18;
constexpr int GeneralPrecision = 15;

// The exact decimal expansion of a finite positive value: its significant
// digits (no leading zero) and the exponent e with value = 0.digits × 10^e.
void ExactDigits(long double value, std::string& digits, int& exponent)
{
    int binaryExponent = 0;
    const long double fraction = std::frexp(value, &binaryExponent);
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    binaryExponent -= 64;
    while ((mantissa & 1) == 0) {
        mantissa >>= 1;
        ++binaryExponent;
    }
    // value = mantissa × 2^binaryExponent has exactly -binaryExponent decimals
    // when the exponent is negative, so that many make the text exact.
    const int decimals = std::max(0, -binaryExponent);
    std::string text(std::size_t(5000 + decimals), '\0');
    const auto result
        = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    text.resize(std::size_t(result.ptr - text.data()));

    std::string sequence;
    std::size_t point = text.size();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '.')
            point = i;
        else
            sequence += text[i];
    }
    point = std::min(point, sequence.size());
    const std::size_t first = sequence.find_first_not_of('0');
    const std::size_t last = sequence.find_last_not_of('0');
    digits = sequence.substr(first, last - first + 1);
    exponent = int(point) - int(first);
}
}

namespace {
// Keeps the first `keep` digits, a dropped half or more rounding the kept
// part up; a carry out of the first digit gives "1" one place higher.
void RoundDigits(std::string& digits, int& exponent, long long keep)
{
    if (keep >= static_cast<long long>(digits.size()))
        return;
    if (keep < 0) {
        digits.clear();
        return;
    }
    const bool up = digits[std::size_t(keep)] >= '5';
    digits.resize(std::size_t(keep));
    if (up) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            --i;
        digits.resize(i);
        if (i == 0) {
            digits = "1";
            ++exponent;
        } else {
            ++digits[i - 1];
        }
    }
    const std::size_t last = digits.find_last_not_of('0');
    digits.resize(last == std::string::npos ? 0 : last + 1);
}

QString GeneralText(const TFloatRec& rec, const TFormatSettings& settings)
{
    if (rec.Kind == TFloatRec::TKind::NaN)
        return QStringLiteral("NAN");
    if (rec.Kind == TFloatRec::TKind::Infinite)
        return rec.Negative ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (rec.Digits.empty())
        return QStringLiteral("0");

    const QString digits = QString::fromLatin1(rec.Digits.data(), qsizetype(rec.Digits.size()));
    const int count = int(digits.size());
    QString text;
    if (rec.Negative)
        text += u'-';
    if (rec.Exponent > GeneralPrecision || rec.Exponent < -4) {
        text += digits.front();
        if (count > 1)
            text += settings.DecimalSeparator + digits.mid(1);
        text += u'E';
        text += QString::number(rec.Exponent - 1);
    } else if (rec.Exponent <= 0) {
        text += u'0';
        text += settings.DecimalSeparator;
        text += QString(-rec.Exponent, u'0');
        text += digits;
    } else {
        text += digits.left(rec.Exponent);
        if (count < rec.Exponent)
            text += QString(rec.Exponent - count, u'0');
        else if (count > rec.Exponent)
            text += settings.DecimalSeparator + digits.mid(rec.Exponent);
    }
    return text;
}
}

TFloatRec SysUtils::FloatToDecimal(long double value, int precision, int decimals)
{
    TFloatRec rec;
    rec.Negative = std::signbit(value) && value != 0;
    if (std::isnan(value)) {
        rec.Kind = TFloatRec::TKind::NaN;
        return rec;
    }
    if (std::isinf(value)) {
        rec.Kind = TFloatRec::TKind::Infinite;
        return rec;
    }
    if (value == 0)
        return rec;

    ExactDigits(std::fabs(value), rec.Digits, rec.Exponent);
    // The run-time library first takes the value to 18 digits, then rounds
    // that text: both steps round a half up.
    RoundDigits(rec.Digits, rec.Exponent, ExtendedDigits);
    const long long keep = std::min<long long>(std::clamp(precision, 1, ExtendedDigits),
        static_cast<long long>(rec.Exponent) + decimals);
    RoundDigits(rec.Digits, rec.Exponent, keep);
    if (rec.Digits.empty())
        rec.Exponent = 0;
    return rec;
}

QString SysUtils::FloatToStr(long double value, const TFormatSettings& settings)
{
    return GeneralText(FloatToDecimal(value, GeneralPrecision, 9999), settings);
}

QString SysUtils::FloatToStr(long double value)
{
    return FloatToStr(value, FormatSettings);
}

QString SysUtils::FormatFloat(const QString& format, long double value, const TFormatSettings& settings)
{
    return TFloatPicture(format, settings).Format(value);
}

QString SysUtils::FormatFloat(const QString& format, long double value)
{
    return FormatFloat(format, value, FormatSettings);
}

bool SysUtils::TryStrToFloat(const QString& text, long double& value, const TFormatSettings& settings)
{
    // The C form of the number: a point for the separator, nothing else
    // than the characters a number may hold.
    const QString trimmed = text.trimmed();
    std::string plain;
    plain.reserve(static_cast<size_t>(trimmed.size()));
    for (QChar c : trimmed) {
        if (c == settings.DecimalSeparator)
            plain += '.';
        else if ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'e' || c == u'E')
            plain += static_cast<char>(c.unicode());
        else
            return false;
    }
    // from_chars takes no plus sign of the mantissa.
    const char* first = plain.data();
    const char* last = first + plain.size();
    const bool negative = first != last && *first == '-';
    if (first != last && (*first == '+' || *first == '-'))
        ++first;
    if (first == last || *first == '+' || *first == '-')
        return false;
    long double parsed = 0;
    const auto [end, error] = std::from_chars(first, last, parsed, std::chars_format::general);
    if (error != std::errc() || end != last || !std::isfinite(parsed))
        return false;
    value = negative ? -parsed : parsed;
    return true;
}
