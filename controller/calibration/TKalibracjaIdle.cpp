// The idle calibration (steps 6-16): a reference petrol injection time on
// petrol, then the gas multiplier adjusted on gas until the petrol time
// measured there agrees with the reference, first with every other gas
// injector, then with all of them.
#include "controller/EventGroups.h"
#include "controller/LogColours.h"
#include "controller/TSterownik.h"
#include "controller/calibration/TKalibracja.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>

namespace {

constexpr int IdleSubStages = 10;
constexpr std::int32_t ReferenceCycles = 200;
// With an adjustment at counts 0, 20 and so on up to 300, one window holds 16 adjustments.
constexpr std::int32_t AdjustCycles = 320;
// Three restarts are allowed and the fourth occasion ends the run. Windows and large differences
// are counted separately.
constexpr std::int32_t RestartsAllowed = 3;
constexpr double LargestDelta = 5;       // ms
constexpr double AgreementBand = 0.02;   // ms
constexpr int AgreementsToComplete = 15; // more than this completes a step
constexpr double LowestMultiplier = 0.5, HighestMultiplier = 2.5;
constexpr std::int32_t AdjustEvery = 20;
constexpr std::int32_t FinishPause = 5;
constexpr std::uint8_t EveryOtherInjector = 0x55;

// The step size of a multiplier adjustment for the difference Delta (ms).
double AdjustmentStep(double Delta, int Agreements)
{
    // The tests go from special to general. From 10 agreements on, any difference moves the
    // multiplier by 0.01, the smallest unit of its setting. Below that, 0.1 gives 0.03 and 0.06
    // gives 0.02, while 0.04 gives 0.03 after five agreements and 0.04 before. A difference of 0
    // gives 0.
    const double size = std::fabs(Delta);
    if (Delta != 0 && Agreements >= 10)
        return 0.01;
    if (size > 0.07)
        return 0.03;
    if (size > 0.05)
        return 0.02;
    if (size > 0.03 && Agreements >= 5)
        return 0.03;
    return size;
}

} // namespace

// Prepares the idle calibration, both on the first pass and when a restart returns to step 6.
// DeltaRestarts is deliberately not cleared here: a too large difference leads back to this step,
// and clearing the count would let the run restart without end.
void TKalibracja::IdleStart()
{
    Log("KALIBRACJA WOLNE OBROTY - rozpoczęcie\n", LogColours::Purple);
    Log("KALIBRACJA WOLNE OBROTY - sprawdzanie skoków temp reduktora - aktywne \n", LogColours::Purple);
    WindowRestarts = 0;
    SliderVisible = SliderEnabled = false;
    ReinitAverages = true;
    IdleSubStage = 1;
    StageGroup = 3;
    CalibrationPhase = phPetrol;
    ProgressPosition = StepCounter = 0;

    FModel.SendInjectorMask(0);
    Results.ClearCylinderAverages();
    Results.ClearAverages();
    Results.BeginIdleCalibration();
    ProgressMax = 999;

    // Chooses the starting multiplier, 1.20 without the table and 1.00 with it. With the table in
    // use, SetColdReducer values other than 0 and 1 leave the table multiplier as it is.
    if (Setting(SetTableInUse) == 0) {
        SetSetting(SetTableOffset, 0);
        SetSetting(SetMultiplier, 120);
    } else {
        SetSetting(SetTableOffset, 60);
        SetSetting(SetMultiplier, 100);
        if (Setting(SetColdReducer) == 0)
            SetSetting(SetTableMultiplier, 180);
        else if (Setting(SetColdReducer) == 1)
            SetSetting(SetTableMultiplier, 120);
    }
    SetSetting(SetTableFlags, 128);
    Multiplier2D = Setting(SetMultiplier);
    // The temperature write sends the whole settings block, including the values set above; the
    // multiplier follows on the next cycle that gets as far as WritePending.
    PendingMultiplier2DWrite = PendingTempPressureWrite = true;
    Advance();
}

// Counts through the reference cycles, then computes the reference time on the following call.
// Samples are gathered at step 7 only; a call at another step just waits and then averages the
// samples already held.
void TKalibracja::IdleReference()
{
    IdleSubStage = CalibrationStep == 7 ? 2 : 6;
    StageGroup = 3;
    CalibrationPhase = phPetrol;
    ProgressMax = ReferenceCycles;
    if (StepCounter >= ReferenceCycles) {
        StepCounter = ProgressPosition = 0;
        // The first sampling cycle's cylinders, without the extremes of all.
        // When every one of them is an extreme (cylinders that read alike),
        // all of them count: a reference of 0 would drive the multiplier to
        // its limit and fail a sound engine.
        const int n = std::min<int>(Cylinders(), static_cast<int>(Results.IdleSamples.size()));
        // With samples 4.0, 4.1, 4.2 and 4.5 and overall extremes of 4.0 and 4.5, the reference is
        // (4.1 + 4.2) / 2 = 4.15. Exact comparison works because the extremes are copies of
        // sampled values.
        double sum = 0, all = 0;
        int count = 0;
        for (int i = 0; i < n; ++i) {
            const double sample = Results.IdleSamples[i];
            all += sample;
            if (sample != Results.SampleMaximum && sample != Results.SampleMinimum) {
                sum += sample;
                ++count;
            }
        }
        Results.ReferenceTime = count ? sum / count : n ? all / n : 0;
        Advance();
        return;
    }
    if (CalibrationStep == 7)
        for (int i = 0; i < Cylinders(); ++i) {
            const double a = Results.CylinderAverages[i];
            Results.SampleMaximum = std::max(Results.SampleMaximum, a);
            Results.SampleMinimum = std::min(Results.SampleMinimum, a);
            Results.IdleSamples.push_back(a);
        }
    ++StepCounter;
    ++ProgressPosition;
}

void TKalibracja::IdleSwitchToGas()
{
    IdleSubStage = 3;
    SliderVisible = Setting(SetTableInUse) != 0;
    SliderEnabled = false;
    StageGroup = 3;
    CalibrationPhase = phGas;
    Results.AgreementCounter = 0;
    // 0x55 is binary 01010101, one injector in two. All are used when the option asks for it or
    // the setting is 2 or more.
    FModel.SendInjectorMask(Setting(SetHeldInjectors) < 2 && !OptAllInjectorsTogether ? EveryOtherInjector : 255);
    // Written on gas: with the phase now phGas, CheckFuel holds the cycle until the switch is
    // complete, and WritePending comes after it.
    PendingReferenceWrite = true;
    Advance();
}

// Compares the injection time on gas with the reference and corrects the multiplier until they
// have agreed often enough. It returns false when the step is abandoned for a restart or a limit,
// so no progress is reported.
bool TKalibracja::IdleAdjust()
{
    IdleSubStage = CalibrationStep == 9 ? 4 : 8;
    StageGroup = 3;
    CalibrationPhase = phGas;
    ProgressMax = AdjustCycles;
    // The window ran out before enough agreements. A restart keeps the multiplier and the
    // agreements reached so far and only begins the counting of cycles again.
    if (StepCounter >= AdjustCycles) {
        if (WindowRestarts >= RestartsAllowed) {
            RestartInfo = 0;
            End(ecUnsteadyTime);
        } else {
            ++WindowRestarts;
            StepCounter = ProgressPosition = 0;
            AddEvent(EventGroups::WindowRestarted);
        }
        return true;
    }

    // Negative when the time on gas is longer than the reference, which calls for a higher
    // multiplier.
    const double delta = Results.ReferenceTime - Results.CurrentTimeMeanValue;
    double m = Setting(SetMultiplier) * 0.01;
    if (std::fabs(delta) > LargestDelta) {
        if (DeltaRestarts >= RestartsAllowed) {
            RestartInfo = 0;
            End(ecUnsteadyTime);
        } else {
            ++DeltaRestarts;
            if (Logging())
                LogText(QStringLiteral("Delta > ") + SysUtils::FloatToStr(LargestDelta)
                        + QStringLiteral(" - restart wolnych obrotów"),
                    LogColours::Red);
            // Goes back to IdleStart, so the reference is measured afresh as well.
            CalibrationStep = 6;
            AddEvent(EventGroups::TimeDifferenceTooLarge);
        }
        return false;
    }
    if (std::fabs(delta) <= AgreementBand) {
        if (Logging())
            LogText(QStringLiteral("Delta < ") + SysUtils::FloatToStr(AgreementBand), LogColours::Green);
        // A cycle outside the band does not reset the count, so the agreements need not be
        // consecutive.
        ++Results.AgreementCounter;
    }
    // The 16th agreement completes the step. The code below still runs, and with StepCounter at 0
    // it makes one last correction.
    if (Results.AgreementCounter > AgreementsToComplete) {
        if (Logging())
            LogText(QStringLiteral("LicznikZgosnośći > %1").arg(AgreementsToComplete), LogColours::Green);
        ProgressPosition = StepCounter = 0;
        Advance();
        PendingTempPressureWrite = true;
    }
    // The limits are tested on the stored value before it is adjusted. A correction is at most
    // 0.05, so from 2.50 the result is at most 2.55, or 255, which still fits a byte.
    if (m > HighestMultiplier) {
        End(ecMultiplierTooHigh);
        return false;
    }
    if (m < LowestMultiplier) {
        End(ecMultiplierTooLow);
        return false;
    }
    double step = delta;
    // Adjusting only every 20th cycle gives the averages time to show the effect of the last
    // change. Example: setting 120 and a difference of -0.1 give a size of 0.03, so m goes from
    // 1.20 to 1.23 and 123 is stored.
    if (StepCounter % AdjustEvery == 0) {
        const double size = AdjustmentStep(delta, Results.AgreementCounter);
        step = delta < 0 ? -size : size;
        m -= step;
        PendingMultiplier2DWrite = true;
        Multiplier2D = static_cast<std::int32_t>(std::trunc(m * 100 + 0.5));
        SetSetting(SetMultiplier, static_cast<std::uint8_t>(std::clamp(Multiplier2D, 0, 255)));
    }
    DisplayStep = step;
    DisplayDelta = delta;
    DisplayMultiplier = m;
    ++StepCounter;
    ++ProgressPosition;
    return true;
}

// Only sets the phase; CheckFuel requests the switch on the next cycle and holds the following
// step until the fuel is right.
void TKalibracja::IdleFuelChange(std::int32_t Phase)
{
    IdleSubStage = CalibrationStep - 5;
    StageGroup = 3;
    CalibrationPhase = Phase;
    // Before the second adjustment all injectors are enabled and the agreements start from zero,
    // so those reached with half of them do not count.
    if (CalibrationStep == 12) {
        FModel.SendInjectorMask(255);
        Results.AgreementCounter = 0;
    }
    Advance();
}

void TKalibracja::IdleFinish()
{
    IdleSubStage = IdleSubStages;
    StageGroup = 3;
    CalibrationPhase = phPetrol;
    ProgressPosition = ProgressMax;
    // CheckFuel comes before Pause in a cycle, so these five cycles are counted once the engine is
    // back on petrol. Step 16 then runs.
    PauseCounter = FinishPause;
    if (Setting(SetTableInUse) != 0)
        FModel.Maps().SendFlatMultiplier(100, TWriteName::OfModel());
    CalibrationStep = 16;
}

// The success flag is set before the owner is notified, so a Stop called in response reports
// success. This step does not stop the run itself.
void TKalibracja::IdleSuccess()
{
    CalibrationSucceeded = true;
    CompleteStage(2);
    FModel.NotifyOwner(ceCalibrationLastStep, 0, 0);
}
