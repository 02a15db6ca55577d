#pragma once
// Windows-1251, the 8-bit code page of the program's two languages: the
// texts that the controller stores in 8-bit form (the vehicle block) are
// written and read in it, so that Cyrillic survives the round trip.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace CodePage1251 {

QString Decode(QByteArrayView Bytes);
// A character the code page lacks becomes '?'.
QByteArray Encode(const QString& Text);
// Every character of the text has a byte in the code page.
bool CanEncode(const QString& Text);

} // namespace CodePage1251
