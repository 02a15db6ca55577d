#pragma once
#include "controller/TBladSterownika.h"
#include "platform/vcl/TColor.h"

#include <vector>

class TAdvStringGrid;
class TModulJezyka;

// Fills an error grid: number, group and description of each error, the
// description (and the counter of a registered error) in the colour of a
// warning or an error.
class TErrorGridFiller {
public:
    static constexpr TColor WarningColour = 0xBBFFFF;
    static constexpr TColor ErrorColour = 11579647;

    static void Fill(TAdvStringGrid& Grid, const std::vector<TBladSterownika>& Errors, const TModulJezyka& Language);
    // The occurrence counter as shown: 0-3 count from 1, above that the
    // controller counts from 4.
    static unsigned CounterText(unsigned Counter);
};
