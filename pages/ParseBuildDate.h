#pragma once
#include <QDate>
#include <QString>

// The date of the compiler's build-date text ("May 31 2022", a blank in
// place of the tens digit of a one-digit day); an invalid date for a text of
// another shape.
QDate ParseBuildDate(const QString& Text);
