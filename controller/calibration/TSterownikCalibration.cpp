// The model's calibration commands: start, stop and prompt confirmation of a
// run, and the controller commands the run sends.
#include "controller/ControllerCommand.h"
#include "controller/TSterownik.h"

namespace {
constexpr std::uint8_t CalibrationStartSound = 2;
constexpr std::uint8_t CalibrationStepSound = 3;
} // namespace

void TSterownik::StartCalibration(bool SettingsTest, bool ConnectionTest, bool WithoutPressureCheck,
    bool AllInjectorsTogether)
{
    Calibration.Start(SettingsTest, ConnectionTest, WithoutPressureCheck, AllInjectorsTogether);
}

void TSterownik::StopCalibration()
{
    Calibration.Stop();
}

void TSterownik::ConfirmCalibrationPrompt(int Kind)
{
    Calibration.ConfirmPrompt(Kind);
}

bool TSterownik::SendCalibrationMode(std::uint8_t Argument)
{
    return SendShortCommand(cmdCalibrationMode, Argument, DefaultTimeOut, DefaultRetries);
}

bool TSterownik::PlayCalibrationStartSound()
{
    return SendSound(CalibrationStartSound);
}

bool TSterownik::PlayCalibrationStepSound()
{
    return SendSound(CalibrationStepSound);
}
