// Latency of a hand-over from a worker thread to the main thread while the
// main thread runs its event loop: the program's Synchronize against Qt's own
// queued invocation, measured in the same run.
#include "bench/Figures.h"
#include "platform/vcl/TThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSamples = 2000;

// Posts kSamples hand-overs one after another from a worker and records, for
// each, the time from posting to running in the main thread.
std::vector<double> Measure(const std::function<void(std::function<void()>)>& handOver)
{
    std::vector<double> micros;
    micros.reserve(kSamples);
    QEventLoop loop;
    std::thread worker([&] {
        for (int i = 0; i < kSamples; ++i) {
            const auto posted = Clock::now();
            handOver([&micros, posted] {
                micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - posted).count());
            });
            // Let the main thread go idle again, as between real port events.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    return micros;
}

std::vector<double> qtSamples;

void QtQueuedInvocation(benchmark::State& state)
{
    for (auto _ : state)
        qtSamples = Measure([](std::function<void()> f) {
            QMetaObject::invokeMethod(qApp, std::move(f), Qt::BlockingQueuedConnection);
        });
}

void ThreadSynchronize(benchmark::State& state)
{
    std::vector<double> samples;
    for (auto _ : state)
        samples = Measure([](std::function<void()> f) { TThread::Synchronize(nullptr, std::move(f)); });
    Figures::AddRatio("handover.synchronize.median", Figures::Percentile(samples, 50), "us",
        Figures::Percentile(qtSamples, 50), "us");
    Figures::AddRatio("handover.synchronize.p99", Figures::Percentile(samples, 99), "us",
        Figures::Percentile(qtSamples, 99), "us");
}

BENCHMARK(QtQueuedInvocation)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ThreadSynchronize)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
