#pragma once

#include <QString>

// Lays the digits of one number field of a SprintFloat pattern (the integer
// part or the exponent) onto the field's placeholders 0, # and _. The first
// placeholder takes the digits that exceed the placeholders; a leading zero
// shows on 0 only, as nothing on # and as a blank on _.
class TDigitRun {
public:
    // `placeholders`: the field's counted placeholder characters in order.
    TDigitRun(const QString& digits, const QString& placeholders, bool grouping, QChar thousandSeparator);

    // Puts a sign in place of the last leading zero that falls on # or _, or
    // in front when there is none, so that it lands before the first shown
    // digit.
    void PutSign(QChar sign);

    // What the next placeholder shows.
    QString Take(QChar placeholder);
    // The characters no placeholder has taken.
    QString TakeRest();

private:
    QString Show(qsizetype count, QChar placeholder);

    QString FDigits;
    QString FPlaceholders;
    bool FGrouping;
    QChar FThousandSeparator;
    qsizetype FNext = 0;
    qsizetype FTaken = 0;
    qsizetype FDigitsLeft = 0;
    bool FStarted = false;
};
