#pragma once
// Windows-1250, the code page in which the vehicle lists without a
// byte-order mark are written.
#include <QByteArrayView>
#include <QString>

namespace CodePage1250 {

QString Decode(QByteArrayView Bytes);

} // namespace CodePage1250
