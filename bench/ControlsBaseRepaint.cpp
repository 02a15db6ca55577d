// One full repaint of a form holding 400 control-base controls in a 20 x 20
// sheet, captions centred: opaque (level 0), and see-through with the
// siblings below (level 3) over a striped parent. The baseline, measured in
// turn with them, is 400 bare QWidgets that fill themselves and draw the same
// text centred with QPainter.
#include "bench/PairedSteps.h"
#include "controls/TMyCustomControl.h"
#include "platform/vcl/TForm.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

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

// A shown form of 400 cells that Build made, and a step that repaints it
// whole: the whole tree painted into an image of the form, as Qt paints it
// into its backing store (a repaint of the form alone would leave its opaque
// children as they are).
class TRepaints {
public:
    template <class Build>
    explicit TRepaints(Build build) : FForm(std::make_unique<TForm>(nullptr))
    {
        FForm->resize(Side * CellWidth, Side * CellHeight);
        build(FForm.get());
        FForm->Show();
        // Qt paints a window only once it is exposed.
        while (!FForm->windowHandle() || !FForm->windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        FImage = std::make_shared<QImage>(FForm->size(), QImage::Format_ARGB32_Premultiplied);
    }

    TPairedSteps::Step Step() const
    {
        return [form = FForm.get(), image = FImage] { form->render(image.get()); };
    }

private:
    std::unique_ptr<TForm> FForm;
    std::shared_ptr<QImage> FImage;
};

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

void BareWidgets(TForm* form)
{
    for (int i = 0; i < Side * Side; ++i) {
        auto* cell = new TBareCell(form);
        cell->setGeometry((i % Side) * CellWidth, (i / Side) * CellHeight, CellWidth, CellHeight);
    }
}

void SeeThroughControls(TForm* form)
{
    auto* striped = new TCell(nullptr);
    striped->SetParent(form);
    striped->SetBounds(0, 0, Side * CellWidth, Side * CellHeight);
    striped->SetColor(0x00FFFF);
    striped->Stripes = true;
    Sheet(striped, true);
}

void Repaints(benchmark::State& state)
{
    const TRepaints bare(BareWidgets);
    const TRepaints opaque([](TForm* form) { Sheet(form, false); });
    const TRepaints seeThrough(SeeThroughControls);
    const int before = Paints;
    TPairedSteps steps({ bare.Step(), opaque.Step(), seeThrough.Step() });
    steps.Run(state);
    if (Paints - before < 3 * state.iterations())
        state.SkipWithError("the repaints painted nothing");
    steps.AddRatio("controls.base.repaint.level0", 1);
    steps.AddRatio("controls.base.repaint.level3", 2);
}

BENCHMARK(Repaints)->Unit(benchmark::kMillisecond)->Iterations(TPairedSteps::Rounds);

} // namespace
