#pragma once
#include "platform/rtl/TFormatSettings.h"

#include <QString>

namespace Vcl::Morvctrls {

// Which typed characters keep a spinner's text a number: a sign at the start
// or after the exponent letter, one exponent letter after a digit or
// separator, digits, one decimal separator, thousands separators and control
// characters. Before is the text in front of the caret.
class TSpinnerKeyFilter {
public:
    static bool Accepts(const QString& Before, QChar Key, const TFormatSettings& Settings);

private:
    static bool AcceptsSign(const QString& Before, const TFormatSettings& Settings);
    static bool AcceptsExponent(const QString& Before, const TFormatSettings& Settings);
    static bool AcceptsDigit(const QString& Before, const TFormatSettings& Settings);
    static bool AcceptsDecimal(const QString& Before, const TFormatSettings& Settings);
};

} // namespace Vcl::Morvctrls
