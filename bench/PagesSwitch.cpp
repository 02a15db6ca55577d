// Switches the main window's eleven main pages in turn, each activation
// followed by painting the window. The baseline, measured in the same run, is
// a QStackedWidget of eleven pages of the same size switched and painted the
// same way.
#include "bench/Figures.h"
#include "mainwindow/FGui.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTabSheet.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QStackedWidget>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = Figures::CpuClock;
constexpr int Pages = 11;
constexpr QSize WindowSize(1024, 700);
double bareMs = 0;

template <class Switch>
double SwitchAndPaint(benchmark::State& state, QWidget& Window, Switch switchTo)
{
    QImage image(Window.size(), QImage::Format_ARGB32_Premultiplied);
    int page = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        switchTo(page);
        page = (page + 1) % Pages;
        QCoreApplication::processEvents();
        Window.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return state.iterations() ? ms / static_cast<double>(state.iterations()) : 0;
}

void BareStack(benchmark::State& state)
{
    QStackedWidget stack;
    stack.resize(WindowSize);
    for (int page = 0; page < Pages; ++page)
        stack.addWidget(new QLabel(QStringLiteral("Page %1").arg(page)));
    stack.show();
    bareMs = SwitchAndPaint(state, stack, [&](int Page) { stack.setCurrentIndex(Page); });
}

void MainWindowPages(benchmark::State& state)
{
    TFrmGui gui(nullptr);
    gui.resize(WindowSize);
    gui.show();
    const double ms = SwitchAndPaint(state, gui, [&](int Page) { gui.ActivatePage(gui.PageControlMain->Pages(Page)); });
    Figures::AddRatio("pages.switch", ms, "ms", bareMs, "ms");
}

BENCHMARK(BareStack)->Unit(benchmark::kMillisecond);
BENCHMARK(MainWindowPages)->Unit(benchmark::kMillisecond);

} // namespace
