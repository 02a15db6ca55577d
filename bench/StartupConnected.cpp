// Start-up of the program that connects at start ("1010" set, the port the
// simulated controller's pseudo-terminal tool serves): from the entry to the
// main window's first paint and to the connected state, against a bare Qt
// window's first paint in the same run.
#include "app/PelmVusk.h"
#include "bench/Figures.h"
#include "bench/SimPtyTool.h"
#include "controller/TSterownik.h"
#include "foundation/TOpcjeProgramuRejestr.h"
#include "mainwindow/FGui.h"
#include "platform/registry/TRegistryStore.h"
#include "platform/vcl/TApplication.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

std::vector<double> paintSamples;
std::vector<double> connectedSamples;
std::vector<double> bareSamples;

double Milliseconds(const QElapsedTimer& Clock)
{
    return static_cast<double>(Clock.nsecsElapsed()) / 1e6;
}

// Notes the first paint of any widget of the given window.
class FirstPaint : public QObject {
public:
    std::function<QWidget*()> Window;
    std::function<void()> Painted;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Paint && Painted && Watched->isWidgetType() && Window()
            && static_cast<QWidget*>(Watched)->window() == Window()) {
            Painted();
            Painted = nullptr;
        }
        return false;
    }
};

void StoreConnectAtStart(const QString& OptionsFile, const QString& Port)
{
    TRegistryStore store(OptionsFile);
    TOpcjeProgramuRejestr key;
    key.SetRootKey(TRegKey{ &store, QString() });
    key.OpenKey(TFrmGui::OptionsKey, true);
    key.WriteBool(QStringLiteral("1010"), true);
    key.WriteInteger(QStringLiteral("1000"), 1);
    key.WriteString(QStringLiteral("1002"), Port);
    key.WriteBool(QStringLiteral("4"), false);
    key.WriteBool(QStringLiteral("1007"), false);
    key.CloseKey();
    store.Flush();
}

void ProgramConnectsAtStart(benchmark::State& state)
{
    static char name[] = "pelm-vusk";
    static char* argv[] = { name, nullptr };
    static int argc = 1;
    SimPtyTool tool;
    QTemporaryDir folder;
    if (tool.Path().isEmpty() || !folder.isValid()) {
        state.SkipWithError("the simulated controller did not start");
        return;
    }
    const QString options = folder.filePath(QStringLiteral("PELM-VUSK.reg"));
    qputenv("PELM_OPTIONS_FILE", QFile::encodeName(options));
    // The port menu offers the tool's terminal, so that the stored port is
    // found there and connected to rather than reported missing.
    qputenv("PELM_EXTRA_PORTS", QFile::encodeName(tool.Path()));
    StoreConnectAtStart(options, tool.Path());
    for (auto _ : state) {
        StoreConnectAtStart(options, tool.Path());
        QElapsedTimer clock;
        double painted = 0;
        double connected = 0;
        FirstPaint paint;
        paint.Window = [] { return static_cast<QWidget*>(FrmGui); };
        paint.Painted = [&] { painted = Milliseconds(clock); };
        QCoreApplication::instance()->installEventFilter(&paint);
        // The connected state shows in the model; looked at every millisecond.
        QTimer watch;
        watch.setInterval(1);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const TSterownik* model = FrmGui ? FrmGui->Controller() : nullptr;
            if (!model || model->LinkResult() != 3 || model->ConnectStage() < 10)
                return;
            connected = Milliseconds(clock);
            watch.stop();
            Application->Terminate();
        });
        watch.start();
        clock.start();
        PelmVuskMain(argc, argv);
        QCoreApplication::instance()->removeEventFilter(&paint);
        Application->Finalize();
        state.SetIterationTime(connected / 1e3);
        paintSamples.push_back(painted);
        connectedSamples.push_back(connected);
    }
    const double bare = Figures::Percentile(bareSamples, 50);
    Figures::AddRatio("startup.first_paint_connected.paint.median", Figures::Percentile(paintSamples, 50), "ms", bare,
        "ms");
    Figures::AddRatio("startup.first_paint_connected.connected.median", Figures::Percentile(connectedSamples, 50), "ms",
        bare, "ms");
}

void BareWindowFirstPaint(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer clock;
        double painted = 0;
        auto* window = new QWidget;
        FirstPaint paint;
        paint.Window = [window] { return window; };
        paint.Painted = [&] {
            painted = Milliseconds(clock);
            QCoreApplication::exit(0);
        };
        QCoreApplication::instance()->installEventFilter(&paint);
        clock.start();
        window->resize(1024, 700);
        window->show();
        QCoreApplication::exec();
        QCoreApplication::instance()->removeEventFilter(&paint);
        delete window;
        state.SetIterationTime(painted / 1e3);
        bareSamples.push_back(painted);
    }
}

BENCHMARK(BareWindowFirstPaint)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(ProgramConnectsAtStart)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
