// Switches the main window's eleven main pages in turn, each activation
// followed by painting the window. The baseline, measured in the same run, is
// a plain window of the same size holding a QStackedWidget of eleven pages,
// each with as many plain widgets as the main window shows on that page, and
// beside it as many as the main window shows around its pages; it is switched
// and painted the same way.
#include "bench/Figures.h"
#include "bench/PlainWidgets.h"
#include "mainwindow/FGui.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTabSheet.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QStackedWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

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

// The widgets under Top that show when Top does, Top among them.
int Shown(const QWidget& Top)
{
    const QList<QWidget*> all = Top.findChildren<QWidget*>();
    return 1 + static_cast<int>(std::count_if(all.begin(), all.end(), [&Top](const QWidget* Widget) {
        return !Widget->isWindow() && Widget->isVisibleTo(&Top);
    }));
}

// How many widgets the main window shows on each page, and around them.
struct TShownWidgets {
    std::vector<int> Pages;
    int Around = 0;
};

TShownWidgets CountShownWidgets()
{
    TFrmGui gui(nullptr);
    gui.resize(WindowSize);
    TShownWidgets shown;
    int onPages = 0;
    for (int page = 0; page < Pages; ++page) {
        shown.Pages.push_back(Shown(*gui.PageControlMain->Pages(page)));
        onPages += gui.PageControlMain->Pages(page)->isVisibleTo(&gui) ? shown.Pages.back() : 0;
    }
    shown.Around = Shown(gui) - onPages;
    return shown;
}

void BareStack(benchmark::State& state)
{
    static const TShownWidgets shown = CountShownWidgets();
    QWidget window;
    window.resize(WindowSize);
    auto* row = new QHBoxLayout(&window);
    auto* stack = new QStackedWidget;
    row->addWidget(stack);
    for (int page = 0; page < Pages; ++page)
        stack->addWidget(PlainWidgets::Holder(shown.Pages[static_cast<std::size_t>(page)]));
    row->addWidget(PlainWidgets::Holder(shown.Around - 2));
    window.show();
    bareMs = SwitchAndPaint(state, window, [&](int Page) { stack->setCurrentIndex(Page); });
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
