/*
 * Takes the separators from the system locale, keeping the struct's defaults where the locale
 * gives an empty text, and fills the global FormatSettings during static initialisation.
 */
#include "platform/rtl/TFormatSettings.h"

#include <QLocale>

TFormatSettings TFormatSettings::Create()
{
    const QLocale locale = QLocale::system();
    TFormatSettings settings;
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    if (!decimal.isEmpty())
        settings.DecimalSeparator = decimal.front();
    if (!group.isEmpty())
        settings.ThousandSeparator = group.front();
    return settings;
}

TFormatSettings FormatSettings = TFormatSettings::Create();
