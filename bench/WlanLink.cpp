// The WLAN link end to end on loopback: a controller packet's round trip
// through the port, the service and the simulated module (against a bare
// datagram ping-pong on the same event loop), and the CPU an idle open
// session takes.
#include "bench/Figures.h"
#include "link/TMorvLANPort.h"
#include "tests/support/SimController.h"
#include "tests/support/SimWlanModule.h"
#include "tests/support/TestPackets.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;
// Each trip is timed on its own, so the medians and the 99th percentiles come from this many
// samples.
constexpr int kRoundTrips = 2000;

double Micros(Clock::time_point since)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - since).count();
}

// Runs the event loop until Done or the time limit; false on the limit.
template <class Pred>
bool RunUntil(Pred Done, int Milliseconds)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!Done()) {
        if (elapsed.elapsed() > Milliseconds)
            return false;
        // The nested loop lets sockets and timers run while this function waits. The 1 ms timer
        // wakes it even when nothing else happens, so Done is asked again about every millisecond.
        // A condition that already holds returns without entering the loop.
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Counts the bytes the port reads.
class ReadCount : public TObject {
public:
    std::uint32_t bytes = 0;
    QEventLoop* loop = nullptr;
    std::uint32_t until = 0;
    void Read(TObject*, const std::uint8_t*, std::uint32_t, std::uint32_t n, TCommErrorMask, std::uint32_t)
    {
        // An answer may come in several pieces, so they are added up. With until at 40, reads of
        // 15 and 25 bytes end the wait on the second one. With no loop set the bytes are only
        // counted.
        bytes += n;
        if (loop && bytes >= until)
            loop->quit();
    }
};

// The declaration order matters: members are built from the top down, so the controller exists
// before the module takes its address, and the module exists before the port is given its
// endpoints.
struct OpenLink {
    SimController controller;
    SimWlanModule module{ &controller };
    TMorvLANPort port{ nullptr, module.Endpoints() };
    ReadCount count;

    bool Open()
    {
        // Set before the port opens, so that the module already has the listener's port number
        // when the connection starts.
        module.SetProgramPort(port.Service()->ListenerPort());
        port.OnRead = TCommTransferEvent(&count, &ReadCount::Read);
        // A successful Open call is not enough: the link counts as ready once the port is valid
        // and its service reports tsIdle, both within 5000 ms.
        return port.Open(SimWlanModule::Address())
            && RunUntil([&] { return port.IsValid() && port.Service()->GetStatus() == TTCPConnection::tsIdle; }, 5000);
    }
};

// Microseconds per trip, left here by DatagramPingPong for PacketRoundTrip to compare with, so the
// ping-pong has to run first.
std::vector<double> baseline;

void DatagramPingPong(benchmark::State& state)
{
    QUdpSocket a, b;
    // Port 0 lets the system choose a free port; localPort() tells the other socket which one it
    // was.
    a.bind(QHostAddress::LocalHost, 0);
    b.bind(QHostAddress::LocalHost, 0);
    QObject::connect(&b, &QUdpSocket::readyRead, [&] {
        while (b.hasPendingDatagrams()) {
            const QNetworkDatagram d = b.receiveDatagram();
            b.writeDatagram(d.data(), QHostAddress::LocalHost, a.localPort());
        }
    });
    const QByteArray request = TestPackets::Make1(0, 0, 0, 0, QByteArray(1, 0x42));
    for (auto _ : state) {
        baseline.clear();
        for (int i = 0; i < kRoundTrips; ++i) {
            QEventLoop loop;
            auto c = QObject::connect(&a, &QUdpSocket::readyRead, [&] {
                while (a.hasPendingDatagrams())
                    a.receiveDatagram();
                loop.quit();
            });
            const auto sent = Clock::now();
            a.writeDatagram(request, QHostAddress::LocalHost, b.localPort());
            loop.exec();
            baseline.push_back(Micros(sent));
            // The handler refers to this pass's loop, which is destroyed at the end of the pass.
            // Left connected, it would call quit on a dead loop at the next datagram.
            QObject::disconnect(c);
        }
    }
}

void PacketRoundTrip(benchmark::State& state)
{
    OpenLink link;
    if (!link.Open()) {
        state.SkipWithError("the simulated module did not open");
        return;
    }
    const QByteArray request = TestPackets::Make1(0, 0, 0, 0, QByteArray(1, 0x42));
    // Echo and identification answer.
    const std::uint32_t expected = static_cast<std::uint32_t>(request.size()) + 6 + SimController::IdentificationSize;
    std::vector<double> samples;
    for (auto _ : state) {
        samples.clear();
        for (int i = 0; i < kRoundTrips; ++i) {
            QEventLoop loop;
            // Count and target are set before the write, so bytes of the previous trip are not
            // carried over and the first piece of the answer is already measured against expected.
            link.count.bytes = 0;
            link.count.until = expected;
            link.count.loop = &loop;
            const auto sent = Clock::now();
            link.port.Write(request.constData(), static_cast<std::uint32_t>(request.size()));
            loop.exec();
            samples.push_back(Micros(sent));
        }
        // The last trip's loop no longer exists, while the open session could still deliver bytes
        // to Read.
        link.count.loop = nullptr;
    }
    Figures::AddRatio("wlan.round_trip.median", Figures::Percentile(samples, 50), "us",
        Figures::Percentile(baseline, 50), "us");
    Figures::AddRatio("wlan.round_trip.p99", Figures::Percentile(samples, 99), "us", Figures::Percentile(baseline, 99),
        "us");
}

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // User and system time of the whole process are added, so the simulated module's work here
    // counts along with the port's.
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void IdleSessionCpu(benchmark::State& state)
{
    OpenLink link;
    if (!link.Open()) {
        state.SkipWithError("the simulated module did not open");
        return;
    }
    constexpr int kWindowMs = 10000;
    double percent = 0;
    for (auto _ : state) {
        const double cpu = CpuSeconds();
        QElapsedTimer wall;
        wall.start();
        QEventLoop loop;
        QTimer::singleShot(kWindowMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        // The divisor is the wall time that really passed, not the nominal window: 0.05 s of CPU
        // in 10 s gives 0.5 percent.
        percent = (CpuSeconds() - cpu) / (static_cast<double>(wall.nsecsElapsed()) / 1e9) * 100.0;
    }
    if (!link.port.IsValid())
        state.SkipWithError("the session did not stay open");
    Figures::Add("wlan.idle_session.cpu_10s", percent, "%");
}

// One iteration each, because the bodies repeat or wait by themselves. Registration order is also
// running order, which fills baseline before PacketRoundTrip reads it.
BENCHMARK(DatagramPingPong)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PacketRoundTrip)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(IdleSessionCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
