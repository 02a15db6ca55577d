#pragma once
#include <QString>

// What the support report's fields may hold before they go into a mail.
namespace ReportFieldCheck {

// A character below the blank, DEL, or a line or paragraph separator.
bool HasControlCharacter(const QString& Text);
// One address of the form local@domain, with nothing around it: no name,
// no brackets, no blanks, no second address; 64 characters before the "@"
// and 254 in all at most.
bool IsPlainAddress(const QString& Text);

} // namespace ReportFieldCheck
