// Services of the live-data parser, calibration, OBD model and change history
// that the model calls. They keep the images consistent; the procedures
// themselves come with their own unit.
#include "controller/TSterownik.h"

#include <algorithm>
#include <cstring>

void TSterownik::ApplyInjectionTimeScales()
{
    const std::uint8_t factors[2] = { ActiveBlock[TIdentyfikacjaSterownika::PetrolTimeFactor],
        ActiveBlock[TIdentyfikacjaSterownika::GasTimeFactor] };
    for (int n = 13; n <= 28; ++n) {
        const std::uint8_t factor = factors[(n - 13) % 2];
        LiveValues[n].Scale = factor * 0.001;
        LiveValues[n].Format = factor > 99 ? QStringLiteral("##0.0") : QStringLiteral("##0.00");
    }
}
