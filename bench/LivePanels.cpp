// The live values on their way to the screen. live.event_to_pixel: one live
// frame from the controller's event to the side panel's engine-speed value
// painted, median and 99th percentile, against a bare QLabel set to the same
// value and painted. panels.layout_full: one full pass of names and readings
// (the side panel's names and values and the readings panel's slots),
// against a QGridLayout laying out as many labels again.
#include "bench/Figures.h"
#include "controller/TSterownik.h"
#include "controls/TKontrolkaPB.h"
#include "foundation/TModulJezyka.h"
#include "foundation/TOpcjeProgramuRejestr.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TLiveValuePanels.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TReadingsPanel.h"
#include "platform/registry/TRegistryStore.h"
#include "platform/vcl/TCustomPanel.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using Clock = Figures::CpuClock;
constexpr QSize WindowSize(1024, 700);
// The labels of a full pass: each side-panel value's name and value, and
// each readings slot's name, value and unit.
constexpr int SidePanelLabels = 12 * 2, ReadingLabels = (16 + 16) * 3;
double bareMedian = 0, bareP99 = 0, bareLayout = 0;

double Ms(Clock::duration Duration)
{
    return std::chrono::duration<double, std::milli>(Duration).count();
}

// The main window with its live views made, the readings panel shown.
struct Window {
    QTemporaryDir folder;
    TRegistryStore store{ folder.filePath(QStringLiteral("PELM-VUSK.reg")) };
    TFrmGui gui{ nullptr };

    Window()
    {
        gui.Options().SetRootKey(TRegKey{ &store, QString() });
        static_cast<TForm&>(gui).DoCreate();
        gui.resize(WindowSize);
        gui.show();
        gui.LiveViews().Readings().Show(true);
        QCoreApplication::processEvents();
    }
};

void BareLabel(benchmark::State& state)
{
    QLabel label;
    label.resize(80, 20);
    label.show();
    QImage image(label.size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> samples;
    int raw = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        label.setText(QString::number((raw++ % 400) * 10));
        label.render(&image);
        samples.push_back(Ms(Clock::now() - start));
    }
    bareMedian = Figures::Percentile(samples, 50);
    bareP99 = Figures::Percentile(samples, 99);
}

void LiveFrameToSidePanel(benchmark::State& state)
{
    Window window;
    TPanel* value = window.gui.LiveViews().Panels().Find(1)->ValuePanel();
    QImage image(value->size(), QImage::Format_ARGB32_Premultiplied);
    TSterownik& model = *window.gui.Controller();
    std::vector<double> samples;
    int raw = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        model.LiveValues[1].Raw = (raw++ % 400) * 10;
        window.gui.OnControllerEvent(ceLiveData, 1, 0);
        value->render(&image);
        samples.push_back(Ms(Clock::now() - start));
    }
    Figures::AddRatio("live.event_to_pixel.median", Figures::Percentile(samples, 50), "ms", bareMedian, "ms");
    Figures::AddRatio("live.event_to_pixel.p99", Figures::Percentile(samples, 99), "ms", bareP99, "ms");
}

void BareGridLayout(benchmark::State& state)
{
    QWidget host;
    host.resize(WindowSize);
    auto* grid = new QGridLayout(&host);
    std::vector<QLabel*> labels;
    for (int i = 0; i < SidePanelLabels + ReadingLabels; ++i) {
        labels.push_back(new QLabel(QStringLiteral("Label %1").arg(i)));
        grid->addWidget(labels.back(), i / 6, i % 6);
    }
    host.show();
    int pass = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        for (QLabel* label : labels)
            label->setText(QStringLiteral("Name %1").arg(pass));
        ++pass;
        grid->invalidate();
        grid->activate();
    }
    bareLayout = state.iterations() ? Ms(Clock::now() - start) / static_cast<double>(state.iterations()) : 0;
}

void FullNamesAndReadingsPass(benchmark::State& state)
{
    Window window;
    TLiveViews& views = window.gui.LiveViews();
    const auto start = Clock::now();
    for (auto _ : state)
        views.RefreshNames(*window.gui.LanguageModule());
    const double ms = state.iterations() ? Ms(Clock::now() - start) / static_cast<double>(state.iterations()) : 0;
    Figures::AddRatio("panels.layout_full", ms, "ms", bareLayout, "ms");
}

BENCHMARK(BareLabel);
BENCHMARK(LiveFrameToSidePanel);
BENCHMARK(BareGridLayout);
BENCHMARK(FullNamesAndReadingsPass);

} // namespace
