#pragma once
#include <array>
#include <cstdint>

class TOpcjeProgramuRejestr;

// What the options dialog edits, as kept in the registry. Copied and
// compared as a whole.
struct TProgramOptions {
    static constexpr int HotKeyCount = 11;

    // Page hot keys: wizard, vehicle data, settings, calibration, map,
    // oscilloscope, errors, OBD, controller, firmware, digital switch panel.
    std::array<std::int32_t, HotKeyCount> HotKeys{};
    bool SeveralInstances = false;
    bool AskBeforeClosing = true;
    bool KeepWindowPosition = true;
    bool RememberGauges = true;
    bool CheckForUpdates = true;
    bool BluetoothAutoPairing = true;
    bool DigitalSwitchPanel = true;
    bool ErrorIndicator = false;
    bool ClearMapsWithoutAsking = false;

    bool operator==(const TProgramOptions&) const = default;

    // Every value read from the open key, a missing or mistyped one taking
    // its default.
    static TProgramOptions Load(TOpcjeProgramuRejestr& Store);
    void Save(TOpcjeProgramuRejestr& Store) const;
};
