#pragma once
#include "controls/wykres.h"

#include <QString>

class TOpcjeProgramuRejestr;

// A trace's display kept in the program's registry key under four values
// named after its live value: W<id>01 level, 02 gain (whole numbers only),
// 03 colour, 04 visible. The status strips (negative ids) are never kept.
class TScopeTraceStore {
public:
    // "W%03d%%02d" for the id: a pattern that still takes the value number.
    static QString NamePattern(int Id);
    static QString ValueName(int Id, int Value);
    // Reads what is kept over the defaults; a missing or damaged value keeps
    // the default, the gain rounded to a whole number.
    static void Load(TOpcjeProgramuRejestr& Store, TScopeChannelDisplay& Display, int Id,
        const TScopeChannelDisplay& Defaults);
    static void Save(TOpcjeProgramuRejestr& Store, const TScopeChannelDisplay& Display, int Id);
};
