// The controller model's reply dispatcher on live data: time to act on one
// live-data reply (record copy, fix-ups, event to the owner), against the
// time the same reply takes on the 19200-baud line, 11 bits a byte.
#include "bench/Figures.h"
#include "controller/TSterownik.h"
#include "link/MorvPacketHeader1_t_.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace {

constexpr int Replies = 10000;

struct Owner {
    long Events = 0;
    void On(TControllerEvent, std::intptr_t, std::intptr_t) { ++Events; }
};

// A first controller's live-data reply of a four-cylinder engine: session
// byte, status and the sensor and injection-time sections.
std::vector<std::uint8_t> LiveReply(std::uint8_t session, unsigned dataLength)
{
    std::vector<std::uint8_t> packet(MorvPacketHeader1_t_::DataOffset + dataLength, 0);
    auto* header = reinterpret_cast<MorvPacketHeader1_t_*>(packet.data());
    header->Initialize(1, 0, 0, 3, 10, static_cast<std::uint16_t>(dataLength), 5);
    for (unsigned i = 1; i < dataLength; ++i)
        header->Data()[i] = static_cast<std::uint8_t>(i * 37);
    header->Data()[0] = session;
    header->PrepareSend(false);
    return packet;
}

void BM_DispatchLiveData(benchmark::State& state)
{
    Owner owner;
    TSterownik model{ TControllerEventHandler(&owner, &Owner::On) };
    const auto packet = LiveReply(static_cast<std::uint8_t>(model.SessionNumber()), 80);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < Replies; ++i)
            model.ProcessReply(packet.data(), static_cast<std::uint32_t>(packet.size()));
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
