#pragma once
// The controller's short commands (context 4), one list for every piece that
// sends them, so that no two pieces can give one number two meanings.
#include <cstdint>

enum ControllerCommand : std::uint8_t {
    cmdInjectorMask = 2,
    cmdFactorySettings = 3,
    cmdBootOn = 5,
    cmdDeletePetrolMap = 6,
    cmdDeleteGasMap = 7,
    cmdEraseErrors = 9,
    cmdCalibrationMode = 11,
    cmdBootOff = 12,
    cmdFlatMultiplier = 13,
    cmdAlgorithm = 14,
    cmdMultiplier2D = 15,
    cmdClearRpmCorrection = 16,
    cmdEraseChangeHistory = 18,
    cmdTightnessTest = 20,
    cmdDeleteObdPetrolMap = 22,
    cmdDeleteObdGasMap = 23,
    cmdSwitchTest = 25,
};
