/*
 * Decides whether a typed character may follow the text before the caret. Accepts sorts the
 * character by kind, and each kind's rule scans that text from the left with a small state.
 * Foreign characters are tolerated while the state is 0, as in a leading prefix; once the number
 * has begun they make the rule refuse.
 */
#include "controls/TSpinnerKeyFilter.h"

namespace Vcl::Morvctrls {

namespace {
bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}
bool IsSign(QChar c)
{
    return c == u'+' || c == u'-';
}
bool IsExponent(QChar c)
{
    return c == u'e' || c == u'E';
}
}

bool TSpinnerKeyFilter::Accepts(const QString& Before, QChar Key, const TFormatSettings& Settings)
{
    // Refused first, since the last line would let them through with the other control characters.
    if (Key == u'\r' || Key == u'\n')
        return false;
    if (IsSign(Key))
        return AcceptsSign(Before, Settings);
    if (IsExponent(Key))
        return AcceptsExponent(Before, Settings);
    if (IsDigit(Key))
        return AcceptsDigit(Before, Settings);
    if (Key == Settings.DecimalSeparator)
        return AcceptsDecimal(Before, Settings);
    return Key.unicode() < 32 || Key == Settings.ThousandSeparator;
}

bool TSpinnerKeyFilter::AcceptsSign(const QString& Before, const TFormatSettings& Settings)
{
    int state = 0;
    for (QChar c : Before) {
        if (IsSign(c) || IsDigit(c) || c == Settings.DecimalSeparator || c == Settings.ThousandSeparator)
            state = -1;
        else if (IsExponent(c))
            state = 1;
        else if (state != 0)
            return false;
    }
    // A sign fits in "" (0) and after "1e" (1), but not after "1" or "1e-" (-1).
    return state >= 0;
}

bool TSpinnerKeyFilter::AcceptsExponent(const QString& Before, const TFormatSettings& Settings)
{
    int state = 0;
    for (QChar c : Before) {
        if (IsSign(c))
            state = -1;
        else if (IsExponent(c))
            return false;
        else if (IsDigit(c) || c == Settings.DecimalSeparator || c == Settings.ThousandSeparator)
            state = 1;
        else if (state != 0)
            return false;
    }
    // Only 1 will do: "1" takes the letter, "" and "-" do not, and "1e" was refused in the loop.
    return state == 1;
}

bool TSpinnerKeyFilter::AcceptsDigit(const QString& Before, const TFormatSettings& Settings)
{
    int state = 0;
    for (QChar c : Before) {
        if (IsSign(c) || IsExponent(c) || IsDigit(c) || c == Settings.DecimalSeparator
            || c == Settings.ThousandSeparator)
            state = 1;
        else if (state != 0)
            return false;
    }
    return true;
}

bool TSpinnerKeyFilter::AcceptsDecimal(const QString& Before, const TFormatSettings& Settings)
{
    int state = 0;
    for (QChar c : Before) {
        if (IsSign(c) || IsDigit(c))
            state = 1;
        else if (c == Settings.DecimalSeparator)
            return false;
        else if (state != 0)
            return false;
    }
    return true;
}

} // namespace Vcl::Morvctrls
