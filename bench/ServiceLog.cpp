// The service window's log: 10,000 coloured lines appended through its sink,
// in lines a second, against plain appends to a QPlainTextEdit in the same
// run.
#include "bench/Figures.h"
#include "pages/TFrmAdministracja.h"

#include <QPlainTextEdit>
#include <QString>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int kLines = 10000;

double sinkRate = 0;
double plainRate = 0;

// Each round makes a fresh view outside the timed part, then times the
// appends alone.
template <class View, class Append>
double LinesPerSecond(benchmark::State& state, Append append)
{
    double seconds = 0;
    for (auto _ : state) {
        View view(nullptr);
        view.resize(700, 300);
        const auto begin = std::chrono::steady_clock::now();
        for (int i = 0; i < kLines; ++i)
            append(view, i);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    return seconds > 0 ? kLines * static_cast<double>(state.iterations()) / seconds : 0;
}

void UpdateFigures()
{
    if (sinkRate > 0 && plainRate > 0)
        Figures::AddRatio("service.log_append", sinkRate, "lines/s", plainRate, "lines/s(qplaintextedit)");
}

QString Line(int I)
{
    return QStringLiteral("\t\tOBD( 12 Bytes):\t%1  41 0C 1A F8 00 00 00").arg(I, 2, 16, QLatin1Char('0'));
}

void BM_PlainTextEditAppend(benchmark::State& state)
{
    plainRate
        = LinesPerSecond<QPlainTextEdit>(state, [](QPlainTextEdit& edit, int i) { edit.appendPlainText(Line(i)); });
    UpdateFigures();
}

void BM_ServiceLogAppend(benchmark::State& state)
{
    sinkRate = LinesPerSecond<TFrmAdministracja>(state,
        [](TFrmAdministracja& window, int i) { window.AppendLogLine(Line(i), i % 2 ? 0x800080 : 0x008000); });
    UpdateFigures();
}

} // namespace

BENCHMARK(BM_PlainTextEditAppend)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ServiceLogAppend)->Unit(benchmark::kMillisecond)->Iterations(3);
