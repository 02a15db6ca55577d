#pragma once
// The calibration run of the controller model: an optional settings test on
// petrol, an optional connection test of the gas injectors on gas, then the
// idle calibration that matches the petrol injection time on gas to the one
// on petrol by the gas multiplier. It advances one cycle per live-data reply
// and reports through the model's events and log. Main thread only.
#include "controller/calibration/TKalibracjaWyniki.h"

#include <QString>

#include <cstdint>

class TSterownik;

class TKalibracja {
public:
    // Why a run ended (passed with the calibration-ended event).
    enum TEndCode {
        ecGasPressure = 0,
        ecNoEngineSpeed = 2,
        ecIgnitionOff = 3,
        ecControllerErrors = 5,
        ecActiveInjectors = 6,
        ecSpeedOutOfBand = 7,
        ecInjectionType = 8,
        ecMultiplierTooLow = 9,
        ecMultiplierTooHigh = 10,
        ecUnsteadyTime = 11,
        ecCylinderTime = 12,
        ecConnectionSuspect = 13,
    };
    // The condition that failed (passed with the conditions event); -1 all met.
    enum TConditionCode {
        ccMet = -1,
        ccSpeedHigh = 0,
        ccPressureHigh = 1,
        ccTemperatureLow = 2,
        ccSpeedLow = 3,
        ccPressureLow = 4,
        ccTemperatureHigh = 5,
    };
    // Kinds of the prompt the user confirms to go on past a condition.
    enum TPromptKind { pkSpeed = 0, pkPressure = 1, pkTemperature = 2 };
    // What the step needs.
    enum TPhase { phPetrol = 1, phGas = 2 };
    // The controller's calibration status of a reply in calibration mode.
    static constexpr int CalibrationModeStatus = 160;

    explicit TKalibracja(TSterownik& Model);

    void Start(bool SettingsTest, bool ConnectionTest, bool WithoutPressureCheck, bool AllInjectorsTogether);
    void Stop();
    void ConfirmPrompt(int Kind);
    void End(int Code);
    // One cycle, on a live-data reply with the controller's calibration status.
    void Cycle(int Status);
    void CompleteStage(int Stage);

    bool Calibrating = false;
    bool CalibrationSucceeded = false;
    bool OptSettingsTest = false, OptConnectionTest = false, OptWithoutPressureCheck = false,
         OptAllInjectorsTogether = false;
    bool ContinueSpeedPrompt = false, ContinuePressurePrompt = false, ContinueTemperaturePrompt = false;
    std::int32_t CalibrationStep = 0;
    std::int32_t CalibrationPhase = phPetrol;
    std::int32_t StageGroup = 0;
    std::int32_t EndCode = 0;
    std::int32_t ConditionCode = ccMet;
    std::int32_t StepCounter = 0;
    std::int32_t ProgressMax = 0, ProgressPosition = 0, OverallProgress = 0;
    std::int32_t IdleSubStage = 0, IdleSubStageCount = 0;
    std::int32_t FuelWaitCounter = 0;
    bool FuelWaitLogged = false;
    std::int32_t PauseCounter = 0;
    bool PauseShowsProgress = false;
    std::int32_t InjectorUnderTest = 0, MeasureCounter = 0;
    bool InjectorTestActive = false;
    std::int32_t SavedSetting125 = 0;
    std::int32_t WindowRestarts = 0, DeltaRestarts = 0;
    std::int32_t TableMultiplier = 0;
    std::int32_t Multiplier2D = 0;
    bool ReinitAverages = false, PendingTempPressureWrite = false, PendingMultiplier2DWrite = false,
         PendingReferenceWrite = false;
    bool SliderVisible = false, SliderEnabled = false;
    double DisplayTableMultiplier = 0, DisplayCurrentTime = 0, DisplayReferenceTime = 0, DisplayAverageTime = 0,
           DisplayDelta = 0, DisplayMultiplier = 0, DisplayStep = 0;
    std::int32_t FailedCylinder = 0, RestartInfo = 0;
    TKalibracjaWyniki Results;

private:
    // The engine figures of the reply a cycle works on.
    struct TReadings {
        double Speed, Load, ManifoldPressure, GasPressure, ReducerTemperature, GasTemperature;
    };

    // Frame steps; each returns false when the cycle ends there.
    bool CheckEndConditions(int Status);
    void UpdateTableMultiplier(const TReadings& Now);
    bool CheckFuel();
    bool CheckConditions(const TReadings& Now);
    bool Pause();
    void TakeSample(const TReadings& Now);
    void CheckReducerTemperature(const TReadings& Now);
    bool WritePending(const TReadings& Now);
    void ReportProgress();
    // The steps; a step returns false when the cycle ends without progress.
    bool RunStep(const TReadings& Now);
    void SettingsTestStart();
    void SettingsTestMeasure();
    void SettingsTestResult(const TReadings& Now);
    void ConnectionTestStart(const TReadings& Now);
    void ConnectionTestInjector();
    void ConnectionTestResult();
    void IdleStart();
    void IdleReference();
    void IdleSwitchToGas();
    bool IdleAdjust();
    void IdleFuelChange(std::int32_t Phase);
    void IdleFinish();
    void IdleSuccess();

    // Settings the run reads and writes.
    static constexpr int SetPressureBase = 0, SetCylinders = 1, SetInjectionType = 4, SetPressureOffset = 7,
                         SetColdReducer = 8, SetTableOffset = 24;
    static constexpr int SetGasTemperature = 48, SetGasPressure = 49, SetReducerTemperature = 50,
                         SetManifoldPressure = 51, SetReferenceLow = 52, SetReferenceHigh = 53;
    static constexpr int SetMultiplier = 54, SetTableMultiplier = 55, SetTableFlags = 56, SetStages = 61,
                         SetTableInUse = 63, SetMultiplierCopy = 65, SetHeldInjectors = 125;

    void Advance() { ++CalibrationStep; }
    // Puts back setting 125 when the connection test had cleared it.
    void RestoreHeldInjectors();
    void AddEvent(std::int32_t Code);
    // Setting 1 as a cylinder count the arrays hold (at most 8).
    int Cylinders() const;
    std::uint8_t Setting(int Address) const;
    void SetSetting(int Address, std::uint8_t Value);
    void Log(const char* Text, std::uint32_t Colour);
    void LogText(const QString& Text, std::uint32_t Colour);
    bool Logging() const;

    TSterownik& FModel;
    bool FPauseLogged = false;
};
