// One full repaint of a form holding 400 control-base controls in a 20 x 20
// sheet, captions centred: opaque (level 0), and see-through with the
// siblings below (level 3) over a striped parent. The baseline, measured in
// the same run, is 400 bare QWidgets that fill themselves and draw the same
// text centred with QPainter.
#include "bench/Figures.h"
#include "controls/TMyCustomControl.h"
#include "platform/vcl/TForm.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

using Clock = Figures::CpuClock;
constexpr int Side = 20;
constexpr int CellWidth = 48;
constexpr int CellHeight = 24;
// Paints of all cells: proof that a repaint painted.
int Paints = 0;

class TCell : public Vcl::Morvctrls::TMyCustomControl {
public:
    using TMyCustomControl::TMyCustomControl;
    bool Stripes = false;

protected:
    void Paint() override
    {
        ++Paints;
        if (Stripes) {
            Canvas()->Brush()->SetStyle(bsSolid);
            Canvas()->Brush()->SetColor(0x0000FF);
            for (int x = 0; x < Width(); x += 10)
                Canvas()->FillRect({ x, 0, x + 5, Height() });
            return;
        }
        TRect text = ClientRect();
        DrawText(ClientRect(), text);
    }
};

class TBareCell : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++Paints;
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0xF0, 0xF0, 0xF0));
        painter.setPen(Qt::black);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Cell"));
    }
};

double bareMs = 0;

template <class Build>
double Repaints(benchmark::State& state, Build build)
{
    auto form = std::make_unique<TForm>(nullptr);
    form->resize(Side * CellWidth, Side * CellHeight);
    build(form.get());
    form->Show();
    // Qt paints a window only once it is exposed.
    while (!form->windowHandle() || !form->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // A full repaint: the whole tree painted into an image of the form, as
    // Qt paints it into its backing store (a repaint of the form alone would
    // leave its opaque children as they are).
    QImage image(form->size(), QImage::Format_ARGB32_Premultiplied);
    form->render(&image);
    const int before = Paints;
    const auto start = Clock::now();
    for (auto _ : state)
        form->render(&image);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (Paints - before < state.iterations())
        state.SkipWithError("the repaints painted nothing");
    return state.iterations() ? ms / static_cast<double>(state.iterations()) : 0;
}

void Sheet(QWidget* Parent, bool Transparent)
{
    for (int i = 0; i < Side * Side; ++i) {
        auto* cell = new TCell(nullptr);
        cell->SetParent(static_cast<TWinControl*>(Parent));
        cell->SetBounds((i % Side) * CellWidth, (i / Side) * CellHeight, CellWidth, CellHeight);
        cell->SetColor(clBtnFace);
        cell->SetCaption(QStringLiteral("Cell"));
        cell->SetTransparent(Transparent);
        cell->SetParentBackground(Transparent);
    }
}

void BareWidgets(benchmark::State& state)
{
    bareMs = Repaints(state, [](TForm* form) {
        for (int i = 0; i < Side * Side; ++i) {
            auto* cell = new TBareCell(form);
            cell->setGeometry((i % Side) * CellWidth, (i / Side) * CellHeight, CellWidth, CellHeight);
        }
    });
}

void OpaqueControls(benchmark::State& state)
{
    const double ms = Repaints(state, [](TForm* form) { Sheet(form, false); });
    Figures::AddRatio("controls.base.repaint.level0", ms, "ms", bareMs, "ms");
}

void SeeThroughControls(benchmark::State& state)
{
    const double ms = Repaints(state, [](TForm* form) {
        auto* striped = new TCell(nullptr);
        striped->SetParent(form);
        striped->SetBounds(0, 0, Side * CellWidth, Side * CellHeight);
        striped->SetColor(0x00FFFF);
        striped->Stripes = true;
        Sheet(striped, true);
    });
    Figures::AddRatio("controls.base.repaint.level3", ms, "ms", bareMs, "ms");
}

BENCHMARK(BareWidgets)->Unit(benchmark::kMillisecond);
BENCHMARK(OpaqueControls)->Unit(benchmark::kMillisecond);
BENCHMARK(SeeThroughControls)->Unit(benchmark::kMillisecond);

} // namespace
