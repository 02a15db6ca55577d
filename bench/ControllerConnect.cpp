// The controller model against the simulated controller over a paced
// pseudo-terminal (19200 baud, 11 bits a byte): time from the port's open to
// the first accepted live data, live-data replies per second while polling,
// reading the settings memory (limits table and settings block), each
// against the wire time of the bytes exchanged; and the processor time the
// program takes while connected and polling, with the simulated controller
// in this process and in a process of its own.
#include "bench/BarePollLine.h"
#include "bench/Figures.h"
#include "bench/ModelOnPacedLine.h"
#include "bench/SimPtyTool.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <utility>
#include <vector>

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
// with the open event. TOnLine is ModelOnPacedLine, or ModelOnPort with the
// port's path.
template <class TOnLine>
class Session : public TOnLine {
public:
    template <class... TArgs>
    explicit Session(TArgs&&... Args) : TOnLine(std::forward<TArgs>(Args)...)
    {
        this->Link.GetCommPort()->SetSynchronousOpen(false);
    }
    ~Session() override { this->Model.Disconnect(); }

    bool LiveDataFlow() const { return this->Model.ConnectStage() == 10 && this->Model.LinkResult() == 3; }

    long LiveReplies = 0;
    bool SettingsRead = false;

private:
    void OnEvent(TControllerEvent Code, std::intptr_t, std::intptr_t) override
    {
        LiveReplies += Code == ceLiveData;
        SettingsRead = SettingsRead || Code == ceSettingsRead;
    }
};

// What the program writes to its port, each write with its moment after the
// recording began, and how many bytes it reads.
class PortTraffic {
public:
    explicit PortTraffic(TCommPort& Port) : FPort(Port)
    {
        FPort.WriteListeners.Add(TCommTransferEvent(this, &PortTraffic::Written));
        FPort.ReadListeners.Add(TCommTransferEvent(this, &PortTraffic::Read));
    }
    ~PortTraffic()
    {
        FPort.WriteListeners.Remove(TCommTransferEvent(this, &PortTraffic::Written));
        FPort.ReadListeners.Remove(TCommTransferEvent(this, &PortTraffic::Read));
    }
    PortTraffic(const PortTraffic&) = delete;
    PortTraffic& operator=(const PortTraffic&) = delete;

    std::vector<BarePollLine::TWrite> Writes;
    long BytesRead = 0;

private:
    void Written(TObject*, const std::uint8_t* Buffer, std::uint32_t, std::uint32_t Transferred, TCommErrorMask,
        std::uint32_t)
    {
        if (Buffer && Transferred)
            Writes.push_back({ Clock::now() - FStart,
                QByteArray(reinterpret_cast<const char*>(Buffer), static_cast<qsizetype>(Transferred)) });
    }
    void Read(TObject*, const std::uint8_t*, std::uint32_t, std::uint32_t Transferred, TCommErrorMask, std::uint32_t)
    {
        BytesRead += Transferred;
    }

    TCommPort& FPort;
    const Clock::time_point FStart = Clock::now();
};

// The processor time this process and the calling thread have taken since
// the construction, in percent of one core over the time passed.
class CpuUse {
public:
    double ProcessPercent() const { return Percent(CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - FProcess); }
    double ThreadPercent() const { return Percent(CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - FThread); }

private:
    double Percent(double CpuTime) const { return CpuTime / Seconds(Clock::now() - FStart) * 100.0; }

    const Clock::time_point FStart = Clock::now();
    const double FProcess = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double FThread = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
};

void BM_ConnectUntilLiveData(benchmark::State& state)
{
    double total = 0, wire = 0;
    for (auto _ : state) {
        Session<ModelOnPacedLine> session;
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
    Session<ModelOnPacedLine> session;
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
    Session<ModelOnPacedLine> session;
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

// The same polling with the simulated controller in a process of its own, so
// that the processor time is the program's alone, against a bare poll() loop
// that writes the program's requests at the same moments to the same tool
// and reads what comes back, measured the same way in the same run.
void BM_CpuWhilePolling(benchmark::State& state)
{
    constexpr int WindowMs = 6000;
    SimPtyTool tool;
    if (tool.Path().isEmpty()) {
        state.SkipWithError("the pseudo-terminal tool did not start");
        return;
    }
    double mainThread = 0, process = 0, bareThread = 0, bareProcess = 0;
    for (auto _ : state) {
        std::vector<BarePollLine::TWrite> writes;
        long programBytes = 0;
        {
            Session<ModelOnPort> session(tool.Path());
            session.Model.Connect();
            if (!WaitFor([&] { return session.LiveDataFlow(); }) || !WaitFor([&] { return session.Idle(); })) {
                state.SkipWithError("no live data");
                return;
            }
            Wait(3000); // the follow-up reads end
            PortTraffic traffic(*session.Link.GetCommPort());
            const CpuUse use;
            Wait(WindowMs);
            mainThread = use.ThreadPercent();
            process = use.ProcessPercent();
            writes = std::move(traffic.Writes);
            programBytes = traffic.BytesRead;
        }
        BarePollLine line(tool.Path());
        if (!line.Valid()) {
            state.SkipWithError("the bare loop could not open the line");
            return;
        }
        const CpuUse use;
        const long bareBytes = line.Replay(writes, std::chrono::milliseconds(WindowMs));
        bareThread = use.ThreadPercent();
        bareProcess = use.ProcessPercent();
        if (bareBytes < programBytes * 9 / 10) {
            state.SkipWithError("the bare loop did not get the program's traffic");
            return;
        }
    }
    Figures::AddRatio("model.cpu_polling.main_thread", mainThread, "percent_of_one_core", bareThread,
        "percent_of_one_core_bare_poll");
    Figures::AddRatio("model.cpu_polling.process", process, "percent_of_one_core", bareProcess,
        "percent_of_one_core_bare_poll");
}
BENCHMARK(BM_CpuWhilePolling)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
