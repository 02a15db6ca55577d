/*
 * Splits one section of a float format into literals and digit placeholders, then lays a number's
 * digits out over them. The constructor parses the section once into an ordered item list and
 * counts the placeholders of the integer, fraction and exponent parts. PlainPattern turns those
 * counts into a simple numeric pattern with '.' and "e+", and Lay splits the formatted text at the
 * same marks. Lay then walks the items in order, drawing digits from the matching part and copying
 * literals between them.
 */
#include "foundation/TSprintFloatSection.h"

#include <algorithm>

#include "foundation/TDigitRun.h"

TSprintFloatSection::TSprintFloatSection(const QString& section, int index) : FIndex(index)
{
    bool anyPlaceholder = false;
    bool inFraction = false;
    bool inExponent = false;
    bool exponentCounted = true;
    bool exponentMark = false;
    for (qsizetype pos = 0; pos < section.size(); ++pos) {
        const QChar c = section[pos];
        if (c == u'"' || c == u'\'') {
            // A quote without a partner runs to the end of the section. Placeholders inside quotes
            // are plain text.
            qsizetype end = section.indexOf(c, pos + 1);
            if (end < 0)
                end = section.size();
            AddLiteral(section.mid(pos + 1, end - pos - 1));
            pos = end;
        } else if (c == u'0' || c == u'#' || c == u'_') {
            anyPlaceholder = true;
            if (inExponent) {
                FItems.push_back({ TKind::Exponent, c });
                if (exponentCounted)
                    FExponentPlaceholders += c;
            } else if (inFraction) {
                FItems.push_back({ TKind::Fraction, c });
                ++FFractionCount;
                if (c == u'0')
                    FLastFractionZero = FFractionCount;
            } else {
                FItems.push_back({ TKind::Integer, c });
                FIntegerPlaceholders += c;
            }
        } else if (c == u'.') {
            // A point inside the exponent stops the counting: later placeholders still become
            // exponent items but add no digits to the pattern.
            if (inExponent)
                exponentCounted = false;
            else
                inFraction = true;
        } else if (c == u',') {
            (inExponent ? FExponentGrouping : FGrouping) = true;
        } else if (c == u'E' || c == u'e') {
            exponentMark = true;
            AddLiteral(c);
        } else if ((c == u'+' || c == u'-') && !inExponent) {
            // A sign starts the exponent once a placeholder, a point, an E or a leading plus has
            // come before it. In +0.0E+00 the first + sets FLeadingPlus, E stays a literal, and
            // the second + opens the exponent 00. A later sign inside the exponent is a literal.
            if (anyPlaceholder || inFraction || exponentMark || FLeadingPlus) {
                inExponent = true;
                FExponentPlus = c == u'+';
            } else if (c == u'+') {
                FLeadingPlus = true;
            }
        } else {
            AddLiteral(c);
        }
    }
}

void TSprintFloatSection::AddLiteral(const QString& text)
{
    // Neighbouring literals join into one item, whether they were quoted or not.
    if (!FItems.empty() && FItems.back().Kind == TKind::Literal)
        FItems.back().Text += text;
    else
        FItems.push_back({ TKind::Literal, text });
}

QString TSprintFloatSection::PlainPattern() const
{
    QString pattern(FIntegerPlaceholders.size(), u'0');
    if (FFractionCount > 0) {
        pattern += u'.';
        // Fraction places up to the last 0 are compulsory, so a # before it becomes 0 as well:
        // 0.#0 gives 0.00, while 0.0# stays 0.0#.
        pattern += QString(FLastFractionZero, u'0');
        pattern += QString(FFractionCount - FLastFractionZero, u'#');
    }
    if (!FExponentPlaceholders.isEmpty()) {
        pattern += QStringLiteral("e+");
        pattern += QString(FExponentPlaceholders.size(), u'0');
    }
    return pattern;
}

TSprintFloatSection::TLayout TSprintFloatSection::Lay(const QString& formatted, bool negative,
    const TFormatSettings& settings) const
{
    QString mantissa = formatted;
    QString exponentDigits;
    QChar exponentSign;
    if (!FExponentPlaceholders.isEmpty()) {
        const qsizetype e = formatted.indexOf(u'e');
        if (e >= 0) {
            mantissa = formatted.left(e);
            exponentDigits = formatted.mid(e + 1);
            if (!exponentDigits.isEmpty() && (exponentDigits[0] == u'+' || exponentDigits[0] == u'-')) {
                exponentSign = exponentDigits[0];
                exponentDigits.remove(0, 1);
            }
        }
    }
    const qsizetype point = mantissa.indexOf(u'.');
    const QString fraction = point < 0 ? QString() : mantissa.mid(point + 1);

    TLayout layout;
    // Zero is judged from the formatted digits, not from the number: -0.001 formatted as 0.00
    // counts as zero and so gets no minus below. Section index 2 counts as zero whatever the
    // digits.
    layout.Zero = FIndex == 2
        || std::none_of(mantissa.cbegin(), mantissa.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; });

    TDigitRun integer(point < 0 ? mantissa : mantissa.left(point), FIntegerPlaceholders, FGrouping,
        settings.ThousandSeparator);
    TDigitRun exponent(exponentDigits, FExponentPlaceholders, FExponentGrouping, settings.ThousandSeparator);
    // A minus is kept whatever sign the section used, a plus only if the section wrote one.
    if (exponentSign == u'-' || (exponentSign == u'+' && FExponentPlus))
        exponent.PutSign(exponentSign);
    // Section index 1 gets no sign from here. In the others a minus takes the place of the leading
    // plus, but a negative number that rounded to zero still gets the plus.
    if (FIndex != 1) {
        if (negative && !layout.Zero)
            integer.PutSign(u'-');
        else if (FLeadingPlus)
            integer.PutSign(u'+');
    }

    qsizetype fractionTaken = 0;
    for (const TItem& item : FItems) {
        // Empty quotes leave a literal item without text, on which front() must not be called.
        const QChar placeholder = item.Text.isEmpty() ? QChar() : item.Text.front();
        switch (item.Kind) {
        case TKind::Literal:
            layout.Text += item.Text;
            break;
        case TKind::Integer:
            layout.Text += integer.Take(placeholder);
            break;
        case TKind::Fraction:
            // Without integer placeholders the integer digits come here.
            layout.Text += integer.TakeRest();
            // The separator comes only with the first fraction digit, so 5 under 0.## prints as 5
            // with no separator. Past the last digit, _ holds its place with a space and the other
            // placeholders print nothing.
            if (fractionTaken < fraction.size()) {
                if (fractionTaken == 0)
                    layout.Text += settings.DecimalSeparator;
                layout.Text += fraction[fractionTaken];
            } else if (placeholder == u'_') {
                layout.Text += u' ';
            }
            ++fractionTaken;
            break;
        case TKind::Exponent:
            layout.Text += exponent.Take(placeholder);
            break;
        }
    }
    return layout;
}
