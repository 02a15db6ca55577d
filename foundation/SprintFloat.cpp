#include "foundation/MyString.h"

#include <QStringList>
#include <cmath>
#include <vector>

#include "foundation/TSprintFloatSection.h"
#include "platform/rtl/SysUtils.h"

// Pattern characters:
//   0   digit that always shows
//   #   digit that shows nothing as a leading or trailing zero
//   _   digit that shows a blank as a leading or trailing zero
//   .   decimal point; in the exponent it ends the counted exponent digits
//   ,   grouping by three (mantissa, or exponent after its sign)
//   E e copied; an exponent sign may follow
//   + - before any digit placeholder: + shows a plus for values that are not
//       negative, - is dropped; after a placeholder, a point, an E or a
//       leading +: the exponent's sign (+ always shown, - only when negative)
//   ;   separates the positive, negative and zero sections (later ; literal)
//   "..." '...' literal text
// The sign of the value lands directly before its first shown digit.

namespace {
constexpr int MaxSections = 3;

QStringList SplitSections(const QString& pattern)
{
    QStringList sections;
    qsizetype start = 0;
    for (qsizetype pos = 0; pos < pattern.size(); ++pos) {
        const QChar c = pattern[pos];
        if (c == u'"' || c == u'\'') {
            const qsizetype end = pattern.indexOf(c, pos + 1);
            pos = end < 0 ? pattern.size() : end;
        } else if (c == u';' && sections.size() < MaxSections - 1) {
            sections.append(pattern.mid(start, pos - start));
            start = pos + 1;
        }
    }
    sections.append(pattern.mid(start));
    return sections;
}
}

QString MyString::SprintFloat(const QString& pattern, long double value, const TFormatSettings& settings)
{
    if (!std::isfinite(value))
        return SysUtils::FloatToStr(value, settings);

    const bool negative = value < 0;
    const long double magnitude = std::fabs(value);
    const TFormatSettings plain;
    const QStringList sections = SplitSections(pattern);
    std::vector<TSprintFloatSection::TLayout> layouts;
    for (qsizetype i = 0; i < sections.size(); ++i) {
        const TSprintFloatSection section(sections[i], int(i));
        const QString plainPattern = section.PlainPattern();
        const QString formatted = SysUtils::FormatFloat(plainPattern, magnitude, plain);
        // A value too large for a pattern without exponent comes back in the
        // general format; laying that out would drop its exponent.
        if (!plainPattern.isEmpty() && formatted.contains(u'E'))
            return SysUtils::FloatToStr(value, settings);
        layouts.push_back(section.Lay(formatted, negative, settings));
    }

    std::size_t chosen = 0;
    if (layouts.size() == 2)
        chosen = negative && !layouts[1].Zero ? 1 : 0;
    else if (layouts.size() == 3)
        chosen = negative ? (layouts[1].Zero ? 2 : 1) : (layouts[0].Zero ? 2 : 0);
    return layouts[chosen].Text;
}

QString MyString::SprintFloat(const QString& pattern, long double value)
{
    return SprintFloat(pattern, value, FormatSettings);
}
