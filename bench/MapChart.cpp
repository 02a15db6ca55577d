// One frame of a 1000 x 700 map chart in the 3D view with both learned maps
// full, frame after frame while the view turns, as the animation paints it
// every 35 ms. The baseline, measured in the same run, is plain QPainter
// filling as many quads, drawing as many markers, lines and texts into an
// image of the same size. The frame time is also printed as a share of the
// 35 ms animation tick.
#include "bench/Figures.h"
#include "controller/TSterownik.h"
#include "controls/TWykres3D.h"
#include "platform/vcl/TTimer.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

// The chart's own animation step, and its targets swapped at each end so
// that the view keeps turning.
struct TWykres3DProbe {
    TWykres3D& Chart;
    void Turn()
    {
        if (Chart.FElevation == Chart.FTargetElevation && Chart.FRotation == Chart.FTargetRotation) {
            Chart.FTargetElevation = Chart.FTargetElevation == 100 ? 0 : 100;
            Chart.FTargetRotation = Chart.FTargetRotation == 25 ? 90 : 25;
            Chart.FAnimationTimer->SetEnabled(true);
        }
        Chart.AnimationTimerTick(nullptr);
    }
};

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Width = 1000, Height = 700;
constexpr double TickMs = 35;
// Quads of the difference surface, cell markers, frame and axis lines, and
// axis labels of one 3D frame.
constexpr int Quads = 19 * 24, Markers = 20 * 25, Lines = 60, Texts = 45;

double plainMedian = 0;

double MedianMs(std::vector<double>& Samples)
{
    return Figures::Percentile(Samples, 50);
}

void PlainFrame(benchmark::State& state)
{
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> samples;
    int turn = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::white);
        const double angle = (turn++ % 100) * 0.01;
        painter.setPen(QColor(0x00, 0xA6, 0x00));
        painter.setBrush(QColor(0xA0, 0xFF, 0xA0));
        for (int q = 0; q < Quads; ++q) {
            const int r = q / 24, c = q % 24;
            const double x = 300 + 20 * c + 8 * r * std::cos(angle), y = 150 + 14 * r + 6 * c * std::sin(angle);
            const QPointF corners[4] = { { x, y }, { x + 20, y + 2 }, { x + 22, y + 16 }, { x + 2, y + 14 } };
            painter.drawPolygon(corners, 4, Qt::OddEvenFill);
        }
        for (int m = 0; m < Markers; ++m)
            painter.drawRect(300 + (m % 25) * 20, 150 + (m / 25) * 14, 4, 4);
        painter.setPen(Qt::gray);
        for (int l = 0; l < Lines; ++l)
            painter.drawLine(150, 100 + l * 8, 900, 120 + l * 8);
        painter.setPen(Qt::black);
        for (int t = 0; t < Texts; ++t)
            painter.drawText(140 + (t % 9) * 90, 600 + (t / 9) * 14, QStringLiteral("%1.0").arg(t));
        painter.end();
        samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    plainMedian = MedianMs(samples);
}

void ChartFrame(benchmark::State& state)
{
    TSterownik model{ TControllerEventHandler() };
    model.Settings.fill(0);
    model.Settings[95] = 100;
    model.Settings[56] = 128;
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 25; ++c) {
            model.PetrolMap[r * 32 + c] = static_cast<std::uint8_t>(20 + 3 * c + 2 * r);
            model.GasMap[r * 32 + c] = static_cast<std::uint8_t>(18 + 3 * c + 2 * r + (c % 5));
        }
    TWykres3D chart(nullptr);
    chart.resize(Width, Height);
    chart.FController = &model;
    chart.RefreshMapData();
    chart.SetViewMode(3);
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> samples;
    TWykres3DProbe probe{ chart };
    for (auto _ : state) {
        probe.Turn();
        const auto start = Clock::now();
        chart.render(&image);
        samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    if (image.pixel(Width / 2, Height / 2) == 0)
        state.SkipWithError("the chart painted nothing");
    const double median = MedianMs(samples);
    Figures::AddRatio("mapchart.view3.frame", median, "ms", plainMedian, "ms");
    Figures::AddRatio("mapchart.view3.tick_share", median, "ms", TickMs, "ms");
}

BENCHMARK(PlainFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(ChartFrame)->Unit(benchmark::kMillisecond);

} // namespace
