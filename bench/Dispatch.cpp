// The main window's share of a live frame: one live-data reply decoded by
// the model and handed to the window's event dispatch, against the model's
// decoding alone, both in the same run.
#include "bench/Figures.h"
#include "controller/TSterownik.h"
#include "link/MorvPacketHeader1_t_.h"
#include "mainwindow/FGui.h"
#include "platform/vcl/TForm.h"
#include "tests/support/SimEngine.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace {

constexpr int Replies = 2000;

// Seconds for Replies replies: the model decodes each and, when Dispatch is
// set, the window hears of it as the link's reply handling tells it.
double Run(TFrmGui& Gui, const QByteArray& Packet, bool Dispatch)
{
    TSterownik& model = *Gui.Controller();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(Packet.constData());
    const auto length = static_cast<std::uint32_t>(Packet.size());
    const auto record = reinterpret_cast<std::intptr_t>(model.LiveRecord.data());
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Replies; ++i) {
        model.ProcessLiveData(bytes, length);
        if (Dispatch)
            Gui.OnControllerEvent(ceLiveData, record, TSterownik::LiveRecordSize);
    }
    benchmark::DoNotOptimize(model.LiveValues.data());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_LiveFrame(benchmark::State& State)
{
    TFrmGui gui(nullptr);
    // Built as the program builds it: its windows and jobs exist.
    static_cast<TForm*>(&gui)->DoCreate();
    SimEngine engine;
    QByteArray packet = engine.LiveReply(0);
    reinterpret_cast<MorvPacketHeader1_t_*>(packet.data())->RetrieveData();
    double withDispatchSeconds = 0, modelAloneSeconds = 0;
    for (auto _ : State) {
        withDispatchSeconds += Run(gui, packet, true);
        State.PauseTiming();
        modelAloneSeconds += Run(gui, packet, false);
        State.ResumeTiming();
    }
    const double frames = static_cast<double>(State.iterations()) * Replies;
    const double withDispatch = withDispatchSeconds / frames * 1e6;
    const double modelAlone = modelAloneSeconds / frames * 1e6;
    State.counters["us_per_frame"] = withDispatch;
    Figures::AddRatio("dispatch.live_frame", withDispatch, "us", modelAlone, "us_model_alone");
}
BENCHMARK(BM_LiveFrame)->Unit(benchmark::kMillisecond);

} // namespace
