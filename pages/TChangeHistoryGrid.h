#pragma once
#include "controller/TRekordZmiana.h"
#include "platform/vcl/TColor.h"

#include <QLocale>
#include <QString>

#include <list>

class TAdvStringGrid;
class TModulJezyka;

// Fills the change-history grid: the newest change first, each with its
// date, its kind and the computer that made it; a controller's first
// connection with a computer stands out in light green.
class TChangeHistoryGrid {
public:
    static constexpr TColor FirstConnectionColour = 13893544;

    static void Fill(TAdvStringGrid& Grid, const std::list<TRekordZmiana>& History, const TModulJezyka& Language);
    // A date alone, a time alone when below one day, else both, in the
    // locale's forms.
    static QString DateText(TDateTime Date, const QLocale& Locale);
    // The computer's identifier as upper-case GUID text.
    static QString PcIdText(const TZapisZmiany::TPcId& PcId);
};
