#pragma once

#include <QString>

#include "platform/rtl/TFloatRec.h"
#include "platform/rtl/TFormatSettings.h"

// Number texts with the rules of the Windows run-time library, independent
// of the C locale and of printf: halves round away from zero, extended values
// carry at most 18 significant digits.
namespace SysUtils {
// The value rounded to at most `precision` significant digits (1 to 18) and
// at most `decimals` digits after the decimal point, halves away from zero.
// A value that rounds to zero keeps its sign in Negative.
TFloatRec FloatToDecimal(long double value, int precision, int decimals);

// Picture formatting: 0 and # digit placeholders, . decimal point, , grouping,
// E+ E- e+ e- exponent, "..." and '...' literal text, up to three sections
// (positive;negative;zero). An empty pattern, an empty first section, NaN, the
// infinities and values of more than 18 integer digits without an exponent in
// the pattern give the general format (FloatToStr).
QString FormatFloat(const QString& format, long double value, const TFormatSettings& settings);
QString FormatFloat(const QString& format, long double value);

// General format: the shortest text of at most 15 significant digits, fixed
// when 0.00001 <= |value| < 10^15, else scientific ("1.5E20", "1E-7");
// "NAN", "INF", "-INF".
QString FloatToStr(long double value, const TFormatSettings& settings);
QString FloatToStr(long double value);

// Reads a number written with the settings' decimal separator: blanks
// around it, an optional sign, digits with at most one separator, an
// optional exponent. False, leaving value alone, for anything else and for
// a number beyond the extended range.
bool TryStrToFloat(const QString& text, long double& value, const TFormatSettings& settings);
}
