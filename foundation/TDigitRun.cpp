/*
 * Deals out the digits of a number from left to right, one placeholder at a time, and remembers
 * between calls how far it has got. PutSign works on the undealt text, so it has to come before
 * the first Take; TakeRest follows the last one.
 */
#include "foundation/TDigitRun.h"

#include <algorithm>

namespace {
bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}
}

TDigitRun::TDigitRun(const QString& digits, const QString& placeholders, bool grouping, QChar thousandSeparator)
    : FDigits(digits)
    , FPlaceholders(placeholders)
    , FGrouping(grouping)
    , FThousandSeparator(thousandSeparator)
{
    FDigitsLeft = std::count_if(FDigits.cbegin(), FDigits.cend(), IsDigit);
}

void TDigitRun::PutSign(QChar sign)
{
    // Digits beyond the placeholders all count as falling on the first one. With "0012" on "###0"
    // the second zero is the last to fit, giving "0-12".
    const qsizetype excess = std::max<qsizetype>(0, FDigits.size() - FPlaceholders.size());
    qsizetype target = -1;
    for (qsizetype i = 0; i < FDigits.size() && FDigits[i] == u'0'; ++i) {
        const qsizetype place = std::max<qsizetype>(0, i - excess);
        if (place < FPlaceholders.size() && FPlaceholders[place] != u'0')
            target = i;
    }
    if (target < 0) {
        FDigits.prepend(sign);
    } else {
        FDigits[target] = sign;
        --FDigitsLeft;
    }
}

QString TDigitRun::Take(QChar placeholder)
{
    qsizetype count = 1;
    // For "12345" on "##0" the first call takes three digits and the next two take one each; with
    // grouping the result is "12,345".
    if (FTaken++ == 0)
        count = std::max<qsizetype>(1, FDigits.size() - FPlaceholders.size() + 1);
    if (FNext >= FDigits.size())
        return placeholder == u'_' ? QStringLiteral(" ") : QString();
    return Show(count, placeholder);
}

QString TDigitRun::TakeRest()
{
    return Show(FDigits.size() - FNext, u'0');
}

QString TDigitRun::Show(qsizetype count, QChar placeholder)
{
    QString shown;
    for (; count > 0 && FNext < FDigits.size(); --count) {
        const QChar c = FDigits[FNext++];
        const bool digit = IsDigit(c);
        if (digit)
            --FDigitsLeft;
        if (!FStarted && placeholder != u'0' && c == u'0') {
            if (placeholder == u'_')
                shown += u' ';
            continue;
        }
        // A sign also sets this, so zeros after it are shown.
        FStarted = true;
        shown += c;
        if (digit && FGrouping && FDigitsLeft > 0 && FDigitsLeft % 3 == 0)
            shown += FThousandSeparator;
    }
    return shown;
}
