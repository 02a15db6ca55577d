// The settings test (steps 0-2, on petrol) and the connection test of the gas
// injectors (steps 3-5, on gas) of a calibration run. A test that was not
// chosen passes its three steps one cycle each.
#include "controller/LogColours.h"
#include "controller/TSterownik.h"
#include "controller/calibration/TKalibracja.h"
#include "platform/rtl/SysUtils.h"

namespace {

constexpr int SettingsTestCycles = 100;
constexpr double LongestTime = 49.9;     // ms
// Tested with >=, so a value equal to the limit fails. From a base of 4 ms, an average of 4.2 ms
// deviates by 5 % and passes, while 4.3 ms gives 7.5 % and fails.
constexpr double LargestDeviation = 5.5; // %
constexpr double SpeedBandLow = 480, SpeedBandHigh = 1000;
constexpr std::int32_t InjectorPause = 80;
constexpr std::int32_t InjectorCycles = 150;
constexpr double TimeLimit = 19, SpeedLimit = 30, LoadLimit = 35, ManifoldLimit = 25, GasPressureLimit = 30;

QString Percent(const char* Format, double Value)
{
    return SysUtils::FormatFloat(QString::fromLatin1(Format), Value);
}

} // namespace

// Runs one cycle of the current step. The two measuring handlers stay on their step for many
// cycles until they call Advance themselves. Only the IdleAdjust steps pass on a result of their
// own; every other path returns true.
bool TKalibracja::RunStep(const TReadings& Now)
{
    const bool settingsStep = CalibrationStep <= 2;
    if ((settingsStep && !OptSettingsTest) || (CalibrationStep >= 3 && CalibrationStep <= 5 && !OptConnectionTest)) {
        Advance();
        return true;
    }
    switch (CalibrationStep) {
    case 0:
        SettingsTestStart();
        break;
    case 1:
        SettingsTestMeasure();
        break;
    case 2:
        SettingsTestResult(Now);
        break;
    case 3:
        ConnectionTestStart(Now);
        break;
    case 4:
        ConnectionTestInjector();
        break;
    case 5:
        ConnectionTestResult();
        break;
    case 6:
        IdleStart();
        break;
    case 7:
    case 11:
        IdleReference();
        break;
    case 8:
        IdleSwitchToGas();
        break;
    case 9:
    case 13:
        return IdleAdjust();
    case 10:
    case 14:
        IdleFuelChange(phPetrol);
        break;
    case 12:
        IdleFuelChange(phGas);
        break;
    case 15:
        IdleFinish();
        break;
    case 16:
        IdleSuccess();
        break;
    default:
        break;
    }
    return true;
}

// Takes the petrol times of this moment as the base of all later deviations, so the base is one
// reading and not an average. StepCounter must return to 0 here, or SettingsTestMeasure would
// leave too early.
void TKalibracja::SettingsTestStart()
{
    Log("TEST NASTAW - rozpoczęcie\n", LogColours::Purple);
    ReinitAverages = true;
    StageGroup = 1;
    CalibrationPhase = phPetrol;
    Results.BeginSettingsTest();
    StepCounter = 0;
    Advance();
}

// Calls 1 to 100 each refresh the figures; call 101 finds StepCounter at 100 and only advances.
// Each refresh replaces the one before, so SettingsTestResult judges the last cycle alone and a
// deviation that has settled by then does not count.
void TKalibracja::SettingsTestMeasure()
{
    StageGroup = 1;
    CalibrationPhase = phPetrol;
    if (StepCounter >= SettingsTestCycles) {
        Advance();
        return;
    }
    ++StepCounter;
    ProgressPosition = StepCounter;
    Results.UpdateSettingsTest();
    if (!Logging())
        return;
    QString line;
    for (int i = 0; i < TKalibracjaWyniki::Cylinders; ++i)
        line += QStringLiteral("B%1").arg(i + 1) + Percent("\" = \"0\" % \"", Results.SettingsTestDeviations[i]);
    LogText(line, LogColours::Grey);
}

// Logs the figures, then reaches one verdict. The errors are checked in a fixed order and the
// first that applies ends the run: injector count, speed, cylinder times, injection type. The
// stage completes only when none applies.
void TKalibracja::SettingsTestResult(const TReadings& Now)
{
    StageGroup = 1;
    CalibrationPhase = phPetrol;
    if (Logging()) {
        QString deviations, averages;
        for (int i = 0; i < TKalibracjaWyniki::Cylinders; ++i) {
            deviations += QStringLiteral("B%1 = ").arg(i + 1) + Percent("0 %", Results.SettingsTestDeviations[i])
                + QLatin1Char(' ');
            averages += QStringLiteral("B%1 = ").arg(i + 1) + Percent("0.00 [ms]", Results.SettingsTestAverages[i])
                + QLatin1Char(' ');
        }
        Log("\n ==== TEST NASTAW WYNIKI ====\n", LogColours::Green);
        LogText(QStringLiteral("Odchylenie Bieżący PB - Średni PB\n\n") + deviations + QLatin1Char('\n') + averages
                + QStringLiteral("\n\n"),
            LogColours::Purple);
        LogText(QStringLiteral("Ilość aktywnych wtryskiwaczy benzynowych - %1").arg(Results.CountActiveInjectors()),
            LogColours::Purple);
        LogText(QStringLiteral("Ilość ustawionych cylindrów              - %1").arg(Setting(SetCylinders)),
            LogColours::Purple);
        LogText(QStringLiteral("Wartość obrotów                          - ") + Percent("0", Now.Speed),
            LogColours::Purple);
        LogText(
            QStringLiteral("Wykryty typu wtrysku benzyny             - %1").arg(FModel.Engine.DetectedInjectionType),
            LogColours::Purple);
        LogText(QStringLiteral("Ustawiony typu wtrysku benzyny           - %1").arg(Setting(SetInjectionType)),
            LogColours::Purple);
        Log(" ============================\n\n", LogColours::Green);
    }

    bool cylinderFailed = false;
    // Stops at the first bad cylinder, so FailedCylinder is the lowest one, counted from 1. It may
    // be set even when the run ends with the injector count or speed error.
    for (int i = 0; i < Cylinders(); ++i) {
        const double average = Results.SettingsTestAverages[i];
        // The test for 0 is needed because PercentDeviation returns 0 for a base of 0, so a
        // cylinder silent from the start would otherwise look like a perfect match.
        if (average == 0 || average >= LongestTime || Results.SettingsTestDeviations[i] >= LargestDeviation) {
            FailedCylinder = i + 1;
            cylinderFailed = true;
            break;
        }
    }
    // The count covers all eight entries, not just the configured cylinders: five non-zero
    // averages do not match a setting of 4, even if the first four are good.
    if (Results.CountActiveInjectors() != Setting(SetCylinders))
        End(ecActiveInjectors);
    else if (Now.Speed < SpeedBandLow || Now.Speed > SpeedBandHigh)
        End(ecSpeedOutOfBand);
    else if (cylinderFailed)
        End(ecCylinderTime);
    else if (Setting(SetInjectionType) != FModel.Engine.DetectedInjectionType)
        End(ecInjectionType);
    else {
        CompleteStage(0);
        Advance();
    }
}

void TKalibracja::ConnectionTestStart(const TReadings& Now)
{
    Log("TEST PODŁĄCZENIA - rozpoczęcie", LogColours::Purple);
    ReinitAverages = true;
    StageGroup = 2;
    CalibrationPhase = phGas;
    ProgressPosition = 0;
    // Remembers the value that this step overwrites with 0. If it is 0 already, no write is sent.
    SavedSetting125 = Setting(SetHeldInjectors);
    if (SavedSetting125 != 0)
        FModel.WriteSettingByte(SetHeldInjectors, 0, TWriteName::OfModel());
    FModel.SendInjectorMask(0);
    Results.BeginConnectionTest();
    // BeginConnectionTest zeroes these four bases, so they have to be filled after it. A base left
    // at 0 would make PercentDeviation return 0 and hide every change of that figure.
    Results.BaseSpeed = Now.Speed;
    Results.BaseLoad = Now.Load;
    Results.BaseManifoldPressure = Now.ManifoldPressure;
    Results.BaseGasPressure = Now.GasPressure;
    PauseCounter = InjectorPause;
    PauseShowsProgress = true;
    MeasureCounter = 0;
    InjectorUnderTest = 0;
    Advance();
}

// Tests the injectors one after another, one cycle per call. While InjectorTestActive is false, a
// call starts injector k or, past the last one, advances. While it is true, each call takes one
// measurement, up to 150, and the call after that clears the mask, loads the pause and moves to
// the next injector.
void TKalibracja::ConnectionTestInjector()
{
    StageGroup = 2;
    CalibrationPhase = phGas;
    const int k = InjectorUnderTest;
    if (!InjectorTestActive) {
        if (k >= Cylinders()) {
            PauseShowsProgress = false;
            ProgressPosition = ProgressMax;
            Advance();
            return;
        }
        // The averages restart for each injector, so that readings from the previous one do not
        // enter its deviations. With the sums at 0, the next sample counts as a whole window at
        // once.
        Results.ClearCylinderAverages();
        Results.ClearAverages();
        ReinitAverages = true;
        InjectorTestActive = true;
        PauseShowsProgress = true;
        // One bit per gas injector, lowest first: k = 2, the third injector, sends 1 << 2 = 4.
        FModel.SendInjectorMask(static_cast<std::uint8_t>(1u << k));
        return;
    }
    if (MeasureCounter == InjectorCycles) {
        FModel.SendInjectorMask(0);
        MeasureCounter = 0;
        InjectorTestActive = false;
        PauseCounter = InjectorPause;
        ++InjectorUnderTest;
        return;
    }
    ++MeasureCounter;
    ++ProgressPosition;
    Results.UpdateConnectionTest(k);
    const TTestPodlaczeniaBiezaceParametry& figures = Results.ConnectionTestParameters[k];
    for (int i = 0; i < Cylinders(); ++i) {
        if (Results.InjectorDeviations[k][i] > TimeLimit || figures.Speed > SpeedLimit || figures.Load > LoadLimit
            || figures.ManifoldPressure > ManifoldLimit) {
            Results.FailedInjectors.push_back(k + 1);
            Log("\nBrak stabilnej pracy - zmiana wtryskiwacza gazowego\n", LogColours::Red);
            // Makes the next call take the branch that ends this injector, so a failure at
            // measurement 10 skips the other 140. With the break, this lists the injector once.
            // The remaining injectors are still tested.
            MeasureCounter = InjectorCycles;
            break;
        }
    }
}

void TKalibracja::ConnectionTestResult()
{
    StageGroup = 2;
    CalibrationPhase = phGas;
    // Stands before the verdict so that both ways out, the error and the success, pass through it.
    RestoreHeldInjectors();
    if (Logging()) {
        Log("\n ====         TEST PODŁĄCZENIA WERYFIKACJA WYNIKÓW        ====", LogColours::Green);
        Log(" ====               WARTOŚCI ODCHYŁEK                     ====\n", LogColours::Green);
        LogText(QStringLiteral(" Cw < ") + SysUtils::FloatToStr(TimeLimit) + QStringLiteral(" % Obr < ")
                + SysUtils::FloatToStr(SpeedLimit) + QStringLiteral(" % Obc < ") + SysUtils::FloatToStr(LoadLimit)
                + QStringLiteral(" % CK < ") + SysUtils::FloatToStr(ManifoldLimit) + QStringLiteral(" % CG < ")
                + SysUtils::FloatToStr(GasPressureLimit) + QStringLiteral(" %\n"),
            LogColours::Purple);
        Log(" ==== TEST PODŁĄCZENIA ODCHYŁKI % OD BIEŻĄCYCH PARAMETRÓW ====\n\n", LogColours::Green);
        for (int k = 0; k < Cylinders(); ++k) {
            QString line = QStringLiteral(" WG%1 - ").arg(k + 1);
            for (int i = 0; i < Cylinders(); ++i)
                line += QStringLiteral("B%1 = ").arg(i + 1) + Percent("0 % ", Results.InjectorDeviations[k][i]);
            const TTestPodlaczeniaBiezaceParametry& figures = Results.ConnectionTestParameters[k];
            line += QStringLiteral(" ; Obr = ") + Percent("0 %", figures.Speed) + QStringLiteral(" Obc = ")
                + Percent("0 %", figures.Load) + QStringLiteral(" CK  = ") + Percent("0 %", figures.ManifoldPressure);
            LogText(line, LogColours::Purple);
        }
        Log("\n ============================\n", LogColours::Green);
    }
    if (!Results.FailedInjectors.empty()) {
        End(ecConnectionSuspect);
        return;
    }
    CompleteStage(1);
    Advance();
}
