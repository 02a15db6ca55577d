// The controller model's reply dispatcher on live data: time to act on one
// live-data reply (record copy, fix-ups, event to the owner), against the
// time the same reply takes on the 19200-baud line, 11 bits a byte.
#include "bench/Figures.h"
#include "controller/TSterownik.h"
#include "tests/support/TestPackets.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace {

constexpr int Replies = 10000;

struct Owner {
    long Events = 0;
    void On(TControllerEvent, std::intptr_t, std::intptr_t) { ++Events; }
};

// A first controller's live-data reply of a four-cylinder engine: session
// byte, status and the sensor and injection-time sections.
QByteArray LiveReply(std::uint8_t session, int dataLength)
{
    QByteArray data(dataLength, '\0');
    data[0] = static_cast<char>(session);
    for (int i = 1; i < dataLength; ++i)
        data[i] = static_cast<char>(i * 37);
    return TestPackets::Make1(1, 0, 3, 10, data, 5);
}

void BM_DispatchLiveData(benchmark::State& state)
{
    Owner owner;
    TSterownik model{ TControllerEventHandler(&owner, &Owner::On) };
    const QByteArray packet = LiveReply(static_cast<std::uint8_t>(model.SessionNumber()), 80);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(packet.constData());
    const auto length = static_cast<std::uint32_t>(packet.size());
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < Replies; ++i)
            model.ProcessReply(bytes, length);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(model.LiveRecord.data());
    }
    const double perReply = seconds / (static_cast<double>(state.iterations()) * Replies);
    state.counters["ns_per_reply"] = perReply * 1e9;
    if (owner.Events < Replies)
        state.SkipWithError("live data not accepted");
    Figures::AddRatio("model.live_dispatch.per_reply", perReply * 1e6, "us",
        static_cast<double>(packet.size()) / Figures::LineBytesPerSecond * 1e6, "us_on_wire");
}
BENCHMARK(BM_DispatchLiveData)->Unit(benchmark::kMillisecond);

} // namespace
