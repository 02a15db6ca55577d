// Receive-scanner throughput on a 1 MB stream of good, damaged and cut-off
// packets of both protocols mixed with garbage, against a plain memchr scan
// for the start byte over the same stream, and the allocations it makes.
#include "bench/Figures.h"
#include "link/MorvPacketHeader1_t_.h"
#include "link/MorvPacketHeader2_t_.h"
#include "link/TMorvPacket1.h"
#include "link/TMorvPacket2.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <vector>

// Every allocation of the process is counted, so the scan can show it makes none.
static std::atomic<long> allocations{ 0 };

void* operator new(std::size_t n)
{
    ++allocations;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

constexpr size_t StreamSize = 1 << 20;
// The WLAN module's UDP link is the fastest line served; 54 Mbit/s is the
// ceiling of its radio, far above the serial line it relays.
constexpr double FastestLineBytesPerSecond = 54e6 / 8;

std::vector<uint8_t> Packet1(TDevType1 type, TDevContext1 context, uint8_t msg, size_t dataLength, std::mt19937& rng)
{
    std::vector<uint8_t> p(6 + dataLength);
    for (size_t i = 6; i < p.size(); ++i)
        p[i] = static_cast<uint8_t>(rng());
    MorvPacketHeader1_t_::Initialize(reinterpret_cast<MorvPacketHeader1_t_*>(p.data()), type, 0, 0, context, msg,
        static_cast<uint16_t>(dataLength), 1);
    reinterpret_cast<MorvPacketHeader1_t_*>(p.data())->PrepareSend(true);
    return p;
}

std::vector<uint8_t> Packet2(TDevType2 first, TDevType2 second, TDevContext2 msg, size_t dataLength, std::mt19937& rng)
{
    std::vector<uint8_t> p(10 + dataLength);
    for (size_t i = 10; i < p.size(); ++i)
        p[i] = static_cast<uint8_t>(rng());
    auto* h = reinterpret_cast<MorvPacketHeader2_t_*>(p.data());
    h->Initialize(first, second, msg, static_cast<uint16_t>(p.size()));
    h->PrepareSend(true);
    return p;
}

struct Stream {
    std::vector<uint8_t> bytes;
};

const Stream& TheStream()
{
    static const Stream stream = [] {
        Stream s;
        std::mt19937 rng(20240315);
        while (s.bytes.size() < StreamSize) {
            std::vector<uint8_t> p;
            switch (rng() % 10) {
            case 0:
                p = Packet1(0, 0, 0, 1, rng);
                break; // identification request
            case 1:
                p = Packet1(1, 0, 0, 94, rng);
                break; // its answer
            case 2:
                p = Packet1(1, 3, 0x40, 120, rng);
                break; // live data
            case 3:
                p = Packet1(1, 1, 0x80, 256, rng);
                break; // settings page
            case 4:
                p = Packet2(4, 1, 127, 0, rng);
                break; // switch panel
            case 5:
                p = Packet1(1, 1, 0x33, 500, rng);
                break; // map page
            case 6: {  // garbage with start bytes in it
                p.resize(1 + rng() % 40);
                for (auto& b : p)
                    b = rng() % 4 ? static_cast<uint8_t>(rng()) : 0x55;
                break;
            }
            case 7:
                p = Packet1(1, 3, 0x40, 120, rng);
                p[30] ^= 0x10;
                break; // bad checksum
            case 8:
                p = Packet1(1, 1, 0x80, 256, rng);
                p.resize(p.size() / 2);
                break; // cut off
            default:
                p = Packet1(0, 1, 0x80, 0, rng);
                break; // read request
            }
            s.bytes.insert(s.bytes.end(), p.begin(), p.end());
        }
        return s;
    }();
    return stream;
}

// Scans the whole stream as the link does, packet after packet; returns the
// number of packets taken as good.
long ScanAll(TRetrievePacketMethod scanner, const std::vector<uint8_t>& bytes)
{
    const unsigned size = static_cast<unsigned>(bytes.size());
    long good = 0;
    unsigned start = 0;
    TMorvPacketsMsg awaited;
    while (start < size) {
        unsigned position = start, length = 0;
        TMorvPacketState state;
        unsigned end = scanner(bytes.data(), size, position, length, state, awaited, 0xFF);
        if (state.Status == TMorvPacketState::NothingFound || (state.Status & TMorvPacketState::Incomplete))
            break;
        if (!(state.Status & (TMorvPacketState::BadCheckSum | TMorvPacketState::NotExpected)))
            ++good;
        start = end;
    }
    return good;
}

double throughput1 = 0, throughput2 = 0, baseline = 0, allocationsPerPacket = 0;

// The figures from the latest runs.
void UpdateFigures()
{
    Figures::AddRatio("scanner.throughput", throughput1, "MB/s", baseline, "MB/s(memchr)");
    Figures::AddRatio("scanner.p2.throughput", throughput2, "MB/s", baseline, "MB/s(memchr)");
    Figures::AddRatio("scanner.line_headroom", throughput1, "MB/s", FastestLineBytesPerSecond / 1e6, "MB/s(wlan)");
    Figures::Add("scanner.allocations_per_packet", allocationsPerPacket, "allocations");
}

// Runs body over the stream for every iteration; returns MB/s of wall time.
template <class Body>
double Measure(benchmark::State& state, Body body)
{
    const Stream& s = TheStream();
    auto begin = std::chrono::steady_clock::now();
    for (auto _ : state)
        body(s.bytes);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.bytes.size()));
    return seconds > 0 ? static_cast<double>(s.bytes.size()) * static_cast<double>(state.iterations()) / seconds / 1e6
                       : 0;
}

void BM_Protocol1Scanner(benchmark::State& state)
{
    long packets = 0, made = 0;
    throughput1 = Measure(state, [&](const std::vector<uint8_t>& bytes) {
        long before = allocations.load();
        packets += ScanAll(TMorvPacket1::RetrievePacket, bytes);
        made += allocations.load() - before;
    });
    allocationsPerPacket = packets ? static_cast<double>(made) / static_cast<double>(packets) : 0;
    state.counters["packets"] = static_cast<double>(packets) / static_cast<double>(state.iterations());
    UpdateFigures();
}

void BM_Protocol2Scanner(benchmark::State& state)
{
    throughput2 = Measure(state, [](const std::vector<uint8_t>& bytes) {
        benchmark::DoNotOptimize(ScanAll(TMorvPacket2::RetrievePacket, bytes));
    });
    UpdateFigures();
}

void BM_MemchrBaseline(benchmark::State& state)
{
    baseline = Measure(state, [](const std::vector<uint8_t>& bytes) {
        long starts = 0;
        const uint8_t* p = bytes.data();
        const uint8_t* end = p + bytes.size();
        while ((p = static_cast<const uint8_t*>(std::memchr(p, 0x55, static_cast<size_t>(end - p))))) {
            ++starts;
            ++p;
        }
        benchmark::DoNotOptimize(starts);
    });
    UpdateFigures();
}

} // namespace

BENCHMARK(BM_Protocol1Scanner)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Protocol2Scanner)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemchrBaseline)->Unit(benchmark::kMillisecond);
