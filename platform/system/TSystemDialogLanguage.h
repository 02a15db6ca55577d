#pragma once
#include <QString>

// The dialogs Qt draws itself (colour and file choosers, the buttons of a
// message box) speak the program's language, from Qt's own translations.
class TSystemDialogLanguage {
public:
    // A locale name as "ru" or "uk"; without Qt's translations of it the
    // dialogs keep their English texts.
    static void Use(const QString& Locale);
};
