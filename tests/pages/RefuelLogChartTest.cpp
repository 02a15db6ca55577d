// The refuelling log's chart, checked by its pixels: the time axis spans at
// least 64 s with its ticks, the curve needs two samples, the present
// reading is a dashed line that reaches the top line at 255.
#include "pages/TFrmRejestrTankowania.h"
#include "platform/vcl/TCanvas.h"
#include "tests/support/PixelCount.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <numeric>

namespace {

constexpr QRgb Silver = 0xFFC0C0C0, Curve = 0xFF0000FF, Reading = 0xFF3399FF;
// The client 440 x 300 at 96 dpi: the plot from x 31 to 380, y 31 to 269.
constexpr int Left = 31, Right = 380, Top = 31, Bottom = 269;

class RefuelLogChart : public testing::Test {
protected:
    QImage Draw()
    {
        QImage image(440, 300, QImage::Format_RGB32);
        QPainter painter(&image);
        TCanvas canvas;
        canvas.SetHandle(&painter);
        Log.Paint(canvas, TRect{ 0, 0, 440, 300 }, 96);
        canvas.SetHandle(nullptr);
        return image;
    }
    // Columns inside the plot with a silver dotted line from top to bottom.
    static std::vector<int> TickColumns(const QImage& Image)
    {
        std::vector<int> columns;
        for (int x = Left + 1; x < Right; ++x)
            if (PixelsIn(Image, Silver, QRect(x, Top + 20, 1, Bottom - Top - 40)) > (Bottom - Top - 40) / 3)
                columns.push_back(x);
        return columns;
    }
    static int X(unsigned T, unsigned N) { return Left + static_cast<int>((T * (Right - Left) + N / 2) / N); }

    TFrmRejestrTankowania Log{ nullptr };
};

TEST_F(RefuelLogChart, WithoutSamplesTheAxisSpans64SecondsWithTicksEvery10AndNoCurve)
{
    Log.LevelThresholds = { 40, 80, 120, 160 };
    const QImage chart = Draw();
    std::vector<int> expected;
    for (unsigned t = 10; t < 64; t += 10)
        expected.push_back(X(t, 64));
    EXPECT_EQ(TickColumns(chart), expected);
    EXPECT_EQ(PixelsIn(chart, Curve, chart.rect()), 0);
    EXPECT_EQ(PixelsIn(chart, Reading, chart.rect()), 0) << "no reading, no dashed line";
}

TEST_F(RefuelLogChart, FiveHundredTwelveSamplesTickEvery30SecondsUnderTheirCurve)
{
    std::vector<std::uint8_t> samples(600);
    std::iota(samples.begin(), samples.end(), 0);
    Log.SetSamples(samples.data(), static_cast<unsigned>(samples.size()));
    EXPECT_EQ(Log.SampleCount, 512u) << "more than 512 keep the first 512";
    const QImage chart = Draw();
    const std::vector<int> ticks = TickColumns(chart);
    std::vector<int> expected;
    for (unsigned t = 30; t < 512; t += 30)
        expected.push_back(X(t, 512));
    EXPECT_EQ(ticks, expected);
    EXPECT_GT(PixelsIn(chart, Curve, QRect(Left, Top, Right - Left, Bottom - Top)), 300);

    Log.SetSamples(samples.data(), 1);
    EXPECT_EQ(PixelsIn(Draw(), Curve, chart.rect()), 0) << "one sample draws no curve";
}

TEST_F(RefuelLogChart, TheReadingAt255LiesOnTheTopLine)
{
    Log.CurrentReading = 255;
    const QImage chart = Draw();
    // The plot shrinks by a thirty-second at the top: raw 255 is at y 38.
    const int top = Top + (Bottom - Top) / 32;
    EXPECT_GT(PixelsIn(chart, Reading, QRect(Left, top, Right - Left, 1)), (Right - Left) / 4);
    EXPECT_EQ(PixelsIn(chart, Reading, QRect(Left, top + 1, Right - Left, Bottom - top - 1)), 0);
}

} // namespace
