#pragma once

#include <QChar>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <variant>

// One argument of Format: a whole number, a floating value, a text or a
// character.
using TFormatArg = std::variant<std::int64_t, std::uint64_t, double, QString, QChar>;

// printf-shaped formatting independent of the C locale: %[flags][width][.precision]
// with the flags - (left-justify), + (sign), blank (blank for the sign), 0
// (zero padding), and the types d i u (whole numbers), f (fixed point, halves
// away from zero, precision 6 when none), s (text, precision cuts it), c
// (character) and %%. An argument of the wrong kind or a missing one raises
// EConvertError naming the format.
QString Format(const QString& Pattern, std::initializer_list<TFormatArg> Args);
