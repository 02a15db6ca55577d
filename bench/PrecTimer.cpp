// Period error of the precise timer with every other core busy: the time
// between two OnTimer calls in the main thread against the period, for a
// 100 ms and a 10 ms timer. The baseline is the message-loop timer (TTimer)
// with the same period, measured in the same run.
#include "bench/Figures.h"
#include "foundation/TPrecTimer.h"
#include "platform/vcl/TTimer.h"

#include <QEventLoop>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <map>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Vcl::Morvctrls::TPrecTimer;

// Keeps every core but the first busy until stopped or a time limit passes.
// The calling thread (and the timer workers it makes) stays on the first.
class BusyCores {
public:
    explicit BusyCores(std::chrono::seconds limit)
    {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        Pin(pthread_self(), 0);
        const auto until = Clock::now() + limit;
        for (unsigned core = 1; core < cores; ++core) {
            threads_.emplace_back([this, until] {
                volatile double sink = 1;
                while (!stop_ && Clock::now() < until)
                    for (int i = 0; i < 10000; ++i)
                        sink = sink * 1.0000001 + 1e-9;
            });
            Pin(threads_.back().native_handle(), core);
        }
    }
    ~BusyCores()
    {
        stop_ = true;
        for (std::thread& t : threads_)
            t.join();
        cpu_set_t all;
        CPU_ZERO(&all);
        for (unsigned core = 0; core < std::max(1u, std::thread::hardware_concurrency()); ++core)
            CPU_SET(core, &all);
        pthread_setaffinity_np(pthread_self(), sizeof all, &all);
    }

private:
    static void Pin(pthread_t thread, unsigned core)
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(core, &set);
        pthread_setaffinity_np(thread, sizeof set, &set);
    }

    std::atomic<bool> stop_{ false };
    std::vector<std::thread> threads_;
};

// Collects the intervals between calls and ends the loop after enough.
class Sampler : public TObject {
public:
    Sampler(int samples, QEventLoop& loop) : wanted_(samples), loop_(loop) {}
    void Tick(TObject*)
    {
        const auto now = Clock::now();
        if (started_)
            intervalsMs.push_back(std::chrono::duration<double, std::milli>(now - last_).count());
        started_ = true;
        last_ = now;
        if (static_cast<int>(intervalsMs.size()) >= wanted_)
            loop_.quit();
    }
    std::vector<double> intervalsMs;

private:
    int wanted_;
    QEventLoop& loop_;
    bool started_ = false;
    Clock::time_point last_;
};

std::vector<double> Errors(const std::vector<double>& intervalsMs, int periodMs)
{
    std::vector<double> errors;
    for (double interval : intervalsMs)
        errors.push_back(std::abs(interval - periodMs) * 1000.0); // microseconds
    return errors;
}

int SamplesFor(int periodMs)
{
    return periodMs >= 100 ? 50 : 300;
}

std::map<int, std::vector<double>> baselineErrors;

void MessageLoopTimer(benchmark::State& state)
{
    const int periodMs = static_cast<int>(state.range(0));
    for (auto _ : state) {
        BusyCores busy(std::chrono::seconds(60));
        QEventLoop loop;
        Sampler sampler(SamplesFor(periodMs), loop);
        TTimer timer(nullptr);
        timer.SetInterval(static_cast<unsigned>(periodMs));
        timer.SetOnTimer(TNotifyEvent(&sampler, &Sampler::Tick));
        timer.SetEnabled(true);
        loop.exec();
        baselineErrors[periodMs] = Errors(sampler.intervalsMs, periodMs);
    }
}

void PreciseTimer(benchmark::State& state)
{
    const int periodMs = static_cast<int>(state.range(0));
    std::vector<double> errors;
    for (auto _ : state) {
        BusyCores busy(std::chrono::seconds(60));
        QEventLoop loop;
        Sampler sampler(SamplesFor(periodMs), loop);
        TPrecTimer timer(nullptr);
        timer.SetPeriodic(true);
        timer.SetPeriod(periodMs);
        timer.SetOnTimer(TNotifyEvent(&sampler, &Sampler::Tick));
        timer.SetEnabled(true);
        loop.exec();
        errors = Errors(sampler.intervalsMs, periodMs);
    }
    const std::string name = "timer." + std::to_string(periodMs) + "ms.";
    const std::vector<double>& baseline = baselineErrors[periodMs];
    Figures::AddRatio(name + "median_error", Figures::Percentile(errors, 50), "us", Figures::Percentile(baseline, 50),
        "us");
    Figures::AddRatio(name + "p99_error", Figures::Percentile(errors, 99), "us", Figures::Percentile(baseline, 99),
        "us");
}

BENCHMARK(MessageLoopTimer)->Arg(100)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PreciseTimer)->Arg(100)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
