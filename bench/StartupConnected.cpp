// Start-up of the program that connects at start ("1010" set, the port the
// simulated controller's pseudo-terminal tool serves), started as a process
// of its own as a user starts it: from the start to the main window's first
// paint and to the connected state, and its resident set once connected with
// every main page visited. The baseline, started in turn in the same run, is
// a bare QMainWindow process with as many widgets as the main window: its
// first paint, and its resident set with every page shown. Medians of
// several starts.
#include "bench/Figures.h"
#include "bench/SimPtyTool.h"
#include "foundation/TOpcjeProgramuRejestr.h"
#include "mainwindow/FGui.h"
#include "platform/registry/TRegistryStore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int Starts = 9;

// What a probe process reported, each time in ms from its start; -1 when
// it did not report it.
struct ProbeRun {
    double Painted = -1;
    double Connected = -1;
    double ResidentKiB = -1;
    long long Widgets = -1;
};

ProbeRun RunProbe(const QString& Program, const QStringList& Arguments)
{
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(Program, Arguments);
    ProbeRun run;
    const auto readLines = [&] {
        while (process.canReadLine()) {
            const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            const QList<QByteArray> words = process.readLine().trimmed().split(' ');
            const QByteArray event = words.value(0);
            const long long value = words.value(1).toLongLong();
            if (event == "painted")
                run.Painted = ms;
            else if (event == "connected")
                run.Connected = ms;
            else if (event == "widgets")
                run.Widgets = value;
            else if (event == "rss")
                run.ResidentKiB = static_cast<double>(value);
        }
    };
    while (run.ResidentKiB < 0 && process.waitForReadyRead(60000))
        readLines();
    readLines();
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
    }
    return run;
}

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

void ProgramAgainstBareWindow(benchmark::State& state)
{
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
    const auto program = [&] {
        StoreConnectAtStart(options, tool.Path());
        return RunProbe(QStringLiteral(PELM_PROGRAM_PROBE), {});
    };
    // The first start warms the caches and counts the main window's widgets.
    const ProbeRun first = program();
    if (first.ResidentKiB < 0) {
        state.SkipWithError("the program did not connect");
        return;
    }
    const QStringList bareArguments{ QString::number(first.Widgets) };
    RunProbe(QStringLiteral(PELM_BARE_WINDOW_PROBE), bareArguments);
    std::vector<double> painted, connected, resident, barePainted, bareResident;
    for (auto _ : state) {
        for (int i = 0; i < Starts; ++i) {
            const ProbeRun ours = program();
            const ProbeRun bare = RunProbe(QStringLiteral(PELM_BARE_WINDOW_PROBE), bareArguments);
            painted.push_back(ours.Painted);
            connected.push_back(ours.Connected);
            resident.push_back(ours.ResidentKiB);
            barePainted.push_back(bare.Painted);
            bareResident.push_back(bare.ResidentKiB);
        }
    }
    const double bare = Figures::Percentile(barePainted, 50);
    Figures::AddRatio("startup.first_paint_connected.paint.median", Figures::Percentile(painted, 50), "ms", bare, "ms");
    Figures::AddRatio("startup.first_paint_connected.connected.median", Figures::Percentile(connected, 50), "ms", bare,
        "ms");
    Figures::AddRatio("program.rss_connected", Figures::Percentile(resident, 50), "KiB",
        Figures::Percentile(bareResident, 50), "KiB");
}

BENCHMARK(ProgramAgainstBareWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
