#include "controller/TModelLinkWiring.h"
#include "controller/calibration/PressureTemperatureMultiplier.h"
#include "tests/controller/ModelOnQuietLine.h"
#include "tests/support/SimEngine.h"

#include <cmath>

namespace {

// A model on a link whose queue the test empties after every reply: what the
// model queued goes to the simulated engine, whose next live-data reply the
// model then parses. The link never sends (the event loop does not run).
class CalibrationRun : public ModelOnQuietLine {
protected:
    void SetUp() override
    {
        ModelOnQuietLine::SetUp();
        if (HasFatalFailure())
            return;
        QByteArray block = Identification();
        block[TIdentyfikacjaSterownika::AnalogInputs] = 4;
        block[TIdentyfikacjaSterownika::PetrolTimeFactor] = 4;
        block[TIdentyfikacjaSterownika::GasTimeFactor] = 100;
        Identify(block);
        Drain();
        Model.Settings[1] = 4;
        Model.Settings[55] = 100;
        Model.SetLogHandler(TControllerLogHandler(this, &CalibrationRun::OnLog));
        Model.Engine.Clock = [this] { return Tick += 500; };
        Recorder.Events.clear();
    }
    void OnLog(const QString& text, std::uint32_t colour) { Log.push_back({ text, colour }); }

    void Drain()
    {
        for (const TTxQueItem& item : Queue())
            Engine.Take(item.Packet);
        Link.ClearTxQue();
    }
    void Cycle()
    {
        Deliver(Engine.LiveReply(static_cast<std::uint8_t>(Model.SessionNumber())));
        Drain();
    }
    int Count(int code) const
    {
        int n = 0;
        for (const auto& e : Recorder.Events)
            n += e.Code == code;
        return n;
    }
    bool Logged(const QString& text) const
    {
        for (const auto& [line, colour] : Log)
            if (line.contains(text))
                return true;
        return false;
    }
    void Start(bool settingsTest = false, bool connectionTest = false)
    {
        Model.StartCalibration(settingsTest, connectionTest, false, false);
        Drain();
    }

    SimEngine Engine;
    std::vector<std::pair<QString, std::uint32_t>> Log;
    std::uint32_t Tick = 0;
};

TEST_F(CalibrationRun, IdleCalibrationMatchesTheGasMultiplier)
{
    Engine.State.ReducerTemperature = 75;
    Start();
    EXPECT_TRUE(Engine.CalibrationMode());

    int lastStep = 0, restarts = 0;
    for (int i = 0; i < 3000 && !Recorder.Has(ceCalibrationLastStep); ++i) {
        Cycle();
        restarts += Model.Calibration.CalibrationStep < lastStep;
        lastStep = Model.Calibration.CalibrationStep;
    }
    ASSERT_TRUE(Recorder.Has(ceCalibrationLastStep));
    EXPECT_EQ(restarts, 0) << "the steps follow each other";

    const TKalibracja& run = Model.Calibration;
    EXPECT_TRUE(run.CalibrationSucceeded);
    EXPECT_EQ(run.CalibrationStep, 16);
    EXPECT_EQ(Count(ceCalibrationFailed), 0);
    std::vector<int> calibrationEvents;
    for (const auto& e : Recorder.Events)
        if (e.Code == ceCalibrationQuestion || e.Code == ceCalibrationProgress || e.Code == ceCalibrationLastStep)
            calibrationEvents.push_back(e.Code);
    EXPECT_EQ(calibrationEvents.front(), ceCalibrationQuestion) << "the first cycle reports the conditions";
    EXPECT_EQ(calibrationEvents.back(), ceCalibrationLastStep);
    EXPECT_GT(Count(ceCalibrationProgress), 300);
    EXPECT_DOUBLE_EQ(run.Results.ReferenceTime, 3.0) << "the extremes of the spread cylinders left out";
    EXPECT_EQ(Engine.Setting(52) | Engine.Setting(53) << 8, 6000);
    EXPECT_NEAR(Engine.Multiplier(), 1.10, 0.015);
    EXPECT_EQ(Model.Settings[54], static_cast<std::uint8_t>(std::lround(Engine.Multiplier() * 100)));
    EXPECT_EQ(Engine.Setting(61), 0b100) << "idle stage completed, no tests chosen";
    EXPECT_EQ(Engine.InjectorMask(), 255);
    EXPECT_GE(Engine.FuelSwitches(), 4) << "to gas and back twice";

    Model.StopCalibration(); // as the window does on success
    Drain();
    EXPECT_FALSE(Engine.CalibrationMode());
    EXPECT_TRUE(Logged(QStringLiteral("SUKCESEM")));
}

TEST_F(CalibrationRun, StopRestoresTheHeldSetting)
{
    Model.Settings[125] = 2;
    Engine.State.ReducerTemperature = 75;
    Start(false, true);
    while (Model.Calibration.CalibrationStep < 4 && Engine.Cycle() < 50)
        Cycle();
    ASSERT_EQ(Model.Calibration.CalibrationStep, 4);
    EXPECT_EQ(Engine.Setting(125), 0);
    EXPECT_EQ(Model.Calibration.SavedSetting125, 2);
    EXPECT_EQ(Engine.InjectorMask(), 0);

    Model.StopCalibration();
    Drain();
    EXPECT_EQ(Engine.Setting(125), 2);
    EXPECT_EQ(Model.Calibration.SavedSetting125, 0);
    EXPECT_EQ(Engine.InjectorMask(), 255);
    EXPECT_FALSE(Engine.CalibrationMode());
    EXPECT_TRUE(Logged(QStringLiteral("NIEPOWODZENIEM")));
    Model.StopCalibration();
    EXPECT_EQ(Count(ceCalibrationFailed), 0) << "a stop is no end";
}

// A disconnect during a run drops the queue, then puts the held setting's
// restore on the line as it closes. The run's writes are the model's own:
// none of them is told to the user as an unwritten edit.
TEST_F(CalibrationRun, ADisconnectTellsOnlyTheDroppedWritesAsUnwritten)
{
    Model.Settings[125] = 2;
    Engine.State.ReducerTemperature = 75;
    Start(false, true);
    while (Model.Calibration.CalibrationStep < 4 && Engine.Cycle() < 50)
        Cycle();
    ASSERT_EQ(Model.Calibration.SavedSetting125, 2);
    Recorder.Events.clear();
    // The port's close reaches the model as it does in the program.
    TModelLinkWiring wiring(Link, Model);
    wiring.Bind();
    Model.Disconnect();
    wiring.Unbind();
    EXPECT_EQ(Model.Calibration.SavedSetting125, 0) << "restored";
    EXPECT_EQ(Count(ceSettingsNotWritten), 0);
}

// Cylinders that read alike are all extremes of the samples: the reference
// is their time, not 0, which would drive the multiplier to its limit.
TEST_F(CalibrationRun, ReferenceOfCylindersThatReadAlikeIsTheirTime)
{
    Engine.State.Spread.fill(0);
    Engine.State.ReducerTemperature = 75;
    Start();
    for (int i = 0; i < 1000 && Model.Calibration.CalibrationStep <= 7; ++i)
        Cycle();
    ASSERT_GT(Model.Calibration.CalibrationStep, 7);
    EXPECT_NEAR(Model.Calibration.Results.ReferenceTime, 3.0, 1e-9);
}

// A run stopped between taking the reference time and writing it must not
// leave the write to the next run, which has no reference yet.
TEST_F(CalibrationRun, StoppedRunLeavesNoReferenceWriteToTheNext)
{
    Engine.State.ReducerTemperature = 75;
    Start();
    for (int i = 0; i < 3000 && !Model.Calibration.PendingReferenceWrite; ++i)
        Cycle();
    ASSERT_TRUE(Model.Calibration.PendingReferenceWrite);
    const int reference = Engine.Setting(52) | Engine.Setting(53) << 8;

    Model.StopCalibration();
    Drain();
    Log.clear();
    Start();
    for (int i = 0; i < 20; ++i)
        Cycle();
    EXPECT_FALSE(Logged(QStringLiteral("Zapis kalibracja")));
    EXPECT_EQ(Engine.Setting(52) | Engine.Setting(53) << 8, reference);
}

TEST_F(CalibrationRun, AsksUntilConfirmedAndWaitsForFuel)
{
    Engine.State.ReducerTemperature = 75;
    Engine.State.Speed = 1300;
    Start();
    for (int i = 0; i < 5; ++i)
        Cycle();
    EXPECT_EQ(Model.Calibration.ConditionCode, TKalibracja::ccSpeedHigh);
    EXPECT_EQ(Model.Calibration.CalibrationStep, 0);
    EXPECT_EQ(Count(ceCalibrationQuestion), 5);

    Model.ConfirmCalibrationPrompt(TKalibracja::pkSpeed);
    Cycle();
    EXPECT_EQ(Model.Calibration.ConditionCode, TKalibracja::ccMet);
    EXPECT_EQ(Model.Calibration.CalibrationStep, 1);

    // The engine switches to gas where petrol is wanted: the run waits, and
    // asks for a switch only when the wait counter runs out.
    Engine.Take(TestPackets::Make1(0, 0, 4, 1, QByteArray(1, '\0')));
    for (int i = 0; i < 5; ++i)
        Cycle();
    EXPECT_EQ(Engine.FuelState(), 3);
    EXPECT_EQ(Engine.FuelSwitches(), 1);
    EXPECT_EQ(Model.CurrentEvents, (TZdarzeniaList{ 19 }));
    EXPECT_EQ(Model.Calibration.CalibrationStep, 1);
    for (int i = 0; i < 200 && Engine.FuelSwitches() == 1; ++i)
        Cycle();
    EXPECT_EQ(Engine.FuelSwitches(), 2);
    EXPECT_TRUE(Logged(QStringLiteral("przekroczny")));
    Cycle();
    EXPECT_EQ(Engine.FuelState(), 0);
    EXPECT_EQ(Model.Calibration.CalibrationStep, 2);
}

TEST_F(CalibrationRun, BadConditionsEndTheRun)
{
    struct TCase {
        const char* Name;
        std::function<void(SimEngine::TState&)> Fault;
        int EndCode;
    };
    const TCase cases[] = {
        { "ignition off", [](SimEngine::TState& s) { s.Ignition = false; }, TKalibracja::ecIgnitionOff },
        { "errors win over ignition",
            [](SimEngine::TState& s) {
                s.Ignition = false;
                s.Errors = true;
            },
            TKalibracja::ecControllerErrors },
        { "gas pressure", [](SimEngine::TState& s) { s.GasPressureLow = true; }, TKalibracja::ecGasPressure },
        { "engine stopped", [](SimEngine::TState& s) { s.Speed = 0; }, TKalibracja::ecNoEngineSpeed },
    };
    for (const TCase& c : cases) {
        Engine = SimEngine();
        Engine.State.ReducerTemperature = 75;
        Recorder.Events.clear();
        Start();
        Cycle();
        Engine.At(Engine.Cycle(), c.Fault);
        for (int i = 0; i < 5 && Model.Calibration.Calibrating; ++i)
            Cycle();
        EXPECT_FALSE(Model.Calibration.Calibrating) << c.Name;
        EXPECT_EQ(Model.Calibration.EndCode, c.EndCode) << c.Name;
        EXPECT_EQ(Count(ceCalibrationFailed), 1) << c.Name;
        EXPECT_EQ(Engine.InjectorMask(), 255) << c.Name;
    }
}

TEST_F(CalibrationRun, SettingsTestFindsAnExtraInjector)
{
    Engine.State.ReducerTemperature = 75;
    Engine.State.Cylinders = 5;
    Start(true, false);
    for (int i = 0; i < 110 && Model.Calibration.Calibrating; ++i)
        Cycle();
    EXPECT_FALSE(Model.Calibration.Calibrating);
    EXPECT_EQ(Model.Calibration.EndCode, TKalibracja::ecActiveInjectors);
    EXPECT_EQ(Model.Calibration.Results.CountActiveInjectors(), 5);
}

TEST(CalibrationArithmetic, RunningAverageAndDeviation)
{
    double sum = 0;
    EXPECT_EQ(TKalibracjaWyniki::RunningAverage(sum, 20, 3.0), 3.0);
    EXPECT_EQ(sum, 60.0);
    EXPECT_EQ(TKalibracjaWyniki::RunningAverage(sum, 20, 4.0), 3.0);
    EXPECT_EQ(sum, 61.0);
    EXPECT_EQ(TKalibracjaWyniki::PercentDeviation(0, 3), 0.0);
    EXPECT_EQ(TKalibracjaWyniki::PercentDeviation(4, 3), 25.0);

    TKalibracjaWyniki results;
    results.CurrentTimes = { 1, 2, 3, 6 };
    EXPECT_EQ(results.CurrentTimeMean(4), 3.0);
    EXPECT_TRUE(std::isnan(results.CurrentTimeMean(0)));
    EXPECT_EQ(results.CylinderAverageMean(0), 0.0);
    EXPECT_TRUE(std::signbit(results.CylinderAverageMean(-1)));
    EXPECT_EQ(results.CurrentTimeMean(20), 1.5) << "a count past the cylinders divides by the eight it read";
}

TEST(CalibrationArithmetic, PressureTemperatureMultiplier)
{
    struct TCase {
        double Manifold, Gas, Temperature;
        int Setting0, Setting7, Result;
    };
    // clang-format off
    const TCase cases[] = {
        { 0.50, 0.75, 32, 2, 0, 84 },
        { 0.50, 1.00, 32, 0, 0, 133 }, // x 150 + 50: a 96, c 96, d 75, e 133
        { 1.00, 1.50, 32, 0, 0, 169 }, // x 250, no offset: a 76, d 59, e 169
        { 0.50, 1.00, 32, 1, 20, 133 }, // offset 50 whatever x is
        { 0.10, 0.10, 127, 2, 0, 70 }, // e from T3 below 70 is raised
        { 9.00, 9.00, -128, 2, 0, 200 }, // and above 200 lowered; T1 past its end
        { 600.0, 0.0, 5000, 2, 0, 200 }, // pressure and temperature off the tables
    };
    // clang-format on
    for (const TCase& c : cases)
        EXPECT_EQ(PressureTemperatureMultiplier::Compute(c.Manifold, c.Gas, c.Temperature,
                      static_cast<std::uint8_t>(c.Setting0), static_cast<std::uint8_t>(c.Setting7)),
            c.Result)
            << c.Manifold << " + " << c.Gas << " bar, " << c.Temperature << " °C";
}

} // namespace
