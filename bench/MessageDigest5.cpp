// MD5 throughput of TMessageDigest5 against QCryptographicHash used directly
// (the baseline), on the same 1 MiB buffer in the same run.
#include "bench/Figures.h"
#include "foundation/TMessageDigest5.h"

#include <QCryptographicHash>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const std::vector<char>& Buffer()
{
    // Built on the first call and shared by both benchmarks, so they hash identical bytes.
    static const std::vector<char> buffer = [] {
        std::vector<char> b(1 << 20);
        // The cast keeps the low eight bits: 7, 138, then 269 - 256 = 13.
        for (size_t i = 0; i < b.size(); ++i)
            b[i] = static_cast<char>(i * 131 + 7);
        return b;
    }();
    return buffer;
}

double qtMBps = 0;

template <class Hash>
double Run(benchmark::State& state, Hash hash)
{
    // Fetched before the clock starts, so filling the buffer is not timed.
    const std::vector<char>& data = Buffer();
    const auto start = Clock::now();
    for (auto _ : state)
        hash(data);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
    // Megabytes are decimal here: 100 passes of 1,048,576 bytes in 0.2 s give about 524 MB/s. A
    // zero time gives 0 instead of a division by zero.
    return seconds > 0 ? static_cast<double>(state.iterations()) * static_cast<double>(data.size()) / 1e6 / seconds : 0;
}

void QtDirect(benchmark::State& state)
{
    // The library may call this several times with different iteration counts; the last call's
    // figure stays.
    qtMBps = Run(state, [](const std::vector<char>& data) {
        QCryptographicHash hash(QCryptographicHash::Md5);
        hash.addData(QByteArrayView(data.data(), static_cast<qsizetype>(data.size())));
        benchmark::DoNotOptimize(hash.resultView().data());
    });
}

void MessageDigest5(benchmark::State& state)
{
    const double mbps = Run(state, [](const std::vector<char>& data) {
        std::uint8_t digest[TMessageDigest5::HashSize];
        // A new object for each pass, so setup and the final step are timed too, as in the
        // baseline.
        TMessageDigest5 md5(data.data(), data.size());
        md5.FinalDigest(digest);
        benchmark::DoNotOptimize(digest);
    });
    Figures::AddRatio("md5.throughput", mbps, "MB/s", qtMBps, "MB/s");
}

// Must be registered before MessageDigest5, which divides by its result.
BENCHMARK(QtDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(MessageDigest5)->Unit(benchmark::kMillisecond);

} // namespace
