// A whole controller firmware upload over the paced pseudo-terminal (19200
// baud, 11 bits a byte): from the boot-loader request to the controller's
// return to its firmware, against the wire time of the bytes exchanged.
#include "bench/Figures.h"
#include "controller/TSterownik.h"
#include "link/MorvPacketHeader1_t_.h"
#include "link/TCommPort.h"
#include "link/TMorvConnection.h"
#include "tests/support/SimFirmwarePage.h"
#include "tests/support/SimPtyLine.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace {

constexpr double LineBytesPerSecond = 19200.0 / 11.0;
// 16 KiB of firmware: 64 blocks.
constexpr int ImageBlocks = 64;
using Clock = std::chrono::steady_clock;

// The model on an open link to the simulated controller, counting the bytes
// the program writes and those the controller answers with (the echo of
// the program's own bytes takes no extra line time).
class Session {
public:
    Session()
        : Model(TControllerEventHandler(this, &Session::OnEvent))
    {
        Link.SetPortName(Line.SlavePath());
        Link.OnTransmit = TMorvTransmitTxEvent(this, &Session::Transmitted);
        Link.OnReplyLoss = TMorvTransmitTxEvent(&Model, &TSterownik::HandleReplyLoss);
        Link.OnPacketReceived = TMorvPacketEvent(this, &Session::Received);
        Model.SetLink(&Link);
    }
    ~Session()
    {
        Model.SetLink(nullptr);
        Link.Close();
    }

    bool Idle() { return Link.GetTxQue().empty() && !Link.GetTxBusy() && !Link.GetRxBusy(); }

    SimPtyLine Line;
    TMorvConnection Link{ nullptr };
    TSterownik Model;
    long LineBytes = 0;
    bool Ended = false;

private:
    void OnEvent(TControllerEvent Code, std::intptr_t, std::intptr_t) { Ended = Ended || Code == ceFirmwareUploadEnded; }
    void Transmitted(TObject* Sender, TTxQueItem& Item, TPacketTxReason Reason)
    {
        LineBytes += Item.Packet.size();
        Model.HandleTransmit(Sender, Item, Reason);
    }
    void Received(TObject* Sender, const std::uint8_t* Buffer, std::uint32_t Size, std::uint32_t Length,
        TMorvPacketType Type, TCommErrorMask Errors, const TMorvPacketState& State, const TMorvReplySlots& Reply,
        bool& CanTransmit)
    {
        if (Size >= MorvPacketHeader1_t_::DataOffset && Buffer[4] >> 5 != 0)
            LineBytes += Size;
        Model.HandlePacketReceived(Sender, Buffer, Size, Length, Type, Errors, State, Reply, CanTransmit);
    }
};

void Wait(int Milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(Milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

bool WaitFor(const std::function<bool()>& Done, int Milliseconds = 60000)
{
    const QDeadlineTimer deadline(Milliseconds);
    while (!Done()) {
        if (deadline.hasExpired())
            return false;
        Wait(2);
    }
    return true;
}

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
        SimFirmwarePage::PrepareControllerUpload(session.Model, SimFirmwarePage::ControllerImage(ImageBlocks, identifier));
        const long bytes0 = session.LineBytes;
        const auto start = Clock::now();
        if (!session.Model.SendBootOn() || !WaitFor([&] { return session.Ended && session.Idle(); })) {
            state.SkipWithError("upload did not end");
            return;
        }
        total += std::chrono::duration<double>(Clock::now() - start).count();
        wire += static_cast<double>(session.LineBytes - bytes0) / LineBytesPerSecond;
    }
    const auto n = static_cast<double>(state.iterations());
    Figures::AddRatio("model.firmware_upload_16k", total / n * 1e3, "ms", wire / n * 1e3, "ms_on_wire");
}
BENCHMARK(BM_ControllerFirmwareUpload)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
