#pragma once
// What the identified controller's hardware and firmware can do: judged from
// the hardware numbers and firmware build stamps of its identification (an
// all-zero stamp counts as the newest firmware) and the feature bits of the
// identification and the settings block. It reads the controller's images in
// place. Main thread only.
#include "controller/TIdentyfikacjaSterownika.h"

#include <array>
#include <cstdint>

class TObdSide;

class TFirmwareCapabilities {
public:
    TFirmwareCapabilities(const TIdentyfikacjaSterownika& Active, const std::array<std::uint8_t, 256>& Settings,
        const TObdSide& Obd);
    TFirmwareCapabilities(const TFirmwareCapabilities&) = delete;
    TFirmwareCapabilities& operator=(const TFirmwareCapabilities&) = delete;

    // ---- by hardware number and build stamp
    static bool VersionAtLeast(std::uint8_t Hardware, const std::uint8_t* Stamp, std::uint8_t MinimumHardware,
        std::uint8_t Year, std::uint8_t Month, std::uint8_t Day);
    // On a firmware identity record (identification bytes 42-53, or an image's).
    static bool IdentityAtLeast(const std::uint8_t* Record, std::uint8_t Hardware, std::uint8_t Year,
        std::uint8_t Month, std::uint8_t Day);
    static bool IdentityAtLeast(const std::uint8_t* Record, std::uint8_t Hardware, const std::uint8_t* Date);
    static bool IdentityAllowsDigitalPanel(const std::uint8_t* Record);
    static bool IdentityInFirmwareWindow(const std::uint8_t* Record);
    bool HasFeature(std::uint8_t Hardware, std::uint8_t Year, std::uint8_t Month, std::uint8_t Day) const;
    bool ControllerAtLeast(std::uint8_t Hardware, const std::uint8_t* Date) const;
    // The build stamp's date alone: an unstamped firmware fails.
    bool BuildDateFrom(std::uint8_t Year, std::uint8_t Month, std::uint8_t Day) const;
    bool IsHardwareCode19To21() const;
    bool SupportsRefuelLog() const;
    bool SupportsTightnessTest() const;
    bool SupportsForcedFuelSwitch() const;
    bool SupportsSwitchTestCommand() const;
    bool SupportsPasswordLock() const;
    bool SupportsDigitalPanel() const;
    bool InFirmwareWindow() const;
    bool IsHardwareCode19To21InWindow() const;
    bool Lambda1InputAllowed() const;
    bool AllowsLambda1Setting() const;
    bool IsModelGroup56() const;
    bool Lambda1InputFitted() const;
    bool Lambda2InputFitted() const;
    int Lambda1InputUse() const;
    bool Lambda1InputFree() const;
    bool HasLambda1Input() const;
    bool HasLambda2Input() const;
    bool SupportsErrorDeletionPeriod() const;
    bool SupportsInstantErrorDeletion() const;
    bool HasFirmwareFrom20101006() const;
    bool HasFirmwareFrom20110520() const;
    bool IsHardwareCode20AndHw83() const;
    bool HasChangeHistory() const;

    // ---- feature bits
    bool HasInjectorPressureInput() const;
    bool HasFreezeFrames() const;
    bool HasCylinderFlags() const;
    bool HasObdMaps() const;
    bool HasObdFeature() const;
    bool HasSecondBank() const;
    bool IsModel42() const;
    // 48, 56, 24 or 32 by the group of a controller type letter; -1 for none.
    static std::int32_t TypeLetterClass(std::uint8_t Letter);

private:
    const TIdentyfikacjaSterownika& FActive;
    const std::array<std::uint8_t, 256>& FSettings;
    const TObdSide& FObd;
};
