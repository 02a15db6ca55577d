// The controller's operating time and the service interval measured on it
// with its reminder.
#include "controller/TNamedWrite.h"
#include "controller/TSterownik.h"

#include <algorithm>

namespace {

constexpr int ServiceReminderAddress = 120;
constexpr int ServiceHoursAddress = 121;

} // namespace

std::int32_t TSterownik::OperatingSeconds() const
{
    const std::uint8_t* counter = ActiveBlock.Data() + TIdentyfikacjaSterownika::SecondCounter;
    // The hours are two bytes with the high one first, followed by minutes and seconds. The bytes
    // 1, 2, 30, 15 are 258 h 30 min 15 s, or 930615 seconds.
    return (counter[0] << 8 | counter[1]) * 3600 + counter[2] * 60 + counter[3];
}

std::int32_t TSterownik::ServiceIntervalSeconds() const
{
    // Here the low byte comes first, unlike in the operating counter: 44, 1 means 300 hours.
    return (Settings[ServiceHoursAddress] | Settings[ServiceHoursAddress + 1] << 8) * 3600;
}

std::int32_t TSterownik::SecondsToService() const
{
    // Becomes negative once the service is overdue.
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

bool TSterownik::WriteServiceReminder(std::uint8_t On, std::uint32_t Hours, const TWriteName& Name)
{
    // The hours are stored in two bytes; without the cap, 65536 would wrap to 0 and the service
    // would be due at once.
    const std::uint32_t stored = std::min<std::uint32_t>(Hours, 65535);
    Settings[ServiceReminderAddress] = On;
    Settings[ServiceHoursAddress] = static_cast<std::uint8_t>(stored);
    Settings[ServiceHoursAddress + 1] = static_cast<std::uint8_t>(stored >> 8);
    const TNamedWrite write(*this, Name);
    // The flag and both hour bytes are adjacent, so one write of three bytes covers them.
    return write.CanSend() && WriteSettingsBytes(ServiceReminderAddress, 3);
}
