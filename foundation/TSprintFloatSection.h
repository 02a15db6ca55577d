#pragma once

#include <QString>
#include <vector>

#include "platform/rtl/TFormatSettings.h"

// One section of a SprintFloat pattern: its analysis, the plain float-format
// pattern that formats the digits, and the layout of those digits back into
// the section.
class TSprintFloatSection {
public:
    struct TLayout {
        QString Text;
        bool Zero = false; // the section shows the value as zero
    };

    // `index`: 0 positive, 1 negative, 2 zero section.
    TSprintFloatSection(const QString& section, int index);

    // Zeros for the integer placeholders, "." with zeros up to the last 0 of
    // the fraction and # after it, "e+" with a zero per exponent placeholder.
    QString PlainPattern() const;

    // Lays out `formatted`, the absolute value formatted by PlainPattern()
    // with the decimal point ".".
    TLayout Lay(const QString& formatted, bool negative, const TFormatSettings& settings) const;

private:
    enum class TKind { Literal, Integer, Fraction, Exponent };
    struct TItem {
        TKind Kind;
        QString Text; // the literal text or the placeholder character
    };

    void AddLiteral(const QString& text);

    int FIndex;
    std::vector<TItem> FItems;
    QString FIntegerPlaceholders;
    QString FExponentPlaceholders; // those counted: before a point in the exponent
    int FFractionCount = 0;
    int FLastFractionZero = 0;
    bool FGrouping = false;
    bool FExponentGrouping = false;
    bool FLeadingPlus = false;
    bool FExponentPlus = false;
};
