// The painted map chart judged by pixel relations: the live cursor, the
// bars at their thresholds, the strip's scales, the drag scales, the side
// panel and the status box, the 3D projection, and bad input.
#include "MapChartFixture.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TRichEdit.h"

#include <QPainter>
#include <cmath>
#include <numbers>

namespace {

// Paints the map chart into an image and judges it by single pixels, whose positions are worked
// out from the plot geometry the chart reports. Input comes in three ways: bytes in
// Model.Settings, live records passed to AddLiveData, and inner values set through Probe. After
// each change a test must render again, since both the pixels and the layout it reads belong to
// the last paint. Two tests go beyond whole pictures: one checks the 3D angles and projection by
// number, another draws fitted curves on a canvas of its own. The constant is a TColor with red in
// the low byte, so 160 is a dark red.
constexpr TColor CursorColor = 160;

class TMapChartPaint : public MapChartTest {
protected:
    void SetUp() override
    {
        MapChartTest::SetUp();
        Chart->show();
    }
    // Sends one live record that differs between calls only in the injection time. It is stored in
    // a single byte, so pass 0 to 255.
    void FeedInjection(int Injection)
    {
        const std::vector<std::uint8_t> record = LiveRecord({ 0, 0, 0, 0, 250, 0, 30, 7, 8, std::uint8_t(Injection) },
            { { 35, 0, 110, 0, 0, 0, 0, 0, 0, 0, 198, 0, 160, 0 }, { 0, 2, 0, 0 } });
        Chart->AddLiveData(record.data(), 128);
    }
    // Whether the pen left the colour within a pixel of (X, Y).
    static bool Near(const QImage& Image, int X, int Y, TColor Color)
    {
        // Looks at the nine pixels around the point, which allows for rounding and for the width
        // of the pen.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (PixelOf(Image, X + dx, Y + dy) == Color)
                    return true;
        return false;
    }
};

TEST_F(TMapChartPaint, TheLiveCursorMarksTheInjectionTime)
{
    Chart->SetViewMode(1);
    FeedInjection(100);
    QImage image = Render();
    const int middle = Probe.PlotBottom() - Probe.PlotHeight() / 2;
    // The axis is 200 units wide, so 100 falls in the middle of the plot.
    EXPECT_TRUE(Near(image, Probe.PlotLeft() + 100 * Probe.PlotWidth() / 200, middle, CursorColor));

    // Past the end of the 200-unit axis.
    FeedInjection(250);
    image = Render();
    EXPECT_TRUE(Near(image, Probe.PlotLeft() + Probe.PlotWidth(), middle, CursorColor)) << "clamped to the edge";

    Chart->SetViewMode(7);
    image = Render();
    // The whole row is searched, as a cursor drawn in the wrong place would also be wrong.
    for (int x = 0; x < image.width(); ++x)
        ASSERT_NE(PixelOf(image, x, image.height() / 2), CursorColor) << "view 7 draws no cursor";
}

TEST_F(TMapChartPaint, ABarIsColouredFromItsThresholdOn)
{
    Chart->SetViewMode(0);
    Render();
    Probe.ExtendedRange() = true; // 25.6 bins: threshold 6
    auto& h = Probe.Histogram();
    for (auto& bins : h)
        bins.fill(0);
    // Gives both maps three samples in the bin and sets the sums so that the petrol mean is 100
    // and the gas mean lies Difference below it. With 6 the sums are 300 and 282, and 18 / 3 is 6
    // again.
    const auto bin = [&h](int Index, int Difference) {
        h[0][Index] = h[1][Index] = 3;
        h[2][Index] = 3 * 100;
        h[3][Index] = 3 * (100 - Difference);
    };
    // The first bar just reaches the threshold of 6, the second misses it by one, and the third is
    // far above and gets the stronger shade.
    bin(5, 6);
    bin(8, 5);
    bin(11, 20);
    const QImage image = Render();
    const int zero = Probe.PlotBottom() - Probe.PlotHeight() * 100 / 250;
    const auto inside = [&](int Index) {
        // Samples a few pixels inside the bar's left edge and just above the zero line, the side
        // on which a positive difference is drawn.
        const int x = static_cast<int>(Index * Probe.PlotWidth() / 25.6 + Probe.PlotLeft() + 2) + 4;
        return PixelOf(image, x, zero - 3);
    };
    EXPECT_EQ(inside(5), 0xA0A0FF) << "petrol, lighter";
    EXPECT_EQ(inside(8), 0xFFFFFF);
    EXPECT_EQ(inside(11), 0x5050FF) << "petrol, light";
}

TEST_F(TMapChartPaint, AStripTraceTurnsCoarseFromItsFirstSampleOfFiftySix)
{
    Chart->SetFeatureBits(1);
    Chart->SetViewMode(0);
    Probe.LiveRing1().fill(40);
    // The one sample of at least 56; everything around it stays at 40, so only the scale can
    // change the height of the trace.
    Probe.LiveRing1()[600] = 60;
    Probe.LiveRingPos() = 0;
    const QImage image = Render();
    const int span = image.width() - 4 - Probe.StripLeft();
    // The ring holds 1024 samples but the strip shows only as many as it has pixels, so the oldest
    // ones are skipped. Sample n then stands at StripLeft + n - skipped.
    const int skipped = 1024 - span;
    const int strip = Probe.StripHeight();
    const auto yAt = [&](int Scale) { return static_cast<int>((image.height() - 6) - 40.0 * (strip - 14) / Scale); };
    // One place on each side of sample 600. The same 40 is drawn high on the scale of 52 and much
    // lower on the scale of 256.
    const int before = Probe.StripLeft() + (400 - skipped), after = Probe.StripLeft() + (700 - skipped);
    EXPECT_TRUE(Near(image, before, yAt(52), 0x800080));
    EXPECT_TRUE(Near(image, after, yAt(256), 0x800080));
    EXPECT_FALSE(Near(image, after, yAt(52), 0x800080));
}

TEST_F(TMapChartPaint, DragScalesShowOnlyInTheAdvancedAlgorithmAndNeverInTheCorrectionView)
{
    // The last two rows each break one condition: the standard algorithm in a view that otherwise
    // shows the scales, and the correction view with the advanced algorithm on.
    struct TCase {
        std::uint8_t Algorithm;
        int View;
        bool Shown;
    } cases[] = { { 1, 0, true }, { 1, 4, true }, { 1, 3, true }, { 0, 0, false }, { 1, 5, false } };
    for (const TCase& c : cases) {
        Model.Settings[63] = c.Algorithm;
        Chart->SetViewMode(c.View);
        const QImage image = Render();
        EXPECT_EQ(Probe.MixtureScale().Visible, c.Shown) << c.View;
        if (c.Shown) {
            const suwak& scale = Probe.MixtureScale();
            EXPECT_EQ(PixelOf(image, scale.X - 30, scale.Bottom - scale.Height / 2), 0xFFECEC) << c.View;
        }
    }
}

TEST_F(TMapChartPaint, TheSidePanelClosesUpWithoutTheAlgorithmChoice)
{
    Chart->SetViewMode(3);
    Render();
    const int top = Probe.Option(TWykres3D::coShowPetrol).Bounds[1];
    Model.Settings[118] = 4;
    Render();
    EXPECT_FALSE(Probe.Option(TWykres3D::coStandard).Visible);
    // Everything below the missing choice moves up by 23 + 2 * 22 = 67 pixels.
    EXPECT_EQ(top - Probe.Option(TWykres3D::coShowPetrol).Bounds[1], 23 + 2 * 22);
    // Relies on these option numbers being consecutive, from the mixture label to the idle
    // stepper.
    for (int option = TWykres3D::coMixtureLabel; option <= TWykres3D::coIdleStepper; ++option)
        EXPECT_FALSE(Probe.Option(option).Visible) << option;
}

TEST_F(TMapChartPaint, TheStatusBoxSaysWhatTheImageAndTheStatisticsAdvise)
{
    TRichEdit* hint = Probe.HintEdit();
    Model.Settings[63] = 1;
    Chart->SetViewMode(0);
    // Each flag adds its own text: 8 and 1 bring texts 38 and 39, and the second also prints the
    // live temperature.
    Probe.AdviceFlags() = 8 | 1;
    Probe.LiveTemperature() = 35;
    QImage image = Render();
    EXPECT_EQ(hint->Text(),
        Format(QStringLiteral("%s 50°C\r\n\r\n%s %i°C\r\n"),
            { Chart->FTexts[38], Chart->FTexts[39], std::int64_t(35) }));
    EXPECT_TRUE(hint->isVisibleTo(Chart.get()));
    EXPECT_EQ(PixelOf(image, hint->x() + hint->width() - 1, hint->y() + 2), 0xB7FFFF);

    Probe.AdviceFlags() = 2 | 4;
    Render();
    EXPECT_EQ(hint->Text(), Chart->FTexts[41] + "\r\n\r\n" + Chart->FTexts[42] + "\r\n");

    // Without any advice the box falls back to help on the keys of the current view.
    Model.Settings[63] = 0;
    Probe.AdviceFlags() = 0;
    Render();
    EXPECT_TRUE(hint->Text().contains(QStringLiteral("PgUp, PgDn"))) << "the multiplier keys";

    Probe.Option(TWykres3D::coRpmCorrection).Checked = true;
    Chart->SetViewMode(5);
    Render();
    EXPECT_TRUE(hint->Text().contains(QStringLiteral("Ctrl + ↑↓"))) << "the grid's keys";

    // View 6 has only the owner's caption to show here; once that is empty the box has no text and
    // is hidden.
    Chart->FTexts[TWykres3D::OwnerCaption].clear();
    Chart->SetViewMode(6);
    image = Render();
    EXPECT_TRUE(hint->Text().isEmpty());
    EXPECT_FALSE(hint->isVisibleTo(Chart.get()));
}

TEST_F(TMapChartPaint, TheThreeDViewProjectsByItsAngleTables)
{
    // The angles are in degrees and depend on the rotation alone. The rotations chosen sit at the
    // ends and where a table jumps, such as AngleA going from 360 at 79 to 0 at 80.
    EXPECT_EQ(TWykres3D::AngleA(0), 277);
    EXPECT_EQ(TWykres3D::AngleA(79), 360);
    EXPECT_EQ(TWykres3D::AngleA(80), 0);
    EXPECT_EQ(TWykres3D::AngleB(19), 180);
    EXPECT_EQ(TWykres3D::AngleB(47), 266);
    EXPECT_EQ(TWykres3D::AngleB(48), 270);
    EXPECT_EQ(TWykres3D::AngleC(39), 270);
    EXPECT_EQ(TWykres3D::AngleC(49), 360);
    EXPECT_EQ(TWykres3D::AngleC(59), 0);
    EXPECT_EQ(TWykres3D::AngleC(100), 87);

    Chart->SetViewMode(3);
    // Set directly instead of through the animation, so the expected angles follow from two known
    // numbers.
    Probe.Rotation() = 30;
    Probe.Elevation() = 50;
    Render();
    const double degree = std::numbers::pi / 180;
    EXPECT_NEAR(Probe.AxisAngle(1), 339 * degree, 1e-9);
    EXPECT_NEAR(Probe.AxisAngle(2), 192 * degree, 1e-9) << "(204 - 180) × 50 / 100 + 180";
    EXPECT_NEAR(Probe.AxisAngle(3), 270 * degree, 1e-9);
    int x, y;
    Chart->ProjectPoint(x, y, 0, 0, 0);
    // The origin lands in the centre of the drawing area, which lies 59 pixels right of the
    // chart's own centre.
    EXPECT_EQ(x, (Chart->Width() + 118) / 2);
    EXPECT_EQ(y, (Chart->Height() - Probe.StripHeight()) / 2);
    Chart->ProjectPoint(x, y, 128, 0, 0);
    EXPECT_EQ(x, static_cast<int>(std::cos(339 * degree) * 128 * Probe.AxisScale(1) + (Chart->Width() + 118) / 2));

    Probe.Rotation() = 70;
    Render();
    // At this rotation the third axis tilts with the elevation: 25 degrees at half elevation give
    // 12.5.
    EXPECT_NEAR(Probe.AxisAngle(3), 25 * 50 * 0.01 * degree, 1e-9);
}

TEST_F(TMapChartPaint, AFitDrawsOnlyWhatItCanDraw)
{
    QImage image(400, 400, QImage::Format_RGB32);
    // Draws one fit on a white image and returns the number of pixels it changed, so 0 means
    // nothing was drawn.
    const auto drawn = [&](const std::vector<TPoint>& Points, int Degree) {
        image.fill(Qt::white);
        QPainter painter(&image);
        TCanvas canvas;
        canvas.SetHandle(&painter);
        canvas.Pen()->SetColor(0);
        Probe.SetPlot(0, 399, 399, 399);
        Probe.DrawFittedCurve(&canvas, Points, Degree);
        canvas.SetHandle(nullptr);
        int count = 0;
        for (int yy = 0; yy < 400; ++yy)
            for (int xx = 0; xx < 400; ++xx)
                count += PixelOf(image, xx, yy) != 0xFFFFFF;
        return count;
    };
    EXPECT_EQ(drawn({ { 200, 100 }, { 200, 300 }, { 200, 200 } }, 1), 0) << "a line needs two x values";
    EXPECT_EQ(drawn({ { 200, 100 }, { 200, 300 } }, 3), 0);
    EXPECT_EQ(drawn({}, 3), 0);
    // A cubic has four coefficients, so two or three points cannot fix it, yet a curve must still
    // appear.
    for (int points = 2; points <= 4; ++points) {
        std::vector<TPoint> list;
        // Four points give (50, 300), (150, 260), (250, 180) and (350, 140), uneven steps so that
        // the fit is not a plain line.
        for (int i = 0; i < points; ++i)
            list.push_back({ 50 + 100 * i, 300 - 60 * i + (i % 2) * 20 });
        EXPECT_GT(drawn(list, 3), 100) << points << " points in 2D";
        Probe.ViewMode() = 3;
        Probe.Rotation() = 30; // x and y change roles
        EXPECT_GT(drawn(list, 3), 50) << points << " points in 3D";
        // Back to a flat view, or the next round would draw its 2D case in 3D.
        Probe.ViewMode() = 1;
    }
    // The line spans 300 columns, so even one pixel per column clears the limit.
    EXPECT_GT(drawn({ { 50, 350 }, { 350, 50 } }, 1), 250);
}

TEST_F(TMapChartPaint, BadImagesAndATinyChartPaintEveryViewAndWriteNothing)
{
    // The two extremes of a byte: zeros give empty maps and curves, 255 puts values beyond the
    // ranges the chart draws.
    for (const std::uint8_t fill : { 0, 255 }) {
        Model.Settings.fill(fill);
        Model.PetrolMap.fill(fill);
        Model.GasMap.fill(fill);
        Model.Bank1Correction.fill(fill);
        Model.Bank2Correction.fill(fill);
        for (auto& map : Model.ObdMaps)
            map.fill(fill);
        const std::vector<std::uint8_t> record(128, fill);
        // At one pixel there is no room left for a plot, which puts sizes used as divisors to the
        // test.
        for (const QSize size : { QSize(1, 1), QSize(120, 60), QSize(900, 640) }) {
            Chart->resize(size);
            for (int view = 0; view <= 7; ++view) {
                Chart->SetViewMode(view);
                Chart->RefreshMapData();
                Chart->AddLiveData(record.data(), 128);
                for (int tick = 0; tick < 3; ++tick)
                    Probe.AnimationTick();
                Render();
            }
        }
    }
    // Commands is not cleared inside the loops, so one raised by any mix of fill, size and view
    // would still be here.
    EXPECT_TRUE(Commands.empty());
}

} // namespace
