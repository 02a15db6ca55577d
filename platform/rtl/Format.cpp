/*
 * Expands a printf-like pattern by copying plain characters and parsing each placeholder into
 * flags, width and precision. Convert then matches the type letter against the argument's variant
 * type and builds the unsigned body, and Pad joins it with the sign and fills to the width.
 * Arguments are taken strictly in order, and a mismatch leaves through Fail as an exception, so no
 * partial text is returned.
 */
#include "platform/rtl/Format.h"

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/EConvertError.h"

#include <cmath>
#include <vector>

namespace {

struct TPlaceholder {
    bool Left = false;
    bool Plus = false;
    bool Blank = false;
    bool Zero = false;
    int Width = 0;
    // -1 means no precision was written, which differs from an explicit 0.
    int Precision = -1;
};

// Digits of |Value| in fixed point with Decimals digits after the point.
QString FixedDigits(double Value, int Decimals)
{
    // The record reads as 0.Digits × 10^Exponent, without trailing zeros. The sign is dropped here
    // because the caller adds it.
    const TFloatRec rec = SysUtils::FloatToDecimal(std::fabs(Value), 18, Decimals);
    if (rec.Kind == TFloatRec::TKind::NaN)
        return QStringLiteral("NAN");
    if (rec.Kind == TFloatRec::TKind::Infinite)
        return QStringLiteral("INF");
    const QString digits = QString::fromStdString(rec.Digits);
    const int whole = std::max(rec.Exponent, 0);
    // Zeros stripped from the digits come back here: 1200 arrives as "12" with exponent 4 and
    // becomes "1200".
    QString text = whole == 0 ? QStringLiteral("0") : digits.left(whole).leftJustified(whole, QLatin1Char('0'));
    if (Decimals > 0) {
        // A negative exponent counts the zeros after the point: 0.05 is "5" with exponent -1, so
        // two decimals give "0" + "5" and the text "0.05".
        QString fraction = QString(std::max(-rec.Exponent, 0), QLatin1Char('0')) + digits.mid(whole);
        text += QLatin1Char('.') + fraction.leftJustified(Decimals, QLatin1Char('0'), true);
    }
    return text;
}

QString Pad(const TPlaceholder& Placeholder, const QString& Sign, const QString& Body, bool Numeric)
{
    // The sign counts towards the width, and text that is already too wide is never cut.
    const int fill = Placeholder.Width - static_cast<int>(Sign.size() + Body.size());
    if (fill <= 0)
        return Sign + Body;
    if (Placeholder.Left)
        return Sign + Body + QString(fill, QLatin1Char(' '));
    // Zeros go between sign and digits, so width 6 turns -42 into "-00042". Left justification is
    // tested first and overrides the zero flag.
    if (Placeholder.Zero && Numeric)
        return Sign + QString(fill, QLatin1Char('0')) + Body;
    return QString(fill, QLatin1Char(' ')) + Sign + Body;
}

QString SignOf(const TPlaceholder& Placeholder, bool Negative)
{
    if (Negative)
        return QStringLiteral("-");
    if (Placeholder.Plus)
        return QStringLiteral("+");
    if (Placeholder.Blank)
        return QStringLiteral(" ");
    return {};
}

// Being noreturn, it lets the branches of Convert that end here go without a value.
[[noreturn]] void Fail(const QString& Pattern)
{
    throw EConvertError(QStringLiteral("Format \"%1\" does not fit its arguments").arg(Pattern));
}

QString Convert(const QString& Pattern, const TPlaceholder& Placeholder, QChar Type, const TFormatArg& Arg)
{
    switch (Type.unicode()) {
    case 'd':
    case 'i':
    // All three letters share this path, so a negative argument keeps its minus sign even under u.
    case 'u': {
        QString body;
        bool negative = false;
        if (const auto* s = std::get_if<std::int64_t>(&Arg)) {
            negative = *s < 0;
            // Negating in unsigned arithmetic keeps the lowest 64-bit value from overflowing; it
            // yields 9223372036854775808.
            body = QString::number(negative ? 0 - static_cast<std::uint64_t>(*s) : static_cast<std::uint64_t>(*s));
        } else if (const auto* u = std::get_if<std::uint64_t>(&Arg)) {
            body = QString::number(*u);
        } else {
            Fail(Pattern);
        }
        if (Placeholder.Precision > body.size())
            body = body.rightJustified(Placeholder.Precision, QLatin1Char('0'));
        // A given precision turns zero padding off: "%05.3d" with 7 gives two blanks and "007".
        return Pad(Placeholder, SignOf(Placeholder, negative), body, Placeholder.Precision < 0);
    }
    case 'f': {
        double value = 0;
        if (const auto* d = std::get_if<double>(&Arg))
            value = *d;
        else if (const auto* s = std::get_if<std::int64_t>(&Arg))
            value = static_cast<double>(*s);
        else if (const auto* u = std::get_if<std::uint64_t>(&Arg))
            value = static_cast<double>(*u);
        else
            Fail(Pattern);
        const QString body = FixedDigits(value, Placeholder.Precision < 0 ? 6 : Placeholder.Precision);
        // A body of only zeros and a point has rounded to zero, so -0.001 at two decimals prints
        // "0.00" without a minus.
        const bool zero = body.count(QLatin1Char('0')) + body.count(QLatin1Char('.')) == body.size();
        // Infinities and NaN are padded with blanks, since zeros before "INF" would make no sense.
        return Pad(Placeholder, SignOf(Placeholder, std::signbit(value) && !zero), body, std::isfinite(value));
    }
    case 's': {
        const auto* s = std::get_if<QString>(&Arg);
        if (!s)
            Fail(Pattern);
        return Pad(Placeholder, {}, Placeholder.Precision >= 0 ? s->left(Placeholder.Precision) : *s, false);
    }
    case 'c': {
        const auto* c = std::get_if<QChar>(&Arg);
        if (!c)
            Fail(Pattern);
        return Pad(Placeholder, {}, QString(*c), false);
    }
    default:
        Fail(Pattern);
    }
}

} // namespace

QString Format(const QString& Pattern, std::initializer_list<TFormatArg> Args)
{
    QString out;
    auto arg = Args.begin();
    const int n = static_cast<int>(Pattern.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = Pattern[i];
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        // An escaped percent sign takes no argument, so it is handled before any placeholder is
        // parsed.
        if (i + 1 < n && Pattern[i + 1] == QLatin1Char('%')) {
            out += c;
            ++i;
            continue;
        }
        TPlaceholder placeholder;
        // A 0 is a flag only before the width starts: "%08d" sets Zero and width 8, while "%10d"
        // has width 10 and no flag.
        for (++i; i < n; ++i) {
            const QChar f = Pattern[i];
            if (f == QLatin1Char('-'))
                placeholder.Left = true;
            else if (f == QLatin1Char('+'))
                placeholder.Plus = true;
            else if (f == QLatin1Char(' '))
                placeholder.Blank = true;
            else if (f == QLatin1Char('0'))
                placeholder.Zero = true;
            else
                break;
        }
        for (; i < n && Pattern[i].isDigit(); ++i)
            placeholder.Width = placeholder.Width * 10 + Pattern[i].digitValue();
        if (i < n && Pattern[i] == QLatin1Char('.')) {
            // A point without digits after it means precision 0, not the default.
            placeholder.Precision = 0;
            for (++i; i < n && Pattern[i].isDigit(); ++i)
                placeholder.Precision = placeholder.Precision * 10 + Pattern[i].digitValue();
        }
        // Catches a pattern that ends inside a placeholder as well as too few arguments; surplus
        // arguments are ignored.
        if (i >= n || arg == Args.end())
            Fail(Pattern);
        out += Convert(Pattern, placeholder, Pattern[i], *arg++);
    }
    return out;
}
