// The serial port over a pseudo-terminal: processor time of an open port
// with nothing on the line, and the round trip of one 64-byte block through
// an echoing far end, against a plain write and read of the same device.
#include "bench/Figures.h"
#include "link/TSerialPort.h"
#include "tests/support/PtyPair.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBlock = 64;
constexpr int kSamples = 300;

// Counts the processor time of all threads of the process, so work done off the main thread is
// included and time spent asleep is not.
double ProcessSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The far end: sends back every byte it receives until the master closes.
class Echo {
public:
    explicit Echo(PtyPair& Pty) : pty_(Pty), thread_([this] { Run(); }) {}
    ~Echo()
    {
        // The thread looks at the flag at least every 50 ms when the line is quiet, so the join
        // returns soon after.
        stop_ = true;
        thread_.join();
    }

private:
    void Run()
    {
        char buffer[256];
        while (!stop_) {
            pollfd fd{ pty_.Master(), POLLIN, 0 };
            // A timeout or an error leads back to the check of the flag. A read without a time
            // limit could block for good and hang the destructor.
            if (::poll(&fd, 1, 50) <= 0)
                continue;
            const ssize_t n = ::read(pty_.Master(), buffer, sizeof buffer);
            if (n > 0)
                pty_.Write(QByteArray(buffer, n));
        }
    }
    // Held by reference, so the pair must outlive this object. EchoRoundTrip declares the pair
    // first and the echo is therefore destroyed before it.
    PtyPair& pty_;
    std::atomic<bool> stop_{ false };
    // Declared last on purpose: members are initialised in this order, and Run uses the other two
    // as soon as the thread starts.
    std::thread thread_;
};

class BlockCounter : public TObject {
public:
    void Read(TObject*, const std::uint8_t*, std::uint32_t, std::uint32_t n, TCommErrorMask, std::uint32_t)
    {
        received += n;
    }
    // Sums the sizes of the blocks delivered, since one written block may come back in pieces. The
    // sender sets it to 0 before each write.
    std::uint32_t received = 0;
};

void IdleOpenPort(benchmark::State& state)
{
    double percent = 0;
    for (auto _ : state) {
        PtyPair pty;
        TSerialPort port(nullptr, 19200, sParityOdd, 8, sStopBits1);
        port.SetAutoReceive(true);
        if (!port.Open(pty.SlavePath())) {
            state.SkipWithError("open failed");
            return;
        }
        constexpr int windowMs = 10000;
        // Taken after the port is open, so opening it is not counted.
        const double before = ProcessSeconds();
        QEventLoop loop;
        QTimer::singleShot(windowMs, &loop, &QEventLoop::quit);
        loop.exec();
        // Share of one core: 0.05 s of processor time in the 10 s window gives 0.5.
        percent = (ProcessSeconds() - before) / (windowMs / 1000.0) * 100.0;
        port.Close();
    }
    Figures::Add("serial.idle_open.cpu", percent, "%core");
}

std::vector<double> RawRoundTrips(PtyPair& pty)
{
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of this process.
    const int fd = ::open(pty.SlavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    termios raw{};
    ::tcgetattr(fd, &raw);
    // Raw mode hands bytes over as they come. In line mode the read would wait for a line end,
    // which the block of 'r' does not have.
    cfmakeraw(&raw);
    ::tcsetattr(fd, TCSANOW, &raw);
    std::vector<double> micros;
    const QByteArray block(kBlock, 'r');
    char buffer[kBlock];
    for (int i = 0; i < kSamples; ++i) {
        const auto start = Clock::now();
        [[maybe_unused]] auto w = ::write(fd, block.constData(), kBlock);
        int got = 0;
        while (got < kBlock) {
            // Asks only for what is still due. Each piece overwrites the last one, as only the
            // count matters here.
            const ssize_t n = ::read(fd, buffer, sizeof buffer - static_cast<size_t>(got));
            if (n <= 0)
                break;
            got += static_cast<int>(n);
        }
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    ::close(fd);
    return micros;
}

void EchoRoundTrip(benchmark::State& state)
{
    std::vector<double> ours, raw;
    for (auto _ : state) {
        PtyPair pty;
        Echo echo(pty);
        // Runs to its end, closing its descriptor, before the port opens the same device, so the
        // two never compete for the echoed bytes.
        raw = RawRoundTrips(pty);
        TSerialPort port(nullptr, 19200, sParityOdd, 8, sStopBits1);
        port.SetAutoReceive(true);
        port.SetSynchronousIO(false);
        BlockCounter counter;
        port.OnRead = TCommTransferEvent(&counter, &BlockCounter::Read);
        if (!port.Open(pty.SlavePath())) {
            state.SkipWithError("open failed");
            return;
        }
        const QByteArray block(kBlock, 'p');
        for (int i = 0; i < kSamples; ++i) {
            counter.received = 0;
            const auto start = Clock::now();
            port.Write(block.constData(), kBlock);
            // A block that does not come back ends its wait after 2 s and stays in the samples as
            // about 2,000,000 us, where it shows in the upper percentile.
            QDeadlineTimer deadline(2000);
            while (counter.received < kBlock && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            ours.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
        // The counter is declared after the port and so destroyed before it; clearing the handler
        // leaves the port no pointer to it.
        port.OnRead = nullptr;
        port.Close();
    }
    Figures::AddRatio("serial.echo64.median", Figures::Percentile(ours, 50), "us", Figures::Percentile(raw, 50), "us");
    Figures::AddRatio("serial.echo64.p99", Figures::Percentile(ours, 99), "us", Figures::Percentile(raw, 99), "us");
}

// One iteration is enough, as each already holds a 10 s window or 300 samples. In EchoRoundTrip a
// second one would add to ours but replace raw.
BENCHMARK(IdleOpenPort)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(EchoRoundTrip)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
