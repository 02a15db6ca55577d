// A whole controller firmware upload over the paced pseudo-terminal (19200
// baud, 11 bits a byte): from the boot-loader request to the controller's
// return to its firmware, against the wire time of the bytes exchanged.
#include "bench/Figures.h"
#include "bench/ModelOnPacedLine.h"
#include "tests/support/SimFirmwarePage.h"

#include <QtEndian>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace {

// 16 KiB of firmware: 64 blocks.
constexpr int ImageBlocks = 64;
using Clock = std::chrono::steady_clock;

// The model on an open link to the simulated controller. The upload starts
// on the link just opened, without the connect procedure the open would start.
class Session : public ModelOnPacedLine {
public:
    Session() { Link.OnOpen = nullptr; }
    ~Session() override { Link.Close(); }

    bool Ended = false;

private:
    void OnEvent(TControllerEvent Code, std::intptr_t, std::intptr_t) override
    {
        Ended = Ended || Code == ceFirmwareUploadEnded;
    }
};

void BM_ControllerFirmwareUpload(benchmark::State& state)
{
    double total = 0, wire = 0;
    for (auto _ : state) {
        Session session;
        if (!session.Link.Open() || !WaitFor([&] { return session.Idle(); })) {
            state.SkipWithError("line not open");
            return;
        }
        std::uint32_t identifier = 0;
        session.Line.WithController([&](SimController& c) {
            identifier = qFromLittleEndian<std::uint32_t>(c.Identification().constData() + 2);
        });
        SimFirmwarePage::PrepareControllerUpload(session.Model,
            SimFirmwarePage::ControllerImage(ImageBlocks, identifier));
        const long bytes0 = session.LineBytes;
        const auto start = Clock::now();
        if (!session.Model.SendBootOn() || !WaitFor([&] { return session.Ended && session.Idle(); })) {
            state.SkipWithError("upload did not end");
            return;
        }
        total += std::chrono::duration<double>(Clock::now() - start).count();
        wire += static_cast<double>(session.LineBytes - bytes0) / Figures::LineBytesPerSecond;
    }
    const auto n = static_cast<double>(state.iterations());
    Figures::AddRatio("model.firmware_upload_16k", total / n * 1e3, "ms", wire / n * 1e3, "ms_on_wire");
}
BENCHMARK(BM_ControllerFirmwareUpload)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
