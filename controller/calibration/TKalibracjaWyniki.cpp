/*
 * Turns the readings of a calibration run into running averages and percent deviations, and leaves
 * the verdicts to the caller. Sample feeds the engine figures and CurrentTimes into the sums. The
 * Begin method of each test freezes CurrentTimes as its base, and the Update method compares the
 * averages with that base. CurrentTimes therefore has to be filled before Begin, and Sample has to
 * run before an Update finds anything new.
 */
#include "controller/calibration/TKalibracjaWyniki.h"

#include <algorithm>
#include <cmath>
#include <limits>

// With a window of 20, a first sample of 4 sets the sum to 80 and returns 4. A sample of 6 still
// returns 4 and leaves 6 + (80 - 4) = 82, so the next call returns 4.1. Zero samples on an empty
// sum keep it empty, so the first non-zero one starts the window.
double TKalibracjaWyniki::RunningAverage(double& Sum, double Window, double Sample)
{
    if (Sum == 0)
        Sum = Sample * Window;
    const double average = Window != 0 ? Sum / Window : 0;
    Sum = Sample + (Sum - average);
    return average;
}

double TKalibracjaWyniki::PercentDeviation(double Base, double Value)
{
    // The guard prevents a division by zero, but it also means that a figure with a base of 0
    // never shows a deviation.
    return Base > 0 ? std::fabs((Base - Value) * 100 / Base) : 0;
}

void TKalibracjaWyniki::ClearCurrentTimes()
{
    CurrentTimes.fill(0);
}

void TKalibracjaWyniki::ClearAverages()
{
    SpeedAverage = SpeedSum = 0;
    LoadAverage = LoadSum = 0;
    ManifoldPressureAverage = ManifoldPressureSum = 0;
    GasPressureAverage = GasPressureSum = 0;
    ReducerTemperatureAverage = ReducerTemperatureSum = 0;
}

void TKalibracjaWyniki::ClearCylinderAverages()
{
    CylinderAverages.fill(0);
    CylinderSums.fill(0);
}

void TKalibracjaWyniki::Reset()
{
    ClearCurrentTimes();
    ClearAverages();
    ClearCylinderAverages();
}

double TKalibracjaWyniki::Mean(const TTimes& Values, int Count, double OfNone)
{
    if (Count < 0)
        return -0.0;
    if (Count == 0)
        return OfNone;
    // A count past the cylinders reads no further and divides by what it read.
    const int read = std::min(Count, Cylinders);
    double sum = 0;
    for (int i = 0; i < read; ++i)
        sum += Values[i];
    return sum / read;
}

double TKalibracjaWyniki::CurrentTimeMean(int Count) const
{
    return Mean(CurrentTimes, Count, std::numeric_limits<double>::quiet_NaN());
}

double TKalibracjaWyniki::CylinderAverageMean(int Count) const
{
    return Mean(CylinderAverages, Count, 0);
}

void TKalibracjaWyniki::Sample(double Speed, double Load, double ManifoldPressure, double GasPressure,
    double ReducerTemperature)
{
    SpeedAverage = RunningAverage(SpeedSum, AverageWindow, Speed);
    LoadAverage = RunningAverage(LoadSum, AverageWindow, Load);
    ManifoldPressureAverage = RunningAverage(ManifoldPressureSum, AverageWindow, ManifoldPressure);
    GasPressureAverage = RunningAverage(GasPressureSum, AverageWindow, GasPressure);
    ReducerTemperatureAverage = RunningAverage(ReducerTemperatureSum, AverageWindow, ReducerTemperature);
    for (int i = 0; i < Cylinders; ++i)
        CylinderAverages[i] = RunningAverage(CylinderSums[i], AverageWindow, CurrentTimes[i]);
}

void TKalibracjaWyniki::BeginSettingsTest()
{
    SettingsTestBase = CurrentTimes;
    SettingsTestAverages.fill(0);
    SettingsTestDeviations.fill(0);
}

void TKalibracjaWyniki::UpdateSettingsTest()
{
    SettingsTestAverages = CylinderAverages;
    for (int i = 0; i < Cylinders; ++i)
        SettingsTestDeviations[i] = PercentDeviation(SettingsTestBase[i], CylinderAverages[i]);
}

// An injector that gave no time since its sum was cleared averages exactly 0. One that fired and
// then stopped still counts, because each zero sample takes only a twentieth off its sum.
int TKalibracjaWyniki::CountActiveInjectors() const
{
    int count = 0;
    for (double average : SettingsTestAverages)
        count += average != 0;
    return count;
}

void TKalibracjaWyniki::BeginConnectionTest()
{
    FailedInjectors.clear();
    ConnectionTestBase = CurrentTimes;
    CylinderAverages.fill(0);
    for (TTimes& deviations : InjectorDeviations)
        deviations.fill(0);
    BaseSpeed = BaseLoad = BaseManifoldPressure = BaseGasPressure = 0;
}

void TKalibracjaWyniki::UpdateConnectionTest(int Injector)
{
    for (int i = 0; i < Cylinders; ++i)
        InjectorDeviations[Injector][i] = PercentDeviation(ConnectionTestBase[i], CylinderAverages[i]);
    ConnectionTestParameters[Injector] = { PercentDeviation(BaseSpeed, SpeedAverage),
        PercentDeviation(BaseLoad, LoadAverage), PercentDeviation(BaseManifoldPressure, ManifoldPressureAverage),
        PercentDeviation(BaseGasPressure, GasPressureAverage) };
}

void TKalibracjaWyniki::BeginIdleCalibration()
{
    IdleSamples.clear();
    AgreementCounter = 0;
    // The extremes start crossed, so a first sample between -100 and 100 lies below the minimum
    // and above the maximum.
    SampleMinimum = 100;
    SampleMaximum = -100;
    CylinderAverageMeanValue = CurrentTimeMeanValue = ReferenceTime = 0;
    CylinderAverages.fill(0);
}
