// The option filters of the setting editors that depend on the firmware.
#include "controller/TSterownik.h"

void TSterownik::FilterSetting15Option(int, int&) const
{
}

void TSterownik::FilterSetting20Option(int Index, int& Value) const
{
    if (Index < 0 || Index > 7 || Index == 4 || Index == 5)
        return;
    if (!(Index % 2 == 0 ? FCaps.Lambda1InputFitted() : FCaps.Lambda2InputFitted()))
        Value = -1;
}
