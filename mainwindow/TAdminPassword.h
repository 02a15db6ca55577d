#pragma once
#include <QString>

// The administrator password: eight characters, kept in the program only
// scrambled and built when a typed text is checked against it.
class TAdminPassword {
public:
    // Whole and case-sensitive, as 8-bit text.
    static bool Matches(const QString& Typed);

private:
    static QByteArray Build();
};
