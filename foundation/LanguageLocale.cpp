/*
 * Maps a language id to a Qt locale; an id other than 0 or Ukrainian gets the Russian one.
 */
#include "foundation/LanguageLocale.h"

#include "foundation/TModulJezyka.h"

namespace LanguageLocale {

QLocale Of(int LanguageId)
{
    switch (LanguageId) {
    case 0:
        return QLocale::system();
    case TModulJezyka::LanguageUkrainian:
        return QLocale(QLocale::Ukrainian, QLocale::Ukraine);
    default:
        return QLocale(QLocale::Russian, QLocale::Russia);
    }
}

} // namespace LanguageLocale
