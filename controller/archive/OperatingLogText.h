#pragma once
// The operating-state logs as the archives keep them: 8-bit text, one entry
// a line, each line ended by CR LF.
#include "controller/TZdarzenieRejestruStanuPracy.h"
#include "controller/TZdarzenieRejestruStanuPracyOld.h"

#include <QByteArray>

#include <vector>

namespace OperatingLogText {

// "code;time" with three decimals and '.' as the decimal point.
QByteArray Format(const std::vector<TZdarzenieRejestruStanuPracy>& Log);
// The entries of the accepted lines: the code before the first ';', the
// time after it up to a second ';' (',' or '.' as the decimal point); lines
// with a code or time that is no number or is -1 are skipped.
std::vector<TZdarzenieRejestruStanuPracy> Parse(const QByteArray& Text);
// The older log: a line with a run of three spaces gives the trimmed texts
// before and after the first run; a line without gives itself and "-".
std::vector<TZdarzenieRejestruStanuPracyOld> ParseOld(const QByteArray& Text);

} // namespace OperatingLogText
