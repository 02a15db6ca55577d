// Switches the main window's eleven main pages in turn, each activation
// followed by painting the window. The baseline, measured in turn with it, is
// a plain window of the same size holding a QStackedWidget of eleven pages,
// each with as many plain widgets as the main window shows on that page, and
// beside it as many as the main window shows around its pages; it is switched
// and painted the same way.
#include "bench/PairedSteps.h"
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
#include <memory>
#include <vector>

namespace {

constexpr int Pages = 11;
constexpr QSize WindowSize(1024, 700);
// A step switches Window to each of its pages in turn, each switch followed
// by handling the events it posted and painting the window: the pages differ
// in cost, so a step is every page once.
template <class Switch>
TPairedSteps::Step SwitchAndPaint(QWidget& Window, Switch switchTo)
{
    auto image = std::make_shared<QImage>(Window.size(), QImage::Format_ARGB32_Premultiplied);
    return [&Window, switchTo, image] {
        for (int page = 0; page < Pages; ++page) {
            switchTo(page);
            QCoreApplication::processEvents();
            Window.render(image.get());
            benchmark::DoNotOptimize(image->constBits());
        }
    };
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

void PagesSwitch(benchmark::State& state)
{
    const TShownWidgets shown = CountShownWidgets();
    QWidget window;
    window.resize(WindowSize);
    auto* row = new QHBoxLayout(&window);
    auto* stack = new QStackedWidget;
    row->addWidget(stack);
    for (int page = 0; page < Pages; ++page)
        stack->addWidget(PlainWidgets::Holder(shown.Pages[static_cast<std::size_t>(page)]));
    row->addWidget(PlainWidgets::Holder(shown.Around - 2));
    window.show();
    TFrmGui gui(nullptr);
    gui.resize(WindowSize);
    gui.show();
    TPairedSteps steps({ SwitchAndPaint(window, [stack](int Page) { stack->setCurrentIndex(Page); }),
        SwitchAndPaint(gui, [&gui](int Page) { gui.ActivatePage(gui.PageControlMain->Pages(Page)); }) });
    steps.Run(state);
    steps.AddRatio("pages.switch", 1, Pages);
}

BENCHMARK(PagesSwitch)->Unit(benchmark::kMillisecond)->Iterations(TPairedSteps::Rounds);

} // namespace
