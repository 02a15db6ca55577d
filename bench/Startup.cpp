// Start-up to the first shown window: the program's entry creates all its
// windows and shows the main one; the baseline is a bare window shown by the
// same application object, measured in the same run.
#include "app/PelmVusk.h"
#include "bench/Figures.h"
#include "mainwindow/FGui.h"
#include "platform/vcl/TApplication.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

std::vector<double> programSamples;
std::vector<double> bareSamples;

void ProgramStartup(benchmark::State& state)
{
    static char name[] = "pelm-vusk";
    static char* argv[] = { name, nullptr };
    static int argc = 1;
    for (auto _ : state) {
        QElapsedTimer clock;
        double shownAfter = 0;
        clock.start();
        QTimer::singleShot(0, [&] {
            shownAfter = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            // Ends the loop without the close question.
            Application->Terminate();
        });
        PelmVuskMain(argc, argv);
        state.SetIterationTime(shownAfter / 1e3);
        programSamples.push_back(shownAfter);
        Application->Finalize();
    }
    // Runs after the bare window, so both are measured in this run.
    Figures::AddRatio("startup.first_window.median", Figures::Percentile(programSamples, 50), "ms",
        Figures::Percentile(bareSamples, 50), "ms");
}

void BareWindowStartup(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer clock;
        double shownAfter = 0;
        clock.start();
        auto* window = new QWidget;
        window->resize(1024, 700);
        window->show();
        QTimer::singleShot(0, [&] {
            shownAfter = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            QCoreApplication::exit(0);
        });
        QCoreApplication::exec();
        delete window;
        state.SetIterationTime(shownAfter / 1e3);
        bareSamples.push_back(shownAfter);
    }
}

BENCHMARK(BareWindowStartup)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(ProgramStartup)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace
