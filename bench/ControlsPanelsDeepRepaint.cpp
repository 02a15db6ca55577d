// One full repaint of a form holding a chain of nested panels, 25 and 100
// deep, each 2 pixels inside its parent: see-through over the parent's
// picture (the panel's default), raised bevel, centred caption. The
// baseline, measured in the same run at the same depth, is a chain of bare
// QWidgets that draw the same frame and text and fill no background.
#include "bench/Figures.h"
#include "controls/TMyPanel.h"
#include "platform/vcl/TForm.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <memory>

namespace {

using Clock = Figures::CpuClock;
// Each level takes 2 * Inset = 4 pixels off both sides, so the panel at depth 100 still measures
// 460 - 400 = 60 pixels and has something to paint.
constexpr int Side = 460;
constexpr int Inset = 2;
// Baseline milliseconds per repaint, by depth; BareChain fills it and PanelChain reads it.
std::map<int, double> bareMs;

// Fills nothing, so the parents show through and every level of the chain has to be painted.
class TBarePanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect r = rect();
        painter.setPen(Qt::white);
        painter.drawLine(r.left(), r.bottom(), r.left(), r.top());
        painter.drawLine(r.left(), r.top(), r.right(), r.top());
        // Drawn after the white lines, so the top right and bottom left corners end up grey.
        painter.setPen(QColor(0xA0, 0xA0, 0xA0));
        painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
        painter.drawLine(r.right(), r.bottom(), r.left(), r.bottom());
        painter.setPen(Qt::black);
        painter.drawText(r.adjusted(1, 1, -1, -1), Qt::AlignCenter, QStringLiteral("Panel"));
    }
};

// Returns the mean processor time of one repaint in milliseconds, or 0 if no iteration ran. The
// depth comes from the benchmark's argument.
template <class Build>
double Repaints(benchmark::State& state, Build build)
{
    auto form = std::make_unique<TForm>(nullptr);
    // The size must be set before build, which derives each panel's size from its parent's.
    form->resize(Side, Side);
    build(form.get(), static_cast<int>(state.range(0)));
    form->Show();
    while (!form->windowHandle() || !form->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QImage image(form->size(), QImage::Format_ARGB32_Premultiplied);
    // One repaint outside the timing takes the work that only a first paint does.
    form->render(&image);
    const auto start = Clock::now();
    for (auto _ : state)
        form->render(&image);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return state.iterations() ? ms / static_cast<double>(state.iterations()) : 0;
}

// The benchmark may be called several times while the library settles the iteration count; the
// last call's result stays in the map.
void BareChain(benchmark::State& state)
{
    bareMs[static_cast<int>(state.range(0))] = Repaints(state, [](TForm* form, int depth) {
        QWidget* parent = form;
        for (int i = 0; i < depth; ++i) {
            auto* panel = new TBarePanel(parent);
            // The width set here is what the next level reads: 460 gives 456, then 452.
            panel->setGeometry(Inset, Inset, parent->width() - 2 * Inset, parent->height() - 2 * Inset);
            parent = panel;
        }
    });
}

void PanelChain(benchmark::State& state)
{
    const int depth = static_cast<int>(state.range(0));
    const double ms = Repaints(state, [](TForm* form, int depth) {
        TWinControl* parent = form;
        for (int i = 0; i < depth; ++i) {
            auto* panel = new Vcl::Morvctrls::TMyPanel(nullptr);
            panel->SetParent(parent);
            panel->SetBounds(Inset, Inset, parent->width() - 2 * Inset, parent->height() - 2 * Inset);
            panel->SetCaption(QStringLiteral("Panel"));
            parent = panel;
        }
    });
    // Without a BareChain run at this depth, the lookup inserts and yields 0.
    Figures::AddRatio("controls.panels.deep_repaint." + std::to_string(depth), ms, "ms", bareMs[depth], "ms");
}

// BareChain is registered first so that both depths have their baseline before PanelChain reports.
BENCHMARK(BareChain)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(PanelChain)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
