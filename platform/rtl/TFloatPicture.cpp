/*
 * Writes a number by a picture of 0 and # placeholders, with sections for positive, negative and
 * zero values parted by semicolons. Format picks a section by sign, ScanSection measures it, and
 * SysUtils::FloatToDecimal limits the digits to what it can show. Apply then walks the section
 * again and puts digits in place of the placeholders, so both walks must read quotes, exponents
 * and section ends alike. NaN, infinities, missing sections and fixed values that are too large go
 * to SysUtils::FloatToStr instead.
 */
#include "platform/rtl/TFloatPicture.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/SysUtils.h"

namespace {
// With no exponent in the picture, values beyond this many integer digits
// are written in the general format.
constexpr int MaxFixedDigits = 18;

bool IsQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

bool IsExponentSign(QChar c)
{
    return c == u'+' || c == u'-';
}
}

TFloatPicture::TFloatPicture(const QString& format, const TFormatSettings& settings)
    : FFormat(format)
    , FSettings(settings)
{
}

qsizetype TFloatPicture::SkipQuoted(qsizetype pos) const
{
    const QChar quote = FFormat[pos];
    ++pos;
    while (pos < FFormat.size() && FFormat[pos] != quote)
        ++pos;
    // An unclosed quote runs to the end of the picture, so the result must not pass
    // FFormat.size().
    return std::min(pos + 1, FFormat.size());
}

qsizetype TFloatPicture::FindSection(int index) const
{
    qsizetype pos = 0;
    int section = 0;
    while (section < index && pos < FFormat.size()) {
        // Semicolons inside quotes end no section. In 0.00;;nil section 1 is empty and gives -1,
        // while section 2 starts at position 6.
        if (FFormat[pos] == u';') {
            ++section;
            ++pos;
        } else if (IsQuote(FFormat[pos])) {
            pos = SkipQuoted(pos);
        } else {
            ++pos;
        }
    }
    if (section < index || pos >= FFormat.size() || FFormat[pos] == u';')
        return -1;
    return pos;
}

TFloatPicture::TSection TFloatPicture::ScanSection(qsizetype start) const
{
    TSection section;
    section.Start = start;
    int decimalIndex = -1;
    int firstZero = -1;
    int lastZero = 0;
    qsizetype pos = start;
    while (pos < FFormat.size() && FFormat[pos] != u';') {
        const QChar c = FFormat[pos];
        if (IsQuote(c)) {
            pos = SkipQuoted(pos);
            continue;
        }
        ++pos;
        if (c == u'0' || c == u'#') {
            if (c == u'0') {
                if (firstZero < 0)
                    firstZero = section.DigitCount;
                lastZero = section.DigitCount + 1;
            }
            ++section.DigitCount;
        } else if (c == u'.') {
            if (decimalIndex < 0)
                decimalIndex = section.DigitCount;
        } else if (c == u',') {
            section.Grouping = true;
        } else if ((c == u'E' || c == u'e') && pos < FFormat.size() && IsExponentSign(FFormat[pos])) {
            section.Scientific = true;
            ++pos;
            // These zeros set the width of the exponent and must not count as digit placeholders.
            while (pos < FFormat.size() && FFormat[pos] == u'0')
                ++pos;
        }
    }
    // #,##0.00 has 6 placeholders, 4 of them before the point. Its zeros give firstZero 3 and
    // lastZero 6, so FirstDigit is 4 - 3 = 1 and LastDigit is 4 - 6 = -2.
    section.DecimalIndex = decimalIndex < 0 ? section.DigitCount : decimalIndex;
    section.FirstDigit = firstZero < 0 ? 0 : std::max(0, section.DecimalIndex - firstZero);
    section.LastDigit = std::min(0, section.DecimalIndex - lastZero);
    return section;
}

QString TFloatPicture::Format(long double value) const
{
    if (!std::isfinite(value))
        return SysUtils::FloatToStr(value, FSettings);
    const int sign = value > 0 ? 0 : value < 0 ? 1 : 2;
    qsizetype start = FindSection(sign);
    if (start < 0)
        start = FindSection(0);
    if (start < 0)
        return SysUtils::FloatToStr(value, FSettings);

    TSection section = ScanSection(start);
    const int precision = section.Scientific ? section.DigitCount : MaxFixedDigits;
    const int decimals = section.Scientific ? 9999 : section.DigitCount - section.DecimalIndex;
    const TFloatRec rec = SysUtils::FloatToDecimal(value, precision, decimals);
    if (!section.Scientific && rec.Exponent > MaxFixedDigits)
        return SysUtils::FloatToStr(value, FSettings);

    // A value that rounds away, such as 0.001 with 0.00, moves to the zero section if there is
    // one.
    if (rec.Digits.empty() && sign != 2) {
        const qsizetype zero = FindSection(2);
        if (zero >= 0)
            section = ScanSection(zero);
    }
    // Only the first section starts at 0. A negative section brings its own sign, so no minus is
    // added for it.
    return Apply(section, rec, rec.Negative && section.Start == 0);
}

QString TFloatPicture::Apply(const TSection& section, const TFloatRec& rec, bool minus) const
{
    QString out;
    if (minus)
        out += u'-';

    const int digitCount = int(rec.Digits.size());
    int used = 0;
    int place = 0; // integer places still to come; 0 = first fraction place
    int delta = 0; // value's integer digits beyond the picture's (or missing)
    int exponent = 0;
    if (section.Scientific) {
        place = section.DecimalIndex;
        // 0.00E+00 with digits 123 and rec.Exponent 4 keeps one digit before the point, so the
        // exponent is 3 and the text 1.23E+03.
        exponent = digitCount > 0 ? rec.Exponent - section.DecimalIndex : 0;
    } else {
        delta = rec.Exponent - section.DecimalIndex;
        place = delta > 0 ? rec.Exponent : section.DecimalIndex;
    }

    const auto writeDigit = [&](QChar digit) {
        if (place == 0)
            out += FSettings.DecimalSeparator;
        out += digit;
        --place;
        // place is already lowered here and counts the integer digits still to come: 1234 gets its
        // separator after the 1, with 3 to follow.
        if (section.Grouping && place > 0 && place % 3 == 0)
            out += FSettings.ThousandSeparator;
    };
    const auto addDigit = [&] {
        // Once the digits run out, zeros are written only up to the last 0 of the picture: 1.5
        // stays 1.5 with 0.0# but becomes 1.50 with 0.00.
        if (used < digitCount)
            writeDigit(QChar::fromLatin1(rec.Digits[std::size_t(used++)]));
        else if (place <= section.LastDigit)
            --place;
        else
            writeDigit(u'0');
    };
    const auto putPlaceholder = [&] {
        // The picture has more integer places than the value. For 5, delta is -2 with both 000 and
        // ##0: the first writes two zeros, the second skips two places.
        if (delta < 0) {
            ++delta;
            if (place <= section.FirstDigit)
                writeDigit(u'0');
            else
                --place;
            return;
        }
        // The first placeholder also takes the surplus integer digits, so none is lost: 1234 with
        // 0 has delta 3 and writes all four here.
        for (; delta > 0; --delta)
            addDigit();
        addDigit();
    };

    qsizetype pos = section.Start;
    while (pos < FFormat.size() && FFormat[pos] != u';') {
        const QChar c = FFormat[pos];
        if (IsQuote(c)) {
            const qsizetype end = SkipQuoted(pos);
            // The last character is dropped only if it is the closing quote; in an unclosed text
            // it belongs to the text.
            const qsizetype closing = (end > pos + 1 && FFormat[end - 1] == c) ? end - 1 : end;
            out += FFormat.mid(pos + 1, closing - pos - 1);
            pos = end;
            continue;
        }
        ++pos;
        if (c == u'0' || c == u'#') {
            putPlaceholder();
        } else if (c == u'.' || c == u',') {
            // Written with the digits.
        } else if ((c == u'E' || c == u'e') && pos < FFormat.size() && IsExponentSign(FFormat[pos])) {
            const QChar exponentSign = FFormat[pos++];
            int width = 0;
            for (; pos < FFormat.size() && FFormat[pos] == u'0'; ++pos)
                ++width;
            out += c;
            if (exponent < 0)
                out += u'-';
            else if (exponentSign == u'+')
                out += u'+';
            const QString digits = QString::number(std::abs(exponent));
            out += QString(std::max<qsizetype>(0, width - digits.size()), u'0') + digits;
        } else {
            out += c;
        }
    }
    return out;
}
