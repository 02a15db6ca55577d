// One full repaint of a 1200 x 700 oscilloscope holding 81,920 records with
// 32 traces and the two status strips, at 1 and at 256 records a column.
// The baseline, measured in the same run, is plain QPainter drawing the same
// segments from the same bytes into an image of the same size (at 256 the
// minimum and maximum of each column read from its 256 records). A crosshair
// move is measured against a full repaint.
#include "bench/Figures.h"
#include "controls/TScope.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using Clock = Figures::CpuClock;
// The 81,920 records fill exactly 320 columns at 256 records a column, and at one record a column
// only the newest thousand or so fit the width.
constexpr int Width = 1200, Height = 700, Traces = 32, Records = 81920, RecordSize = 128;

std::vector<std::uint8_t> MakeRecords()
{
    std::vector<std::uint8_t> bytes(std::size_t{ Records } * RecordSize);
    for (int r = 0; r < Records; ++r) {
        std::uint8_t* record = bytes.data() + static_cast<std::size_t>(r) * RecordSize;
        // Byte 8 feeds both status strips. Bit 0x20 flips every 500 records and the low two bits
        // step every 300, so record 700 holds 0x20 | 2 = 0x22.
        record[8] = static_cast<std::uint8_t>((r / 500 % 2 ? 0x20 : 0) | (r / 300 % 4));
        for (int i = 0; i < Traces; ++i) {
            // The sine gives 100 to 900 and the last term adds 0 to 49, so a value stays positive
            // and below the 1000 that one band stands for. Each trace has its own period and
            // phase.
            const int value = static_cast<int>(500 + 400 * std::sin(r / (30.0 + i) + i) + (r * 7 + i) % 50);
            // Low byte first, the order in which PlainSegments puts the word together again. The
            // last trace ends at byte 83, inside the 128 of a record.
            record[20 + 2 * i] = static_cast<std::uint8_t>(value);
            record[21 + 2 * i] = static_cast<std::uint8_t>(value >> 8);
        }
    }
    return bytes;
}

const std::vector<std::uint8_t>& Bytes()
{
    // Built on the first call and kept until the process ends, so the scope and the baseline read
    // the very same bytes.
    static const std::vector<std::uint8_t> bytes = MakeRecords();
    return bytes;
}

std::unique_ptr<TScope> MakeScope(int Zoom)
{
    auto scope = std::make_unique<TScope>(nullptr);
    scope->resize(Width, Height);
    for (int i = 0; i < Traces; ++i) {
        wykres* channel = scope->AddChannel(i + 1);
        channel->Name = QStringLiteral("V%1").arg(i + 1);
        channel->Format = QStringLiteral("0.0");
        // Must match the layout written by MakeRecords and read by PlainSegments: trace i lies at
        // byte 20 + 2 * i.
        channel->Offset = 20 + 2 * i;
        channel->Factor = 0.1;
        channel->PixelScale = 1.0 / 1000;
        channel->Display = { 1.0, 50, static_cast<TColor>(0x40 * (i % 4)), true };
        channel->Shown = true;
    }
    for (int id : { -2, -1 }) {
        wykres* strip = scope->AddChannel(id);
        strip->Offset = 8;
        // Both strips read the same byte 8 and differ only in their value type.
        strip->ValueType = id == -2 ? -3 : -2;
        strip->PixelScale = 1;
        strip->Format = QStringLiteral("0");
        strip->Shown = true;
    }
    scope->StartLive(RecordSize, 100);
    for (int r = 0; r < Records; ++r)
        scope->AddRecord(Bytes().data() + static_cast<std::size_t>(r) * RecordSize);
    // Steps out until the zoom reaches the requested one. It stops at the first value not below
    // it, so the figures compare like with like only if the steps land on that value exactly.
    while (scope->Zoom() < Zoom)
        scope->ZoomOut();
    return scope;
}

double FullRepaintMs(benchmark::State& state, TScope& Scope)
{
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    const auto start = Clock::now();
    for (auto _ : state) {
        // Asked for before each render, so that every round measures a full repaint. CrosshairMove
        // leaves this call out.
        Scope.Repaint();
        Scope.render(&image);
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // A pixel of 0 is fully transparent, which an opaque paint cannot leave. The check stands
    // after the clock is read and costs the figure nothing.
    if (image.pixel(Width - 140, Height / 2) == 0)
        state.SkipWithError("the repaint painted nothing");
    return state.iterations() ? ms / static_cast<double>(state.iterations()) : 0;
}

// The same segments with plain QPainter: bands of (H - 82) / 32, a word per
// trace, zoom records a column ending at the newest record.
void PlainSegments(QImage& Image, int Zoom)
{
    QPainter painter(&Image);
    painter.fillRect(Image.rect(), Qt::white);
    const int plot = Width - 152, band = (Height - 82) / Traces;
    // The column at the left edge, chosen so that the newest record falls in the last one. At zoom
    // 1 it is 81919 - 1048 = 80871; at 256 it is 319 - 1048 = -729, as the records fill only 320
    // columns.
    const int first = (Records - 1) / Zoom - plot;
    const auto word = [](int Record, int Trace) {
        // Columns before the first record and the one just past the newest are asked for too, and
        // read as 0.
        if (Record < 0 || Record >= Records)
            return 0;
        const std::uint8_t* at = Bytes().data() + static_cast<std::size_t>(Record) * RecordSize + 20 + 2 * Trace;
        return at[0] | (at[1] << 8);
    };
    // A band is 618 / 32 = 19 pixels high, so the largest value, 949, rises 18 pixels above its
    // base and stays clear of the next trace.
    const double scale = band / 1000.0;
    for (int t = 0; t < Traces; ++t) {
        const int base = band * (t + 1) + 40;
        painter.setPen(QColor(0x40 * (t % 4), 0, 0));
        QPoint from(11, base - static_cast<int>(word(first * Zoom, t) * scale));
        // A negative first column moves the start to the first column with records: at zoom 256, i
        // starts at 729.
        for (int i = std::max(0, -first); i <= plot; ++i) {
            const int column = first + i;
            if (Zoom == 1) {
                // The point of column i is at x = i + 11 and already in from, so the segment ends
                // at the next record, one pixel to the right.
                const QPoint to(i + 12, base - static_cast<int>(word(column + 1, t) * scale));
                painter.drawLine(from, to);
                from = to;
                continue;
            }
            // The column's first record seeds both extremes, so the loop starts at the second.
            int low = word(column * Zoom, t), high = low;
            for (int r = column * Zoom + 1; r < std::min((column + 1) * Zoom, Records); ++r) {
                const int v = word(r, t);
                low = std::min(low, v);
                high = std::max(high, v);
            }
            const QPoint lowPoint(i + 11, base - static_cast<int>(low * scale));
            const QPoint highPoint(i + 11, base - static_cast<int>(high * scale));
            // Two lines a column: one from the previous column's maximum to this minimum, then the
            // vertical one up to this maximum, where the next column takes over.
            painter.drawLine(from, lowPoint);
            painter.drawLine(lowPoint, highPoint);
            from = highPoint;
        }
    }
}

double PlainMs(benchmark::State& state, int Zoom)
{
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    const auto start = Clock::now();
    for (auto _ : state)
        PlainSegments(image, Zoom);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return state.iterations() ? ms / static_cast<double>(state.iterations()) : 0;
}

// Results handed from one benchmark to the next. A value still 0 means that the benchmark which
// sets it has not run.
double plainZ1 = 0, plainZ256 = 0, fullZ1 = 0;

void PlainZoom1(benchmark::State& state)
{
    plainZ1 = PlainMs(state, 1);
}

void PlainZoom256(benchmark::State& state)
{
    plainZ256 = PlainMs(state, 256);
}

void ScopeZoom1(benchmark::State& state)
{
    auto scope = MakeScope(1);
    fullZ1 = FullRepaintMs(state, *scope);
    Figures::AddRatio("scope.repaint.z1", fullZ1, "ms", plainZ1, "ms");
}

void ScopeZoom256(benchmark::State& state)
{
    auto scope = MakeScope(256);
    Figures::AddRatio("scope.repaint.z256", FullRepaintMs(state, *scope), "ms", plainZ256, "ms");
}

void CrosshairMove(benchmark::State& state)
{
    auto scope = MakeScope(1);
    scope->SetBrowseMode(true);
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    // Paints the whole scope once before the clock starts, so the timed renders follow a finished
    // picture.
    scope->render(&image);
    int x = 100;
    const auto start = Clock::now();
    for (auto _ : state) {
        // Moves 7 pixels a round and goes back to 100 after 1003, so no two moves in a row have
        // the same position.
        x = x >= 1000 ? 100 : x + 7;
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 300), QPointF(x, 300), Qt::NoButton, Qt::NoButton,
            Qt::NoModifier);
        // Delivered directly and not queued, so the scope has handled the move before the render
        // below.
        QCoreApplication::sendEvent(scope.get(), &move);
        scope->render(&image);
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    Figures::AddRatio("scope.crosshair_move", state.iterations() ? ms / static_cast<double>(state.iterations()) : 0,
        "ms", fullZ1, "ms");
}

// The order of registration is the order of running. The plain runs must come before the scope
// runs that divide by them, and ScopeZoom1 before CrosshairMove, which uses its full repaint time.
BENCHMARK(PlainZoom1)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainZoom256)->Unit(benchmark::kMillisecond);
BENCHMARK(ScopeZoom1)->Unit(benchmark::kMillisecond);
BENCHMARK(ScopeZoom256)->Unit(benchmark::kMillisecond);
BENCHMARK(CrosshairMove)->Unit(benchmark::kMillisecond);

} // namespace
