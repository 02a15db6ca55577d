// Small services of the model: unit conversions and the unit system of the
// descriptors, the device-kind flags, the controller's silence, the
// trouble-code list's capacity and the OBD erase counter.
#include "controller/TSterownik.h"

#include <algorithm>

namespace {

// Each quantity has its own pair of unit indices, and the conversion below relies on the pairs not
// overlapping.
constexpr std::int32_t UnitBar = 2, UnitPsi = 27, UnitCelsius = 4, UnitFahrenheit = 26;
constexpr std::int32_t ImperialUnits = 1;
constexpr std::uint8_t SilenceArea = 15;

} // namespace

double TSterownik::CelsiusToFahrenheit(double X)
{
    return X * 1.8 + 32;
}

double TSterownik::FahrenheitToCelsius(double X)
{
    // The factor is 5/9, so 212 gives 100.
    return (X - 32) * 0.5555555555555556;
}

double TSterownik::BarToPsi(double X)
{
    return X * 14.503773779685869;
}

double TSterownik::PsiToBar(double X)
{
    return X * 0.0689475729;
}

double TSterownik::NoConversion(double X)
{
    return X;
}

// Chooses by quantity and not by the present unit, so a repeated call changes nothing: under
// system 1 both 2 and 27 give 27, under any other value both give 2. Indices outside the two pairs
// pass through.
std::int32_t TSterownik::UnitForUnitSystem(std::int32_t Unit, std::int32_t System)
{
    const bool imperial = System == ImperialUnits;
    if (Unit == UnitBar || Unit == UnitPsi)
        return imperial ? UnitPsi : UnitBar;
    if (Unit == UnitCelsius || Unit == UnitFahrenheit)
        return imperial ? UnitFahrenheit : UnitCelsius;
    return Unit;
}

void TSterownik::ApplyUnitSystem()
{
    // Only the unit indices change here; no stored number is converted.
    for (TParametrBiezacy& value : LiveValues)
        value.UnitIndex = UnitForUnitSystem(value.UnitIndex, UnitSystem);
    for (TNastawa& setting : Nastawy)
        setting.UnitIndex = UnitForUnitSystem(setting.UnitIndex, UnitSystem);
    ApplyLanguageTexts();
}

void TSterownik::ClearDeviceKinds()
{
    FIdentified = false;
    FDeviceKinds.fill(false);
    FObd.Module().Present = false;
}

bool TSterownik::RequestSilence()
{
    // The flag is set before sending and stays set even when the request returns false.
    FSilence = true;
    return SendRequest(SilenceArea, 0);
}

bool TSterownik::RequestTalk()
{
    FSilence = false;
    return SendRequest(SilenceArea, 1);
}
