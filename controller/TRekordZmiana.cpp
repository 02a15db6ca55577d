/*
 * Counts whole days from the origin: 1900-01-01 gives 2.
 */
#include "controller/TRekordZmiana.h"

TDateTime TRekordZmiana::DateOf(const QDate& Day)
{
    static const qint64 Origin = QDate(1899, 12, 30).toJulianDay();
    return static_cast<TDateTime>(Day.toJulianDay() - Origin);
}
