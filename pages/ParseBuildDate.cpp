/*
 * Cuts the text at fixed places, month at 0, day at 4 and year at 7, and lets QDate judge the
 * combination.
 */
#include "pages/ParseBuildDate.h"

#include <QStringList>

QDate ParseBuildDate(const QString& Text)
{
    static const QStringList months{ QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar"),
        QStringLiteral("apr"), QStringLiteral("may"), QStringLiteral("jun"), QStringLiteral("jul"),
        QStringLiteral("aug"), QStringLiteral("sep"), QStringLiteral("oct"), QStringLiteral("nov"),
        QStringLiteral("dec") };
    const QString text = Text.toLower();
    // An unknown month gives -1 + 1 = 0, which is rejected below; "may" gives 4 + 1 = 5.
    const int month = static_cast<int>(months.indexOf(text.mid(0, 3).trimmed())) + 1;
    bool dayOk = false;
    bool yearOk = false;
    const int day = text.mid(4, 2).trimmed().toInt(&dayOk);
    const int year = text.mid(7, 5).trimmed().toInt(&yearOk);
    if (month == 0 || !dayOk || !yearOk)
        return {};
    return QDate(year, month, day);
}
