// Requests over many packet links on one event loop while one reply in ten
// is dropped, late, repeated, cut short or damaged (the in-process line to
// the simulated controller), and a controller model reading its settings
// again and again on such a line. Figures: requests ended per second, the
// replies that carried another request's data (0), the requests that did not
// end exactly once (0), and the model reads after which its settings image
// differed from the controller's (0).
#include "bench/Figures.h"
#include "controller/TSterownik.h"
#include "link/TMorvConnection.h"
#include "tests/support/SimCommPort.h"
#include "tests/support/SimController.h"
#include "tests/support/SimLinkSoak.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

int FromEnvironment(const char* Name, int Default)
{
    const char* value = std::getenv(Name);
    return value ? std::max(1, std::atoi(value)) : Default;
}

void BM_RequestsUnderFaults(benchmark::State& state)
{
    const int requests = FromEnvironment("PELM_BENCH_FAULT_REQUESTS", 100000);
    constexpr int links = 200;
    const int pairs = std::max(1, requests / links / 2);
    for (auto _ : state) {
        SimLinkSoak soak(links, pairs, 10, 20261212);
        const auto start = std::chrono::steady_clock::now();
        const bool ended = soak.Run(30 * 60 * 1000);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!ended)
            state.SkipWithError("requests still open after 30 minutes");
        Figures::Add("link.faults.requests_per_s", soak.Requests() / seconds, "requests/s");
        Figures::Add("link.faults.wrong_deliveries", soak.WrongDeliveries(), "replies");
        Figures::Add("link.faults.unended", soak.Problems().size() - soak.WrongDeliveries(), "requests");
    }
}
BENCHMARK(BM_RequestsUnderFaults)->Iterations(1)->Unit(benchmark::kSecond);

struct Owner {
    void On(TControllerEvent, std::intptr_t, std::intptr_t) {}
};

void BM_ModelReadsUnderFaults(benchmark::State& state)
{
    const int reads = FromEnvironment("PELM_BENCH_FAULT_MODEL_READS", 200);
    for (auto _ : state) {
        Owner owner;
        SimController sim;
        sim.Faults().SetRandom(10, 20261212);
        sim.Faults().SetDelayMs(600);
        TMorvConnection link(nullptr);
        auto* port = new SimCommPort(&link, &sim);
        link.SetCommPort(port);
        TSterownik model{ TControllerEventHandler(&owner, &Owner::On) };
        link.OnPacketReceived = TMorvPacketEvent(&model, &TSterownik::HandlePacketReceived);
        link.OnReplyLoss = TMorvTransmitTxEvent(&model, &TSterownik::HandleReplyLoss);
        link.Open();
        model.SetLink(&link);
        auto idle
            = [&] { return !link.GetTxBusy() && !link.GetRxBusy() && link.GetTxQue().empty() && port->Pending() == 0; };
        int mismatches = 0;
        for (int round = 0; round < reads; ++round) {
            QByteArray page = sim.Page(8, 0);
            page[200] = static_cast<char>(round);
            page[201] = static_cast<char>(round >> 8);
            sim.Memory().SetPage(8, 0, page);
            model.RequestSettings();
            const QDeadlineTimer deadline(60000);
            while (!idle() && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            if (QByteArray(reinterpret_cast<const char*>(model.Settings.data()), 256) != page)
                ++mismatches;
        }
        model.SetLink(nullptr);
        Figures::Add("model.faults.settings_mismatches", mismatches, "reads");
    }
}
BENCHMARK(BM_ModelReadsUnderFaults)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
