// One step of the cursor over a paused recording of 81,920 records: the
// main window reads the record under the cursor into the side panel for
// the 34 channels of its oscilloscope. The baseline, measured in the same
// run, is the oscilloscope's own repaint of that step (the crosshair moved
// by one column and the chart drawn).
#include "bench/Figures.h"
#include "controls/TScope.h"
#include "foundation/TOpcjeProgramuRejestr.h"
#include "link/MorvPacketHeader1_t_.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TLiveScopes.h"
#include "mainwindow/TLiveViews.h"
#include "platform/registry/TRegKey.h"
#include "platform/registry/TRegistryStore.h"
#include "tests/support/SimEngine.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>

namespace {

using Clock = Figures::CpuClock;
constexpr int Records = 81920, RecordSize = 128;
double repaintUs = 0;

struct TWindow {
    QTemporaryDir Folder;
    TRegistryStore Store{ Folder.filePath(QStringLiteral("bench.reg")) };
    std::unique_ptr<TFrmGui> Gui;

    TWindow()
    {
        Gui = std::make_unique<TFrmGui>(nullptr);
        Gui->Options().SetRootKey(TRegKey{ &Store, QString() });
        static_cast<TForm*>(Gui.get())->DoCreate();
        Gui->resize(1200, 760);
        // A recording of the simulated engine, as an archive brings it.
        SimEngine engine;
        QByteArray bytes;
        for (int r = 0; r < Records; ++r) {
            engine.State.Speed = 800 + r % 3000;
            QByteArray record = engine.LiveReply(0);
            reinterpret_cast<MorvPacketHeader1_t_*>(record.data())->RetrieveData();
            record.resize(RecordSize);
            bytes += record;
        }
        TScope& scope = Scope();
        scope.LoadRecords(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::uint32_t>(bytes.size()), 100, RecordSize);
        scope.SetBrowseMode(true);
    }
    TScope& Scope() { return *Gui->LiveViews().Scopes().Main(); }
};

double StepUs(benchmark::State& state, const std::function<void(int Step)>& Step)
{
    int step = 0;
    const auto start = Clock::now();
    for (auto _ : state)
        Step(step++);
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    return state.iterations() ? us / static_cast<double>(state.iterations()) : 0;
}

void ScopeRepaintOfAStep(benchmark::State& state)
{
    TWindow window;
    TScope& scope = window.Scope();
    scope.resize(1000, 600);
    QImage image(scope.size(), QImage::Format_ARGB32_Premultiplied);
    scope.render(&image);
    // The read-out is left out here: only the chart's part of the step.
    scope.OnPosition = nullptr;
    repaintUs = StepUs(state, [&](int Step) {
        const int x = 100 + Step % 700;
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 300), QPointF(x, 300), Qt::NoButton, Qt::NoButton,
            Qt::NoModifier);
        QCoreApplication::sendEvent(&scope, &move);
        scope.render(&image);
    });
}

void CursorReadout(benchmark::State& state)
{
    TWindow window;
    TScope& scope = window.Scope();
    const double us = StepUs(state, [&](int Step) { scope.SetPosition(1000 + Step % 60000); });
    Figures::AddRatio("scope.cursor_readout", us, "us", repaintUs, "us");
}

BENCHMARK(ScopeRepaintOfAStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(CursorReadout)->Unit(benchmark::kMicrosecond);

} // namespace
