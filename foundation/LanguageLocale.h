#pragma once
#include <QLocale>

// Where a language of the program is spoken: its dates and times take that
// locale's forms, and Qt's own dialogs its translations.
namespace LanguageLocale {

// The locale of a language id; the system's for 0, nothing loaded.
QLocale Of(int LanguageId);

} // namespace LanguageLocale
