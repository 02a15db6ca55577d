#pragma once
// The event group and flag byte of a live-data record turned into the codes
// of the conditions they report, in flag-bit order.
#include "controller/TZdarzenia.h"

namespace EventGroups {

// Codes the calibration adds to the list of current events.
constexpr TZdarzenia WaitingForFuel = 19;
constexpr TZdarzenia ReducerTemperatureFell = 900;
constexpr TZdarzenia ReducerTemperatureRose = 901;
constexpr TZdarzenia TimeDifferenceTooLarge = 902;
constexpr TZdarzenia WindowRestarted = 903;
// Codes of the two status levels of simultaneous fuel operation.
constexpr TZdarzenia BothFuels = 54;
constexpr TZdarzenia SecondaryFuel = 59;

TZdarzeniaList BuildEventList(std::int32_t Group, std::int32_t Flags);

} // namespace EventGroups
