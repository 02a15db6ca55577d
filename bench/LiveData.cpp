// The live-data parser and the calibration cycle: time to decode one
// live-data reply of a four-cylinder engine into the model's live state, and
// time of one calibration cycle on such a reply (the reply decoded too),
// both against the reply's time on the 19200-baud line, 11 bits a byte.
#include "bench/Figures.h"
#include "controller/TSterownik.h"
#include "link/MorvPacketHeader1_t_.h"
#include "tests/support/SimEngine.h"
#include "tests/support/TestPackets.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace {

constexpr int Replies = 10000;

struct Owner {
    long Events = 0;
    void On(TControllerEvent, std::intptr_t, std::intptr_t) { ++Events; }
};

void AddFigure(const std::string& Name, double PerReply, double OnWire)
{
    Figures::AddRatio(Name, PerReply * 1e9, "ns", OnWire * 1e9, "ns_on_wire");
}

// A reply of the simulated engine, its data plain as the dispatcher hands it.
QByteArray Reply(SimEngine& engine)
{
    QByteArray packet = engine.LiveReply(0);
    reinterpret_cast<MorvPacketHeader1_t_*>(packet.data())->RetrieveData();
    return packet;
}

// Between: what keeps the model in its state between replies.
double Measure(benchmark::State& state, TSterownik& model, const QByteArray& packet, void (*Between)(TSterownik&))
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(packet.constData());
    const auto length = static_cast<std::uint32_t>(packet.size());
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < Replies; ++i) {
            model.ProcessLiveData(bytes, length);
            Between(model);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(model.LiveValues.data());
    }
    const double perReply = seconds / (static_cast<double>(state.iterations()) * Replies);
    state.counters["ns_per_reply"] = perReply * 1e9;
    return perReply;
}

void BM_ParseLiveData(benchmark::State& state)
{
    Owner owner;
    TSterownik model{ TControllerEventHandler(&owner, &Owner::On) };
    SimEngine engine;
    const QByteArray packet = Reply(engine);
    const double perReply = Measure(state, model, packet, [](TSterownik&) {});
    AddFigure("live.parse.per_reply", perReply, packet.size() / Figures::LineBytesPerSecond);
}
BENCHMARK(BM_ParseLiveData)->Unit(benchmark::kMillisecond);

// A run kept in its reference measurement on petrol: every reply is one
// full cycle (conditions, averages, sampling), no step ever ends it.
void BM_CalibrationCycle(benchmark::State& state)
{
    Owner owner;
    TSterownik model{ TControllerEventHandler(&owner, &Owner::On) };
    model.ActiveBlock[TIdentyfikacjaSterownika::PetrolTimeFactor] = 4;
    model.ApplyInjectionTimeScales();
    model.Settings[1] = 4;
    SimEngine engine;
    engine.State.ReducerTemperature = 75;
    const QByteArray packet = Reply(engine);
    model.StartCalibration(false, false, false, false);
    model.Calibration.CalibrationStep = 11;
    const double perCycle = Measure(state, model, packet, [](TSterownik& m) { m.Calibration.StepCounter = 0; });
    if (!model.Calibration.Calibrating)
        state.SkipWithError("the calibration ended");
    AddFigure("live.calibration_cycle.per_reply", perCycle, packet.size() / Figures::LineBytesPerSecond);
}
BENCHMARK(BM_CalibrationCycle)->Unit(benchmark::kMillisecond);

} // namespace
