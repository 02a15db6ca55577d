// Alt+Up (then Alt+Down, to stay within range) over all 500 cells of the
// map chart's RPM-correction grid, from the key to the repainted grid, the
// write command raised and answered included. The baseline, measured in the
// same run, rewrites the 500 texts of a bare QTableWidget of 21 x 26 cells
// and repaints it at the same size.
#include "bench/Figures.h"
#include "controller/TSterownik.h"
#include "controls/TWykres3D.h"
#include "platform/vcl/VirtualKeys.h"

#include <QHeaderView>
#include <QImage>
#include <QTableWidget>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

// The chart's key handler and its grid.
struct TWykres3DProbe {
    TWykres3D& Chart;
    // Calls the handler directly, so the edit takes no turn of the event loop.
    void Key(std::uint16_t Key, TShiftState Shift) { Chart.KeyDown(Key, Shift); }
    QWidget* Grid() { return Chart.FTableGrid; }
};

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Width = 1000, Height = 700;

// Set by PlainTable and read by ChartGridEdit; it stays 0 if PlainTable has not run before.
double plainMedian = 0;

struct TOwner {
    TSterownik* Model;
    int Writes = 0;
    // Stands in for the chart's owner. Code 4 is the one command answered here: its two arguments
    // choose a window of the correction map, and that window's offset and length go to the bank 1
    // write. Other codes are ignored and not counted.
    void OnMapCommand(TObject*, int Code, int Arg1, int Arg2)
    {
        if (Code == 4) {
            const TControllerMaps::TMapWindow cells
                = Model->Maps().RpmCorrectionWindow(static_cast<std::uint32_t>(Arg1), static_cast<std::uint32_t>(Arg2));
            Model->Maps().WriteRpmCorrectionBank1(cells.Offset, cells.Length, TWriteName(QStringLiteral("edit")));
            ++Writes;
        }
    }
};

void PlainTable(benchmark::State& state)
{
    QTableWidget table(26, 21);
    table.horizontalHeader()->hide();
    table.verticalHeader()->hide();
    table.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The cells take 21 x 41 = 861 by 26 x 19 = 494 pixels, so they all fit in 878 x 520 and every
    // one is painted.
    table.resize(878, 520);
    for (int c = 0; c < 21; ++c)
        table.setColumnWidth(c, 41);
    for (int r = 0; r < 26; ++r)
        table.setRowHeight(r, 19);
    for (int r = 0; r < 26; ++r)
        for (int c = 0; c < 21; ++c)
            table.setItem(r, c, new QTableWidgetItem(QStringLiteral("0")));
    table.show();
    QImage image(table.size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> samples;
    int step = 0;
    for (auto _ : state) {
        // Alternates 1, 0, 1 from a table filled with 0, so each pass changes every text; an
        // unchanged text would cost QTableWidget almost nothing.
        const int value = ++step % 2;
        const auto start = Clock::now();
        // Row 0 and column 0 are left as headings, which leaves 25 x 20 = 500 texts to rewrite.
        for (int r = 1; r < 26; ++r)
            for (int c = 1; c < 21; ++c)
                table.item(r, c)->setText(QString::number(value));
        table.render(&image);
        samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    plainMedian = Figures::Percentile(samples, 50);
}

void ChartGridEdit(benchmark::State& state)
{
    TSterownik model{ TControllerEventHandler() };
    model.Settings.fill(0);
    // Every correction starts at 100, the level the check after the loop compares with.
    model.Bank1Correction.fill(100);
    TWykres3D chart(nullptr);
    chart.resize(Width, Height);
    chart.FController = &model;
    TOwner owner{ &model };
    chart.FOnMapCommand = TWykres3D::TMapCommandEvent(&owner, &TOwner::OnMapCommand);
    chart.SetViewMode(5);
    chart.show();
    TWykres3DProbe probe{ chart };
    // Taken after the chart has its size and view mode, so the image matches the grid that is
    // painted.
    QImage image(probe.Grid()->size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> samples;
    int step = 0;
    for (auto _ : state) {
        // The step is raised before the test, so the first pass goes up and each down undoes the
        // up before it.
        const std::uint16_t key = ++step % 2 ? VK_UP : VK_DOWN;
        const auto start = Clock::now();
        probe.Key(key, TShiftState() << ssAlt);
        probe.Grid()->render(&image);
        samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    // Guards against a figure for idle keys: at least one write must have come through, and the
    // first cell must not have ended below its start.
    if (owner.Writes == 0 || model.Bank1Correction[0] < 100)
        state.SkipWithError("the grid edited nothing");
    Figures::AddRatio("mapchart.grid.edit_to_pixels", Figures::Percentile(samples, 50), "ms", plainMedian, "ms");
}

// Benchmarks run in the order they are registered, so the baseline must stay first.
BENCHMARK(PlainTable)->Unit(benchmark::kMillisecond);
BENCHMARK(ChartGridEdit)->Unit(benchmark::kMillisecond);

} // namespace
