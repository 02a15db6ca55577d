#pragma once
// One entry of the change-history list: which PC made a change of which kind
// on which day. Kind -1 stands for a record without kind bits, -2 for the
// first connection of the controller with a PC.
#include "controller/TZapisZmiany.h"

#include <QDate>

#include <cstdint>

// A date as a day count from 1899-12-30, the fraction being the time of day.
using TDateTime = double;

struct TRekordZmiana {
    static constexpr std::int8_t NoKind = -1;
    static constexpr std::int8_t FirstConnection = -2;

    TZapisZmiany::TPcId PcId{};
    TDateTime Date = 0;
    std::int8_t Kind = NoKind;

    static TDateTime DateOf(const QDate& Day);
};
