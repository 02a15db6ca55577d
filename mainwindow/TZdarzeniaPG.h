#pragma once
#include <QDateTime>
#include <QString>

// One record of the main window's message history.
struct TZdarzeniaPG {
    QDateTime Time;
    // Length of the oscilloscope recording when the text was shown, in
    // seconds; NaN once the recording started again.
    double ScopeTime = 0;
    QString Text;
};
