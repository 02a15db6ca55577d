// The controller's operating time and the service interval measured on it
// with its reminder, the petrol map's maximum and the owner's
// correction-curve hook.
#include "controller/TSterownik.h"

#include "controller/CorrectionCurve.h"

#include <algorithm>

namespace {

constexpr int ServiceReminderAddress = 120;
constexpr int ServiceHoursAddress = 121;

} // namespace

std::int32_t TSterownik::OperatingSeconds() const
{
    const std::uint8_t* counter = ActiveBlock.Data() + TIdentyfikacjaSterownika::SecondCounter;
    return (counter[0] << 8 | counter[1]) * 3600 + counter[2] * 60 + counter[3];
}

std::int32_t TSterownik::ServiceIntervalSeconds() const
{
    return (Settings[ServiceHoursAddress] | Settings[ServiceHoursAddress + 1] << 8) * 3600;
}

std::int32_t TSterownik::SecondsToService() const
{
    return ServiceIntervalSeconds() - OperatingSeconds();
}

bool TSterownik::IsServiceDue() const
{
    return OperatingSeconds() >= ServiceIntervalSeconds();
}

bool TSterownik::IsServiceReminderOn() const
{
    return Settings[ServiceReminderAddress] != 0;
}

bool TSterownik::WriteServiceReminder(std::uint8_t On, std::uint32_t Hours)
{
    const std::uint32_t stored = std::min<std::uint32_t>(Hours, 65535);
    Settings[ServiceReminderAddress] = On;
    Settings[ServiceHoursAddress] = static_cast<std::uint8_t>(stored);
    Settings[ServiceHoursAddress + 1] = static_cast<std::uint8_t>(stored >> 8);
    return WriteSettingsBytes(ServiceReminderAddress, 3);
}

std::uint8_t TSterownik::PetrolMapMaximum() const
{
    return MaxByte(PetrolMap.data(), PetrolMap.size());
}

void TSterownik::UpdateMapMaximum()
{
    SetMapMaximum(PetrolMapMaximum());
}

void TSterownik::ExpandCorrectionCurve(int Table, const std::uint8_t* SettingsImage)
{
    if (OnExpandCorrectionCurve) {
        OnExpandCorrectionCurve(Table, SettingsImage);
        return;
    }
    // An upload must never send a stale table, chart or no chart.
    if (const int base = CorrectionCurve::Base(Table); base != 0)
        CorrectionCurve::Expand(SettingsImage ? SettingsImage : Settings.data(), base, CorrectionBuffer.data());
}
