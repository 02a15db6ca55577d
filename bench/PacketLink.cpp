// The packet link over a pseudo-terminal paced like the real line (19200
// baud, 11 bits a byte, the request echoed): 1,000 reads of a 512-byte
// memory page, each request sent when the previous reply is complete.
// Figures: the page bytes carried per second against the line's limit, and
// the silence from a reply's last byte to the next request's first byte.
#include "bench/Figures.h"
#include "link/TMorvConnection.h"
#include "link/TMorvPacketSet.h"
#include "tests/support/SimPtyLine.h"
#include "tests/support/TestPackets.h"

#include <QCoreApplication>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

constexpr int PageBytes = 512;

// Serves the event loop, sleeping while nothing happens, until Done or the
// time is up.
template <class TDone>
bool ServeUntil(TDone Done, int Milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Milliseconds);
    QTimer tick; // a wake-up now and then, so the deadline is seen
    tick.start(20);
    while (!Done() && std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return Done();
}

class Counter : public TObject {
public:
    void Received(TObject*, const std::uint8_t*, std::uint32_t Size, std::uint32_t, TMorvPacketType, TCommErrorMask,
        const TMorvPacketState& State, const TMorvPacketReplyMsg&, bool&)
    {
        if (Size == PageBytes + 6 && !(State.Status & (TMorvPacketState::Incomplete | TMorvPacketState::BadCheckSum)))
            ++pages;
    }
    void Lost(TObject*, TTxQueItem&, TPacketTxReason) { ++losses; }
    int pages = 0, losses = 0;
};

void PageReads(benchmark::State& state)
{
    const char* env = std::getenv("PELM_BENCH_PAGE_READS");
    const int reads = env ? std::max(1, std::atoi(env)) : 1000;
    for (auto _ : state) {
        SimPtyLine line;
        TMorvConnection link(nullptr);
        Counter counter;
        link.OnPacketReceived = TMorvPacketEvent(&counter, &Counter::Received);
        link.OnReplyLoss = TMorvTransmitTxEvent(&counter, &Counter::Lost);
        link.SetPortName(line.SlavePath());
        if (!line.Valid() || !link.Open()) {
            state.SkipWithError("no pseudo-terminal");
            return;
        }
        ServeUntil([&] { return !link.IsRxTimerEnabled(); }, 1000);

        const QByteArray request = TestPackets::Make1(0, 0, 1, 5 * 16 + 0);
        TMorvPacketsMsg reply;
        TMorvPacketSet::PacketsMsgFromHeader1(reply, reinterpret_cast<const uint8_t*>(request.constData()),
            static_cast<unsigned>(request.size()), ProgModeAny);
        const auto started = std::chrono::steady_clock::now();
        for (int i = 0; i < reads; ++i)
            link.SendPacketData(request, link.CalculateTxTimeOut(PageBytes + 6) + 250, &reply, 0, 11, i, false);
        ServeUntil([&] { return counter.pages + counter.losses >= reads; }, reads * 2000);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        state.SetIterationTime(seconds);

        const std::vector<double> gaps = line.Gaps();
        Figures::AddRatio("link.page_read.payload_ratio", counter.pages * PageBytes / seconds, "B/s",
            Figures::LineBytesPerSecond, "B/s");
        Figures::Add("link.page_read.gap_median", Figures::Percentile(gaps, 50), "ms");
        Figures::Add("link.page_read.gap_p99", Figures::Percentile(gaps, 99), "ms");
        Figures::Add("link.page_read.lost_replies", counter.losses, "replies");
        state.counters["pages"] = counter.pages;
    }
}
BENCHMARK(PageReads)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
