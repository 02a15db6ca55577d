// The controller model against the simulated controller over a paced
// pseudo-terminal (19200 baud, 11 bits a byte): time from the port's open to
// the first accepted live data, live-data replies per second while polling,
// reading the settings memory (limits table and settings block), each
// against the wire time of the bytes exchanged; and the processor time the
// program takes while connected and idle.
#include "bench/Figures.h"
#include "bench/ModelOnPacedLine.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

double CpuSeconds(clockid_t Clock)
{
    timespec t{};
    clock_gettime(Clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The model opening its port as the main window opens it: the outcome comes
// with the open event.
class Session : public ModelOnPacedLine {
public:
    Session() { Link.GetCommPort()->SetSynchronousOpen(false); }
    ~Session() override { Model.Disconnect(); }

    bool LiveDataFlow() const { return Model.ConnectStage() == 10 && Model.LinkResult() == 3; }

    long LiveReplies = 0;
    bool SettingsRead = false;

private:
    void OnEvent(TControllerEvent Code, std::intptr_t, std::intptr_t) override
    {
        LiveReplies += Code == ceLiveData;
        SettingsRead = SettingsRead || Code == ceSettingsRead;
    }
};

void BM_ConnectUntilLiveData(benchmark::State& state)
{
    double total = 0, wire = 0;
    for (auto _ : state) {
        Session session;
        const auto start = Clock::now();
        session.Model.Connect();
        if (!WaitFor([&] { return session.LiveDataFlow(); })) {
            state.SkipWithError("no live data");
            return;
        }
        total += Seconds(Clock::now() - start);
        wire += session.WireSeconds();
    }
    const auto n = static_cast<double>(state.iterations());
    Figures::AddRatio("model.connect_to_live_data", total / n * 1e3, "ms", wire / n * 1e3, "ms_on_wire");
}
BENCHMARK(BM_ConnectUntilLiveData)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PollingAndIdle(benchmark::State& state)
{
    Session session;
    session.Model.Connect();
    if (!WaitFor([&] { return session.LiveDataFlow(); }) || !WaitFor([&] { return session.Idle(); })) {
        state.SkipWithError("no live data");
        return;
    }
    Wait(3000); // the follow-up reads end
    double wall = 0, cpu = 0, mainCpu = 0;
    long replies = 0, bytes = 0;
    for (auto _ : state) {
        const long replies0 = session.LiveReplies, bytes0 = session.LineBytes;
        const double cpu0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID), main0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        const auto start = Clock::now();
        Wait(3000);
        wall += Seconds(Clock::now() - start);
        cpu += CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
        mainCpu += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - main0;
        replies += session.LiveReplies - replies0;
        bytes += session.LineBytes - bytes0;
    }
    // The line's limit: back-to-back request and reply cycles of this size.
    const double cycleBytes = replies != 0 ? static_cast<double>(bytes) / static_cast<double>(replies) : 1;
    Figures::AddRatio("model.live_replies_per_second", static_cast<double>(replies) / wall, "1/s",
        Figures::LineBytesPerSecond / cycleBytes, "1/s_line_limit");
    // The process includes the simulated line's thread; the main thread is
    // the model and the link alone.
    Figures::Add("model.cpu_connected_idle.process", cpu / wall * 100.0, "percent_of_one_core");
    Figures::Add("model.cpu_connected_idle.main_thread", mainCpu / wall * 100.0, "percent_of_one_core");
}
BENCHMARK(BM_PollingAndIdle)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ReadSettingsMemory(benchmark::State& state)
{
    Session session;
    session.Model.Connect();
    if (!WaitFor([&] { return session.LiveDataFlow(); })) {
        state.SkipWithError("no live data");
        return;
    }
    Wait(3000);
    session.Model.SetSilence(true);
    if (!WaitFor([&] { return session.Idle(); })) {
        state.SkipWithError("line not idle");
        return;
    }
    double total = 0, wire = 0;
    for (auto _ : state) {
        const long bytes0 = session.LineBytes;
        session.SettingsRead = false;
        const auto start = Clock::now();
        for (std::uint8_t page = 0; page < 3; ++page)
            session.Model.SendRequest(6, page);
        session.Model.RequestSettings();
        if (!WaitFor([&] { return session.SettingsRead && session.Idle(); })) {
            state.SkipWithError("settings not read");
            return;
        }
        total += Seconds(Clock::now() - start);
        wire += static_cast<double>(session.LineBytes - bytes0) / Figures::LineBytesPerSecond;
    }
    const auto n = static_cast<double>(state.iterations());
    Figures::AddRatio("model.read_settings_memory", total / n * 1e3, "ms", wire / n * 1e3, "ms_on_wire");
}
BENCHMARK(BM_ReadSettingsMemory)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
