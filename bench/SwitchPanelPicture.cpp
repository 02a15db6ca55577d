// One composition of the switch panel's RGB picture: the status picture
// (6 layers of 96 x 96) and the large preview with a marked part (11 layers
// of 256 x 256), from a layer set prepared once as the program prepares it.
// The baseline, measured in the same run, is plain QPainter drawing as many
// ready-coloured layers of the same size over the base.
#include "bench/Figures.h"
#include "mainwindow/SwitchPanelCompositing.h"
#include "mainwindow/TSwitchPanelComposer.h"
#include "platform/rcdata/RcData.h"
#include "platform/vcl/TPngImage.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

TSwitchPanelLayers Load(int First, int Count)
{
    TSwitchPanelLayers layers;
    for (int id = First; id < First + Count; ++id) {
        layers.push_back(std::make_unique<TPngImage>());
        layers.back()->LoadFromStream(RcData::Load(id).value());
    }
    return layers;
}

std::vector<std::uint8_t> Block()
{
    std::vector<std::uint8_t> block(229);
    for (std::size_t i = 0; i < 66; ++i)
        block[i] = static_cast<std::uint8_t>(i * 37 + 11);
    return block;
}

// The parts as ready-made layers: each mask as the alpha of a colour.
std::vector<QImage> Coloured(const TSwitchPanelLayers& Layers)
{
    std::vector<QImage> layers;
    for (std::size_t i = 1; i < Layers.size(); ++i) {
        const QImage& mask = Layers[i]->Image();
        QImage layer(mask.size(), QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        QPainter painter(&layer);
        QImage alpha = mask.convertToFormat(QImage::Format_Alpha8);
        painter.drawImage(0, 0, alpha);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(layer.rect(), QColor::fromHsv(static_cast<int>(i) * 30, 255, 255));
        layers.push_back(layer);
    }
    return layers;
}

// Composes the picture and the baseline in turn, each timed apart.
void Compare(benchmark::State& state, const TSwitchPanelLayers& Layers, const TSwitchPanelHighlights* Marks,
    const std::string& Name)
{
    const std::vector<std::uint8_t> block = Block();
    const QImage base = Layers[0]->Image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const std::vector<QImage> layers = Coloured(Layers);
    const TSwitchPanelComposer composer(Layers);
    Clock::duration composed{}, plain{};
    QImage picture;
    QSize paintedSize;
    for (auto _ : state) {
        const auto start = Clock::now();
        picture = composer.Render(Marks, block.data(), 5, 1);
        benchmark::DoNotOptimize(picture);
        const auto middle = Clock::now();
        QImage painted = base.copy();
        QPainter painter(&painted);
        for (const QImage& layer : layers)
            painter.drawImage(0, 0, layer);
        painter.end();
        benchmark::DoNotOptimize(painted);
        composed += middle - start;
        plain += Clock::now() - middle;
        paintedSize = painted.size();
    }
    if (picture.isNull() || picture.size() != paintedSize)
        state.SkipWithError("the pictures differ in size");
    const double n = state.iterations() ? static_cast<double>(state.iterations()) : 1;
    const auto ms = [n](Clock::duration Time) { return std::chrono::duration<double, std::milli>(Time).count() / n; };
    Figures::AddRatio(Name, ms(composed), "ms", ms(plain), "ms");
}

void BM_StatusPicture(benchmark::State& state)
{
    static const TSwitchPanelLayers small = Load(5016, 6);
    Compare(state, small, nullptr, "switch_status_picture");
}
BENCHMARK(BM_StatusPicture)->Unit(benchmark::kMillisecond);

void BM_LargePreview(benchmark::State& state)
{
    static const TSwitchPanelLayers large = Load(5022, 11);
    const TSwitchPanelHighlights marks{ 0, 0, SwitchPanelMarkColour, 0, 0 };
    Compare(state, large, &marks, "switch_large_preview");
}
BENCHMARK(BM_LargePreview)->Unit(benchmark::kMillisecond);

} // namespace
