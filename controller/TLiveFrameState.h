#pragma once

#include "controller/TZdarzenia.h"

#include <array>
#include <cstdint>

// What the last live-data reply said about the car and the controller's
// work: the windows and the calibration read it between two replies.
struct TLiveFrameState {
    std::array<std::uint8_t, 12> StatusItemCopy{};
    std::uint16_t FlagWord = 0, LastFlagWord = 0;
    bool IgnitionOn = false, FlagBit4 = false, ErrorsPresent = false, FlagBit6 = false, FlagBit9 = false,
         GasPressureError = false;
    std::int32_t FuelState = 0;
    std::int32_t EventGroup = 0, EventFlags = 0;
    std::int32_t StatusLevel = 0;
    std::int32_t StatusByte = 0;
    TZdarzeniaList CurrentEvents;
    // What the switch panel is to sound for, from the last logged event of
    // this live frame and of the one before: the event's reason for events
    // 13, 21, 30 and 253, else 0.
    std::int32_t SwitchPanelAlarmCode = 0;
    std::int32_t PreviousSwitchPanelAlarmCode = 0;
    // The owner's copy of the digital-switch-panel option; on until the
    // options are read.
    std::uint8_t DigitalSwitchPanel = 1;
    std::uint8_t SwitchButtonState = 0, SwitchDisplayLevel = 0;
    std::int32_t SwitchLamp = 0;
    std::array<double, 5> CalibrationReadout{};
    // Change flags of the two learned-map sets (bit 0 first map, bit 1 second).
    std::array<std::uint8_t, 2> MapSetChanges{};
};
