#pragma once

#include <QString>

#include "platform/rtl/TFloatRec.h"
#include "platform/rtl/TFormatSettings.h"

// Lays a value out by a FormatFloat picture (see SysUtils::FormatFloat).
class TFloatPicture {
public:
    TFloatPicture(const QString& format, const TFormatSettings& settings);

    QString Format(long double value) const;

private:
    struct TSection {
        qsizetype Start = 0;
        int DigitCount = 0;
        int DecimalIndex = 0; // placeholders before the decimal point
        int FirstDigit = 0;   // integer places always shown (from the first 0)
        int LastDigit = 0;    // minus the fraction places always shown
        bool Grouping = false;
        bool Scientific = false;
    };

    // Start of section `index`, or -1 when it is missing or empty.
    qsizetype FindSection(int index) const;
    TSection ScanSection(qsizetype start) const;
    qsizetype SkipQuoted(qsizetype pos) const;
    QString Apply(const TSection& section, const TFloatRec& rec, bool minus) const;

    QString FFormat;
    TFormatSettings FSettings;
};
