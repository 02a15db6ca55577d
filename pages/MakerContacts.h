#pragma once
#include <QString>

// How the maker is reached, as the About window shows it. Values of the
// deployment: the reserved ".example" names stand until a maker sets its own.
namespace MakerContacts {

inline const QString Name = QStringLiteral("PELM");
inline const QString Web = QStringLiteral("https://www.pelm.example");
inline const QString SupportMail = QStringLiteral("support@pelm.example");
inline const QString Telephones = QStringLiteral("+00 00 000 00 00\n+00 00 000 00 01");
inline const QString CopyrightLine = QStringLiteral("© PELM. All rights reserved.");

} // namespace MakerContacts
