#pragma once
// The measurements and results of one calibration run: the current and
// averaged petrol injection times per cylinder, the averaged engine figures,
// the settings-test and connection-test deviations and the idle-calibration
// samples. Arrays of eight are indexed by cylinder, cylinder 1 first.
#include <array>
#include <map>
#include <vector>

// Deviations (percent) of the engine figures while one gas injector is tested.
struct TTestPodlaczeniaBiezaceParametry {
    double Speed = 0;
    double Load = 0;
    double ManifoldPressure = 0;
    double GasPressure = 0;
};

struct TKalibracjaWyniki {
    static constexpr int Cylinders = 8;
    // Replies every running average of the run spans.
    static constexpr double AverageWindow = 20;
    using TTimes = std::array<double, Cylinders>;

    TTimes CurrentTimes{};
    double MultiplierSum = 0;
    double SpeedAverage = 0, SpeedSum = 0;
    double LoadAverage = 0, LoadSum = 0;
    double ManifoldPressureAverage = 0, ManifoldPressureSum = 0;
    double GasPressureAverage = 0, GasPressureSum = 0;
    double ReducerTemperatureAverage = 0, ReducerTemperatureSum = 0;
    TTimes CylinderAverages{};
    TTimes CylinderSums{};
    TTimes SettingsTestBase{};
    TTimes SettingsTestAverages{};
    TTimes SettingsTestDeviations{};
    std::vector<int> FailedInjectors;
    TTimes ConnectionTestBase{};
    double BaseSpeed = 0, BaseLoad = 0, BaseManifoldPressure = 0, BaseGasPressure = 0;
    std::array<TTimes, Cylinders> InjectorDeviations{};
    std::map<int, TTestPodlaczeniaBiezaceParametry> ConnectionTestParameters;
    int AgreementCounter = 0;
    std::vector<double> IdleSamples;
    double SampleMinimum = 100, SampleMaximum = -100;
    double CylinderAverageMeanValue = 0;
    double CurrentTimeMeanValue = 0;
    double ReferenceTime = 0;

    // The windowed running average of every average of the run: the average
    // before Sample is added (an empty sum starts as Sample × Window).
    static double RunningAverage(double& Sum, double Window, double Sample);
    // |(Base - Value) × 100 / Base| for a positive base, else 0.
    static double PercentDeviation(double Base, double Value);

    void ClearCurrentTimes();
    void ClearAverages();
    void ClearCylinderAverages();
    void Reset();
    // Mean of the first Count values: NaN of no current times, 0 of no
    // averages, -0.0 for a negative count.
    double CurrentTimeMean(int Count) const;
    double CylinderAverageMean(int Count) const;
    // All engine figures and every cylinder's time averaged over the window.
    void Sample(double Speed, double Load, double ManifoldPressure, double GasPressure, double ReducerTemperature);

    // Settings test.
    void BeginSettingsTest();
    void UpdateSettingsTest();
    int CountActiveInjectors() const;
    // Connection test, with the gas injector under test (0-based).
    void BeginConnectionTest();
    // The tested injector's deviations of every cylinder's time and of the
    // engine figures from their values before the test.
    void UpdateConnectionTest(int Injector);
    // Idle calibration.
    void BeginIdleCalibration();

private:
    static double Mean(const TTimes& Values, int Count, double OfNone);
};
