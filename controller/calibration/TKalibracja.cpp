// The frame of a calibration cycle that every step shares: end conditions,
// the pressure-and-temperature multiplier, the wait for the right fuel, the
// condition prompts, the pause, the averages, deferred writes and progress.
#include "controller/calibration/TKalibracja.h"

#include "controller/ControllerCommand.h"
#include "controller/EventGroups.h"
#include "controller/LogColours.h"
#include "controller/TSterownik.h"
#include "controller/calibration/PressureTemperatureMultiplier.h"

#include <algorithm>
#include <cmath>

namespace {

// Speed limits are inclusive: CheckConditions uses strict comparisons, so exactly 500 or 1200
// still passes.
constexpr double SpeedHigh = 1200, SpeedLow = 500;
constexpr double PressureHigh = 0.8, PressureLow = 0.1;
constexpr double TemperatureHigh = 110, TemperatureLowWarm = 50, TemperatureLowCold = 20;
// Reducer temperature jumps matter while the reducer is below 70 °C; from there up
// CheckReducerTemperature ignores them.
constexpr double TemperatureJumpBelow = 70, TemperatureJump = 5;
// Counted in calibration cycles that wait for fuel, not in a unit of time.
constexpr std::int32_t FuelWaitLimit = 200;
// The step that runs IdleStart, and the one a restart of the idle calibration goes back to.
constexpr int FirstIdleStep = 6;
// The reference time is stored in 1/2000 ms. 4.5 ms becomes 9000, which is 0x2328: low byte 0x28,
// high byte 0x23.
constexpr double ReferenceScale = 2000;

// Clamps before the cast, because converting a double outside the range of a byte is undefined. -3
// gives 0 and 300 gives 255.
std::uint8_t ByteOf(double Value)
{
    return static_cast<std::uint8_t>(std::clamp(std::trunc(Value), 0.0, 255.0));
}

} // namespace

TKalibracja::TKalibracja(TSterownik& Model) : FModel(Model)
{
}

std::uint8_t TKalibracja::Setting(int Address) const
{
    return FModel.Settings[Address];
}

void TKalibracja::SetSetting(int Address, std::uint8_t Value)
{
    FModel.Settings[Address] = Value;
}

int TKalibracja::Cylinders() const
{
    return std::min<int>(Setting(SetCylinders), TKalibracjaWyniki::Cylinders);
}

// Lets callers skip building a formatted text when there is no log handler to receive it.
bool TKalibracja::Logging() const
{
    return FModel.HasLogHandler();
}

void TKalibracja::Log(const char* Text, std::uint32_t Colour)
{
    FModel.Log(Text, Colour);
}

void TKalibracja::LogText(const QString& Text, std::uint32_t Colour)
{
    FModel.LogText(Text, Colour);
}

void TKalibracja::AddEvent(std::int32_t Code)
{
    FModel.CurrentEvents.push_back(Code);
}

// Puts the run into its initial state and then tells the controller. No step runs here: the steps
// are driven by later calls of Cycle, beginning at step 0 with petrol as the fuel to wait for.
void TKalibracja::Start(bool SettingsTest, bool ConnectionTest, bool WithoutPressureCheck, bool AllInjectorsTogether)
{
    Results.Reset();
    Calibrating = true;
    CalibrationSucceeded = ReinitAverages = PendingTempPressureWrite = PendingMultiplier2DWrite = false;
    PendingReferenceWrite = false;
    Multiplier2D = 0;
    ContinueSpeedPrompt = ContinuePressurePrompt = ContinueTemperaturePrompt = false;
    OptSettingsTest = SettingsTest;
    OptConnectionTest = ConnectionTest;
    OptWithoutPressureCheck = WithoutPressureCheck;
    OptAllInjectorsTogether = AllInjectorsTogether;

    WindowRestarts = DeltaRestarts = CalibrationStep = SavedSetting125 = StepCounter = ProgressPosition = 0;
    MeasureCounter = PauseCounter = InjectorUnderTest = FuelWaitCounter = 0;
    DisplayTableMultiplier = DisplayCurrentTime = DisplayAverageTime = 0;
    FuelWaitLogged = InjectorTestActive = PauseShowsProgress = false;
    CalibrationPhase = phPetrol;
    // The baseline UpdateTableMultiplier compares with, so the first write waits until the average
    // is at least 2 away from the stored setting.
    TableMultiplier = Setting(SetTableMultiplier);

    FModel.UpdateSettingsAvailability();
    if (FModel.GasPressureError)
        FModel.SendFuelSwitch();
    FModel.SendCalibrationMode(CalibrationModeStatus);
    FModel.PlayCalibrationStartSound();
    // CompleteStage ORs one bit per finished stage into this byte, so a new run begins by writing
    // it as zero.
    FModel.WriteSettingByte(SetStages, 0, TWriteName::OfModel());
    FModel.History().AddHistoryRecord(6);
}

// Closes the run on success, failure or a user's stop. The Calibrating test makes a repeated call
// do nothing. Whether it counts as a success depends on CalibrationSucceeded, which IdleSuccess
// sets beforehand; otherwise the run is reported as failed.
void TKalibracja::Stop()
{
    if (!Calibrating)
        return;
    // Comes before the settings are requested again below, so the held value is written back
    // first.
    RestoreHeldInjectors();
    Log("\n\nKALIBRACJA STOP\n\n", LogColours::Purple);
    Calibrating = false;
    ContinueSpeedPrompt = ContinuePressurePrompt = ContinueTemperaturePrompt = false;
    OptSettingsTest = OptConnectionTest = OptWithoutPressureCheck = OptAllInjectorsTogether = false;
    WindowRestarts = DeltaRestarts = CalibrationStep = StepCounter = ProgressPosition = 0;
    FModel.SendCalibrationMode(0);
    FModel.Maps().RequestMultiplierBlock();
    if (CalibrationSucceeded) {
        Log("Kalibracja zakończona SUKCESEM", LogColours::Green);
    } else {
        Log("Kalibracja zakończona NIEPOWODZENIEM", LogColours::Red);
        if (Setting(SetTableInUse) != 0)
            FModel.Maps().SendFlatMultiplier(100, TWriteName::OfModel());
    }
    FModel.RequestSettings();
    // All eight bits set, which replaces the partial masks the idle steps send (0 or 0x55).
    FModel.SendInjectorMask(255);
}

// A saved value of 0 means there is nothing to put back. Clearing it after the write keeps a
// second call from writing again.
void TKalibracja::RestoreHeldInjectors()
{
    if (SavedSetting125 == 0)
        return;
    FModel.WriteSettingByte(SetHeldInjectors, static_cast<std::uint8_t>(SavedSetting125), TWriteName::OfModel());
    SavedSetting125 = 0;
}

// A confirmed prompt switches off both limits of its kind in CheckConditions, the high and the low
// one, until Start or Stop clears the flag. Unknown kinds are ignored.
void TKalibracja::ConfirmPrompt(int Kind)
{
    switch (Kind) {
    case pkSpeed:
        ContinueSpeedPrompt = true;
        break;
    case pkPressure:
        ContinuePressurePrompt = true;
        break;
    case pkTemperature:
        ContinueTemperaturePrompt = true;
        break;
    default:
        break;
    }
}

// Ends the run early with a reason. EndCode is set before the owner is notified so that a handler
// can read it, and Stop comes last because it clears the step, the counters and the options. A
// step that calls this must expect Calibrating to be false afterwards.
void TKalibracja::End(int Code)
{
    EndCode = Code;
    FModel.PlayCalibrationStepSound();
    FModel.NotifyOwner(ceCalibrationFailed, 0, 0);
    Stop();
}

void TKalibracja::CompleteStage(int Stage)
{
    if (Logging())
        LogText(QStringLiteral("\n\n--------------> Etap kalibracji zakończony - %1\n\n").arg(Stage),
            LogColours::Green);
    // Adds the stage's bit to those already set: stage 2 on top of a value of 1 gives 1 | 4 = 5.
    // Stage must be 0 to 7, since a higher bit is lost in the cast to a byte.
    FModel.WriteSettingByte(SetStages, static_cast<std::uint8_t>(Setting(SetStages) | 1u << Stage),
        TWriteName::OfModel());
}

// Runs the checks in a fixed order, and a check that fails ends the cycle before the step runs.
// Waiting for fuel, for a condition or for a pause therefore freezes the step's own counters.
// Sampling comes before the step, so the step works on averages that include this reply.
void TKalibracja::Cycle(int Status)
{
    // Read once, so all checks of the cycle see the same figures. The initialisers are positional
    // and must follow the field order of TReadings.
    const TReadings now{ FModel.GetLiveValueScaled(1), FModel.GetLiveValueScaled(2), FModel.GetLiveValueScaled(3),
        FModel.GetLiveValueScaled(4), FModel.GetLiveValueScaled(5), FModel.GetLiveValueScaled(6) };
    // Both are set anew by the cycle: CheckConditions relies on starting from ccMet, and a
    // StageGroup left at 0 makes ReportProgress do nothing.
    ConditionCode = ccMet;
    StageGroup = 0;

    if (!CheckEndConditions(Status))
        return;
    // Stands before CheckFuel so that the multiplier also follows pressure and temperature in fuel
    // state 2, where CheckFuel would end the cycle.
    if (CalibrationStep >= FirstIdleStep && Setting(SetTableInUse) != 0 && CalibrationPhase == phGas
        && (FModel.FuelState == 2 || FModel.FuelState == 3))
        UpdateTableMultiplier(now);
    if (!CheckFuel() || !CheckConditions(now))
        return;
    // Sent with ConditionCode at ccMet, which tells the owner that an earlier condition no longer
    // holds the run up.
    FModel.NotifyOwner(ceCalibrationQuestion, 0, 0);
    if (!Pause())
        return;
    TakeSample(now);
    CheckReducerTemperature(now);
    if (!WritePending(now))
        return;
    // A step may return true after calling End, so Calibrating is tested again to avoid reporting
    // progress for a finished run.
    if (RunStep(now) && Calibrating)
        ReportProgress();
}

// Looks for a reason to end the run, but only on a reply with the calibration status; with any
// other status the cycle carries on. The tests are ordered by priority, so with both a controller
// error and no engine speed the error is the code reported.
bool TKalibracja::CheckEndConditions(int Status)
{
    if (Status != CalibrationModeStatus)
        return true;
    int code = -1;
    if (FModel.ErrorsPresent)
        code = ecControllerErrors;
    else if (FModel.GasPressureError)
        code = ecGasPressure;
    else if (!(FModel.Engine.SmoothedSpeed > 0))
        code = ecNoEngineSpeed;
    else if (!FModel.IgnitionOn)
        code = ecIgnitionOff;
    if (code < 0)
        return true;
    End(code);
    return false;
}

// Smooths the computed multiplier and sends it to the controller sparingly. The model's setting
// follows on each call, while a write needs a change of at least 2 from the last value sent: after
// 120, 121 is held back and 122 is written. As the comparison is with the sent value, a slow drift
// still adds up to a write.
void TKalibracja::UpdateTableMultiplier(const TReadings& Now)
{
    const int e = PressureTemperatureMultiplier::Compute(Now.ManifoldPressure, Now.GasPressure, Now.GasTemperature,
        Setting(SetPressureBase), Setting(SetPressureOffset));
    const int m = static_cast<int>(
        std::trunc(TKalibracjaWyniki::RunningAverage(Results.MultiplierSum, TKalibracjaWyniki::AverageWindow, e)));
    SetSetting(SetTableMultiplier, static_cast<std::uint8_t>(m));
    if (std::abs(TableMultiplier - m) < 2)
        return;
    if (Logging())
        LogText(QStringLiteral("Zmiana mnożnika MORV - %1").arg(m), LogColours::Red);
    TableMultiplier = m;
    FModel.WriteSettingByte(SetTableMultiplier, static_cast<std::uint8_t>(m), TWriteName::OfModel());
}

// Passes when the fuel state matches the phase: 0 for petrol, 3 for gas. Otherwise it asks for a
// switch and ends the cycle, so a step changes fuel simply by setting CalibrationPhase.
bool TKalibracja::CheckFuel()
{
    const int fuel = FModel.FuelState;
    if ((CalibrationPhase == phPetrol && fuel == 0) || (CalibrationPhase == phGas && fuel == 3)) {
        FuelWaitLogged = false;
        FuelWaitCounter = 0;
        return true;
    }
    AddEvent(EventGroups::WaitingForFuel);
    if (!FuelWaitLogged) {
        Log("\nOczekiwanie na poprawne paliwo kalibracji\n", LogColours::Grey);
        FuelWaitLogged = true;
    }
    // The first waiting cycle requests the switch, and only from state 0 or 3; in other states the
    // request waits for the limit below.
    if (FuelWaitCounter == 0 && (fuel == 3 || fuel == 0))
        FModel.SendFuelSwitch();
    // After 200 counted cycles the request is repeated. The counter goes to 0 and is then
    // incremented to 1, so the first-cycle test above does not send another request on the next
    // cycle.
    if (FuelWaitCounter >= FuelWaitLimit) {
        Log("\nLicznik oczekiwania - przekroczny\n", LogColours::Red);
        FuelWaitCounter = 0;
        FModel.SendFuelSwitch();
    }
    ++FuelWaitCounter;
    return false;
}

// Finds the first condition that fails, in the order speed, manifold pressure, reducer
// temperature. Later groups are skipped once a code is set, so they cannot overwrite it. There is
// no time limit: the run waits here until the reading recovers or the user confirms the prompt.
bool TKalibracja::CheckConditions(const TReadings& Now)
{
    if (!ContinueSpeedPrompt) {
        if (Now.Speed > SpeedHigh)
            ConditionCode = ccSpeedHigh;
        else if (Now.Speed < SpeedLow)
            ConditionCode = ccSpeedLow;
    }
    if (ConditionCode == ccMet && !ContinuePressurePrompt && !OptWithoutPressureCheck) {
        if (Now.ManifoldPressure > PressureHigh)
            ConditionCode = ccPressureHigh;
        else if (Now.ManifoldPressure < PressureLow)
            ConditionCode = ccPressureLow;
    }
    if (ConditionCode == ccMet && !ContinueTemperaturePrompt) {
        // Any nonzero setting lowers the minimum from 50 to 20 °C.
        const double low = Setting(SetColdReducer) != 0 ? TemperatureLowCold : TemperatureLowWarm;
        if (Now.ReducerTemperature < low)
            ConditionCode = ccTemperatureLow;
        else if (Now.ReducerTemperature > TemperatureHigh)
            ConditionCode = ccTemperatureHigh;
    }
    if (ConditionCode == ccMet)
        return true;
    // The same event as for met conditions; the owner tells them apart by ConditionCode.
    FModel.NotifyOwner(ceCalibrationQuestion, 0, 0);
    return false;
}

// Holds the steps back for PauseCounter cycles: a value of 5 ends five cycles and lets the sixth
// through. No samples are taken meanwhile. FPauseLogged keeps the message to one per pause.
bool TKalibracja::Pause()
{
    if (PauseCounter <= 0) {
        FPauseLogged = false;
        return true;
    }
    --PauseCounter;
    if (!FPauseLogged) {
        FPauseLogged = true;
        Log("\nPAUZA KALIBRACJI\n", LogColours::Red);
    }
    if (PauseShowsProgress) {
        // Reports by itself because the cycle ends here and ReportProgress is not reached.
        StageGroup = 2;
        ++ProgressPosition;
        FModel.NotifyOwner(ceCalibrationProgress, 0, 0);
    }
    return false;
}

void TKalibracja::TakeSample(const TReadings& Now)
{
    // The injection times sit on every second channel: cylinder index 0 reads channel 13, index 7
    // reads channel 27.
    for (int i = 0; i < TKalibracjaWyniki::Cylinders; ++i)
        Results.CurrentTimes[i] = FModel.GetLiveValueScaled(13 + 2 * i);
    // Done before Sample, so the new averages begin with this cycle's readings. Code that sets the
    // flag later in a cycle takes effect on the next sample.
    if (ReinitAverages) {
        ReinitAverages = false;
        Log("Inicjalizacja średnich kalibracji", LogColours::Grey);
        Results.ClearAverages();
        Results.ClearCylinderAverages();
    }
    Results.Sample(Now.Speed, Now.Load, Now.ManifoldPressure, Now.GasPressure, Now.ReducerTemperature);

    const int cylinders = Setting(SetCylinders);
    Results.CurrentTimeMeanValue = Results.CurrentTimeMean(cylinders);
    Results.CylinderAverageMeanValue = Results.CylinderAverageMean(cylinders);
    DisplayReferenceTime = Results.ReferenceTime;
    DisplayCurrentTime = Results.CurrentTimeMeanValue;
    DisplayAverageTime = Results.CylinderAverageMeanValue;
    DisplayTableMultiplier = Setting(SetTableMultiplier);
}

// Restarts the idle calibration when a reducer that is still warming has moved away from its
// average by more than 5 °C. With an average of 60, 55 is accepted and 54.9 sends the run back to
// step 6.
void TKalibracja::CheckReducerTemperature(const TReadings& Now)
{
    if (CalibrationStep < FirstIdleStep || !(Now.ReducerTemperature < TemperatureJumpBelow))
        return;
    if (Now.ReducerTemperature < Results.ReducerTemperatureAverage - TemperatureJump) {
        Log("\nTemp reduktora spadła o >= 5 stopni - powrót \n", LogColours::Red);
        AddEvent(EventGroups::ReducerTemperatureFell);
    } else if (Now.ReducerTemperature > Results.ReducerTemperatureAverage + TemperatureJump) {
        Log("\nTemp reduktora wzrosła o >= 5 stopni - powrót \n", LogColours::Red);
        AddEvent(EventGroups::ReducerTemperatureRose);
    } else {
        return;
    }
    CalibrationStep = FirstIdleStep;
    // Takes the new temperature as the average, so the jump just handled is not judged against the
    // old one.
    Results.ReducerTemperatureAverage = Now.ReducerTemperature;
    // The pending temperature write makes WritePending end this cycle, so step 6 runs on a later
    // cycle, after the averages have been cleared.
    ReinitAverages = PendingTempPressureWrite = true;
}

// Carries out writes that steps have requested by flag. The temperature and multiplier writes each
// end the cycle, so when both are pending they take two cycles, temperature first. The reference
// write does not end it.
bool TKalibracja::WritePending(const TReadings& Now)
{
    if (PendingReferenceWrite) {
        PendingReferenceWrite = false;
        Log("\n\nZapis kalibracja\n\n", LogColours::Magenta);
        // The clamp keeps the value within two bytes, which limits the stored time to about 32.77
        // ms.
        const auto v
            = static_cast<std::uint32_t>(std::clamp(std::trunc(Results.ReferenceTime * ReferenceScale), 0.0, 65535.0));
        SetSetting(SetReferenceLow, static_cast<std::uint8_t>(v));
        SetSetting(SetReferenceHigh, static_cast<std::uint8_t>(v >> 8));
        FModel.WriteSettingsRange(0, 256, TWriteName::OfModel());
        FModel.RequestSettings();
    }
    if (PendingTempPressureWrite) {
        PendingTempPressureWrite = false;
        Log("\n\nZapis temperatury i ciśnienia kalibracji\n\n", LogColours::Magenta);
        // Temperatures are stored with 128 added so that negative ones fit a byte: -10 °C becomes
        // 118. Pressures are in hundredths of a bar, and anything above 2.55 is stored as 255.
        SetSetting(SetGasTemperature, ByteOf(std::trunc(Now.GasTemperature) + 128));
        SetSetting(SetGasPressure, ByteOf(Now.GasPressure * 100));
        SetSetting(SetReducerTemperature, ByteOf(std::trunc(Now.ReducerTemperature) + 128));
        SetSetting(SetManifoldPressure, ByteOf(Now.ManifoldPressure * 100));
        // Sends the whole settings block, so values that steps changed with SetSetting go out with
        // it.
        FModel.WriteSettingsRange(0, 256, TWriteName::OfModel());
        FModel.RequestSettings();
        return false;
    }
    if (PendingMultiplier2DWrite) {
        PendingMultiplier2DWrite = false;
        const auto multiplier = static_cast<std::uint8_t>(Multiplier2D);
        SetSetting(SetMultiplierCopy, multiplier);
        FModel.WriteSettingByte(SetMultiplier, multiplier, TWriteName::OfModel());
        Log("Ustawienie Mnożnika 2D - KALIBRACJA", LogColours::Grey);
        FModel.SendShortCommand(cmdMultiplier2D, multiplier, TSterownik::DefaultTimeOut, TSterownik::DefaultRetries);
        return false;
    }
    return true;
}

// Sets the range of the progress display for the current group. Group 3 leaves ProgressMax alone
// because the idle steps set their own.
void TKalibracja::ReportProgress()
{
    switch (StageGroup) {
    case 1:
        ProgressMax = 100;
        IdleSubStageCount = IdleSubStage = 0;
        break;
    case 2:
        // 300 per cylinder plus 150: four cylinders give 1350.
        ProgressMax = Setting(SetCylinders) * 300 + 150;
        IdleSubStageCount = IdleSubStage = 0;
        break;
    case 3:
        IdleSubStageCount = 10;
        break;
    default:
        return;
    }
    OverallProgress = CalibrationStep * 10;
    FModel.NotifyOwner(ceCalibrationProgress, 0, 0);
}
