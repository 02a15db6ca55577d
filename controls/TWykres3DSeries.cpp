/*
 * Draws the measured data into the geometry that the layout step has already stored: bars of
 * collected samples, the petrol and gas maps as surfaces or curves, a scatter of one map against
 * the other, and the scrolling strip. PaintMapSurface hands its averaged curve to PaintProfile,
 * which, like PaintScatter, leaves the fitting and plotting to DrawFittedCurve. In the maps a zero
 * cell means no data and is kept out of averages and fits. Horizontal positions are scaled by
 * Limit(), so the series line up with each other and with the live cursor.
 */
#include "controls/TWykres3D.h"

#include "controls/CurveFit.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/TCanvas.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr TColor PlotColor = 0xFFF6F6;

// The maps hold 1024 bytes in rows of 32, of which the painters here use rows 0 to 19 and columns
// 0 to 24.
int At(int Row, int Column)
{
    return Row * 32 + Column;
}

} // namespace

void TWykres3D::PaintBars(TCanvas* Canvas, int Form)
{
    const int x0 = FPlotLeft, y0 = FPlotBottom, w = FPlotWidth, h = FPlotHeight;
    const int lim = Limit();
    // Number of bins across the plot, so with a limit of 255 a bin spans about ten units. The
    // fraction matters for positions; the loop over the bins uses the whole part, 25.
    const double n = lim == 255 ? 25.6 : 20;
    const int bw = std::max(static_cast<int>(w / n - 4), 1);
    // The plot height counts as 250 units. Advanced mode puts the zero line at 125, the middle,
    // and doubles the bar scale; otherwise it lies at 100.
    const double scale = Advanced() ? 2.5 : 1.25;
    const int level = Advanced() ? 125 : 100;
    const int zero = y0 - h * level / 250;
    Canvas->Pen()->SetWidth(1);
    Canvas->Font()->SetSize(8);
    Canvas->Brush()->SetStyle(bsSolid);

    const int reference = Img(52) + 256 * Img(53);
    // The 16-bit value is stored low byte first, and zero means there is no line to draw. A value
    // of 10000 is labelled 5.00 and, at a width of 512 with 25.6 bins, lies 100 pixels from the
    // left.
    if (reference != 0) {
        const int x = static_cast<int>(reference * 0.0005 * w / n + x0);
        Canvas->Pen()->SetStyle(psDash);
        Canvas->Pen()->SetColor(FPetrolLighter);
        Canvas->Brush()->SetColor(PlotColor);
        Canvas->MoveTo(x, y0 + 5);
        Canvas->LineTo(x, y0 - h);
        Canvas->Pen()->SetStyle(psSolid);
        if (w >= 401) {
            Canvas->Font()->SetColor(FPetrolColor);
            Canvas->Brush()->SetColor(clWhite);
            CentredText(Canvas, x, y0 + 6,
                QStringLiteral(" ") + SysUtils::FormatFloat(QStringLiteral("0.00"), reference * 0.0005)
                    + QStringLiteral(" "));
        }
    }
    const auto binX = [&](int I) { return static_cast<int>(I * w / n + x0 + 2); };
    if (Form & 1) {
        for (int i = 0; i < static_cast<int>(n); ++i) {
            const int pc = FHistogram[0][i], gc = FHistogram[1][i];
            // Rows 0 and 1 of the histogram are the sample counts that divide the sums in rows 2
            // and 3. A bin lacking either count has no difference to show and would divide by
            // zero.
            if (pc < 1 || gc < 1)
                continue;
            int diff = static_cast<int>(FHistogram[2][i] / pc - FHistogram[3][i] / gc);
            // Averages from very few samples are damped, judged by the smaller count: a difference
            // of 20 becomes 6 with one sample and 13 with two.
            if (pc == 1 || gc == 1)
                diff = static_cast<int>(diff * 0.33);
            else if (pc == 2 || gc == 2)
                diff = static_cast<int>(diff * 0.66);
            const int x = binX(i);
            // The factor 0.004 is 1/250. In advanced mode with a height of 250, a difference of 10
            // ends 150 pixels above the bottom, 25 above the zero line.
            const int y = y0 - static_cast<int>((diff * scale + level) * h * 0.004);
            Canvas->Pen()->SetColor(clBlack);
            Canvas->Font()->SetColor(clBlack);
            TColor fill = clWhite;
            // With 25.6 bins, differences below 6 stay white, 6 to 14 get the lighter colour and
            // 15 or more the stronger one. Petrol colours mark positive values, gas colours
            // negative ones.
            if (diff != 0 && std::abs(diff) >= static_cast<int>(n / 6 + 2))
                fill = std::abs(diff) >= 15 ? (diff > 0 ? FPetrolLight : FGasLight)
                                            : (diff > 0 ? FPetrolLighter : FGasLighter);
            Canvas->Brush()->SetColor(fill);
            Canvas->Rectangle(x, zero, x + bw + 2, diff == 0 ? y + 1 : y);
            Canvas->Brush()->SetColor(PlotColor);
            if (w >= 401) {
                Canvas->Brush()->SetStyle(bsClear);
                // The label goes on the side of the zero line away from the bar: below it for
                // positive values, above it otherwise.
                Canvas->TextOut(x + 2, zero + 3 - (diff <= 0 ? 17 : 0),
                    Format(QStringLiteral("%+4.1f"), { diff * 0.1 }));
                Canvas->Brush()->SetStyle(bsSolid);
            }
        }
    }
    if ((Form & 2) && FHistMinBin < FHistMaxBin) {
        // The frame covers at least bins 5 to 15, so it keeps a usable width for its title when
        // few bins are filled.
        const int x1 = static_cast<int>(std::min(FHistMinBin, 5) * w / n + x0);
        const int x2 = static_cast<int>((std::max(FHistMaxBin, 15) + 1) * w / n + x0 + 1);
        const int top = y0 - h / 10 - 16;
        Canvas->Pen()->SetColor(clGray);
        Canvas->Brush()->SetColor(0xFFECEC);
        Canvas->RoundRect(x1, y0, x2, top, 5, 5);
        Canvas->Brush()->SetStyle(bsClear);
        Canvas->Font()->SetColor(clBlack);
        CentredText(Canvas, (x1 + x2) / 2, top, FTexts[51]);
        if (Width() >= 761) {
            const QString gas = QStringLiteral("█ ") + FTexts[16], petrol = QStringLiteral("█ ") + FTexts[15];
            const int gasX = x2 - 10 - Canvas->TextWidth(gas);
            Canvas->Font()->SetColor(FGasLight);
            Canvas->TextOut(gasX, top, gas);
            Canvas->Font()->SetColor(FPetrolLight);
            Canvas->TextOut(gasX - 10 - Canvas->TextWidth(petrol), top, petrol);
        }
        // One sample is 2 % of the plot height and counts are capped at 5, so the bars stay within
        // the tenth of the height that the frame reserves below its title.
        const int q = h * 5 / 250;
        for (int i = FHistMinBin; i <= FHistMaxBin; ++i) {
            const int x = binX(i);
            const int pc = std::min(FHistogram[0][i], 5), gc = std::min(FHistogram[1][i], 5);
            Canvas->Pen()->SetColor(FPetrolColor);
            Canvas->Brush()->SetColor(FPetrolLighter);
            Canvas->Brush()->SetStyle(bsBDiagonal);
            if (pc)
                Canvas->Rectangle(x, y0 - 2, x + bw / 2, y0 - pc * q - 2);
            Canvas->Pen()->SetColor(FGasColor);
            Canvas->Brush()->SetColor(FGasLighter);
            Canvas->Brush()->SetStyle(bsFDiagonal);
            if (gc)
                Canvas->Rectangle(x + bw / 2 + 1, y0 - 2, x + bw + 1, y0 - gc * q - 2);
        }
        Canvas->Brush()->SetStyle(bsSolid);
    }
}

// Layer 0 is the petrol map, 1 the gas map and 3 their difference. Dimension 1 draws surfaces and
// points in the box; Dimension 0 draws nothing but the averaged curve.
void TWykres3D::PaintMapSurface(TCanvas* Canvas, int Dimension, int Layer)
{
    const int shown = ShownMaps();
    const int lim = Limit();
    const double half = FBoxDepth / 2;
    const std::array<std::uint8_t, 1024>& map = Layer == 1 ? FGasMap : FPetrolMap;
    const bool layerShown = Layer == 3 || (shown >> Layer & 1);
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Brush()->SetStyle(bsSolid);
    // Time coordinate of a cell. For the difference layer, equal or missing values lie at
    // mid-height: with a limit of 255, 120 against 100 gives 147.5.
    const auto value = [&](int R, int C) -> double {
        if (Layer != 3)
            return map[At(R, C)];
        const int p = FPetrolMap[At(R, C)], g = FGasMap[At(R, C)];
        return p && g ? lim / 2.0 + (p - g) : lim / 2.0;
    };
    if (Dimension == 1 && FElevation > 20 && layerShown) {
        const TColor colour = Layer == 1 ? FGasColor : FPetrolColor;
        // Later quads cover earlier ones, so running from the highest row and column down to the
        // lowest decides which parts of the surface stay visible.
        for (int r = 19; r >= 1; --r)
            for (int c = 24; c >= 1; --c) {
                // The four cells go round the quad in order, as DrawQuad requires.
                const int cells[4][2] = { { r, c }, { r - 1, c }, { r - 1, c - 1 }, { r, c - 1 } };
                if (Layer != 3) {
                    bool full = true;
                    // One empty corner is enough to leave a quad out; otherwise the surface would
                    // drop to zero at the edges of the filled area.
                    for (const auto& cell : cells)
                        full = full && map[At(cell[0], cell[1])] != 0;
                    if (!full)
                        continue;
                    Canvas->Pen()->SetColor(colour);
                    Canvas->Brush()->SetColor(ShadeColor(colour, 256 - map[At(r, c)]));
                } else {
                    Canvas->Pen()->SetColor(FDifferenceLight);
                    Canvas->Brush()->SetColor(FDifferenceLighter);
                }
                double points[4][3];
                for (int k = 0; k < 4; ++k) {
                    points[k][0] = 12.8 * cells[k][0] - 128;
                    points[k][1] = 4 * cells[k][1] + 0.008 * r * c - 50;
                    points[k][2] = value(cells[k][0], cells[k][1]) - half;
                }
                DrawQuad(Canvas, points);
            }
    }
    if (Dimension == 1) {
        const TColor first = Layer == 0 ? FPetrolLight : Layer == 1 ? FGasLight : FDifferenceLight;
        for (int r = 0; r < 20; ++r)
            for (int c = 0; c < 25; ++c) {
                // Decides only whether the cell gets a point; the position comes from value().
                double v = map[At(r, c)];
                if (Layer == 3) {
                    const int p = FPetrolMap[At(r, c)], g = FGasMap[At(r, c)];
                    v = p && g ? p + lim / 2 - g : 0;
                }
                if (v == 0)
                    continue;
                // Places the cell in box coordinates, with a slight load shift that grows with row
                // and column: row 10, column 10 gives speed 0 and load -9.2.
                const double point[3] = { 12.8 * r - 128, 4 * c + 0.008 * r * c - 50, value(r, c) - half };
                Canvas->Pen()->SetColor(first);
                Canvas->Brush()->SetColor(first);
                // Seen steeply enough and with a map selected, only selected layers get points, in
                // their full colour. Otherwise small pale points are drawn for any layer.
                if (FElevation > 20 && shown != 0) {
                    if (Layer == 3) {
                        Canvas->Pen()->SetColor(FDifferenceColor);
                        DrawPoint3D(Canvas, 2, point);
                    } else if (layerShown) {
                        Canvas->Pen()->SetColor(Layer == 1 ? FGasColor : FPetrolColor);
                        DrawPoint3D(Canvas, shown == 3 ? 1 : 2, point);
                    }
                } else {
                    DrawPoint3D(Canvas, 1, point);
                }
            }
    }
    // In the box, a single curve is drawn only when the view is nearly flat, and not for rotations
    // 39 to 49.
    const bool profile = Dimension == 0 || (FElevation < 21 && (FRotation < 39 || FRotation > 49));
    if (Layer != 3 && layerShown && profile)
        PaintProfile(Canvas, Dimension, Layer);
}

// Reduces a map to one curve of time against load, collected as screen points for a cubic fit. The
// same points serve both the flat plot and the 3D box; only the conversion in add differs.
void TWykres3D::PaintProfile(TCanvas* Canvas, int Dimension, int Layer)
{
    const std::array<std::uint8_t, 1024>& map = Layer == 1 ? FGasMap : FPetrolMap;
    const int lim = Limit();
    const double half = FBoxDepth / 2;
    std::vector<TPoint> points;
    const auto add = [&](double Time, double Load, double Speed, int Y2D) {
        TPoint point;
        if (Dimension == 0)
            point = { static_cast<int>(FPlotLeft + Time * FPlotWidth / lim), Y2D };
        else
            ProjectPoint(point.X, point.Y, Speed, Load, Time - half);
        points.push_back(point);
    };
    for (int i = 0; i <= 21; ++i) {
        int sum = 0, count = 0;
        // Averages the filled cells of the column up to row 10. The first row rises with the
        // column, so column 13 starts at row 2.
        for (int r = i / 6; r <= 10; ++r)
            if (const int v = map[At(r, i)]) {
                sum += v;
                ++count;
            }
        // The speed coordinate uses whole steps: for column 13, 4 * 13 / 25 is 2, which gives 12.8
        // * 3 - 128 = -89.6.
        if (count)
            add(sum / count, 4 * i - 50, 12.8 * (4 * i / 25 + 1) - 128,
                static_cast<int>(FPlotBottom - FPlotHeight * 0.04 * i));
    }
    if (!points.empty())
        for (int b = 10; b <= 19; ++b) {
            // For the upper rows the largest of the last three columns stands for the row, placed
            // at the load of column 24.
            const int v = std::max({ map[At(b, 22)], map[At(b, 23)], map[At(b, 24)] });
            if (v)
                add(v, 46, 12.8 * b - 128, static_cast<int>(FPlotBottom - FPlotHeight * 0.04 * 24));
        }
    Canvas->Pen()->SetColor(Layer == 1 ? FGasColor : FPetrolColor);
    DrawFittedCurve(Canvas, points, 3, 3);
}

// Plots gas across and petrol upwards with the same limit on both axes, so cells with equal values
// fall on the diagonal and the fitted line shows the deviation from it.
void TWykres3D::PaintScatter(TCanvas* Canvas)
{
    const int lim = Limit();
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Brush()->SetColor(PlotColor);
    Canvas->Brush()->SetStyle(bsSolid);
    std::vector<TPoint> line;
    double sumX = 0, sumY = 0;
    int high = 0, gMin = 256, gMax = -1;
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 25; ++c) {
            const int p = FPetrolMap[At(r, c)], g = FGasMap[At(r, c)];
            if (!p || !g)
                continue;
            Canvas->Pen()->SetColor(0xC0C0C0);
            DrawPlotBox(Canvas, 2, g * FPlotWidth / lim, p * FPlotHeight / lim);
            gMin = std::min(gMin, g);
            gMax = std::max(gMax, g);
            const int x = FPlotLeft + g * FPlotWidth / lim, y = FPlotBottom - p * FPlotHeight / lim;
            // Rows up to 9 enter the fit one by one, while the higher rows are merged into a
            // single average point and so weigh no more than one cell.
            if (r <= 9) {
                line.push_back({ x, y });
            } else {
                sumX += g * FPlotWidth / lim;
                sumY += p * FPlotHeight / lim;
                ++high;
            }
        }
    // Also covers a pair of empty maps, where the starting values 256 and -1 are still in place.
    if (gMin >= gMax)
        return;
    std::vector<TPoint> points;
    // This anchor and the one at gMax lie on the diagonal and pull the fit towards it. They must
    // stay first and last, because DrawFittedCurve draws a straight line from the first point to
    // the last.
    points.push_back({ FPlotLeft + gMin * FPlotWidth / lim, FPlotBottom - gMin * FPlotHeight / lim });
    points.insert(points.end(), line.begin(), line.end());
    if (high)
        points.push_back({ static_cast<int>(FPlotLeft + sumX / high), static_cast<int>(FPlotBottom - sumY / high) });
    points.push_back({ FPlotLeft + gMax * FPlotWidth / lim, FPlotBottom - gMax * FPlotHeight / lim });
    Canvas->Pen()->SetColor(FDifferenceColor);
    DrawFittedCurve(Canvas, points, 2, 1);
}

// Degree 1 draws a straight line, while higher degrees plot a polynomial pixel by pixel. If the
// fit fails or there are too few points, nothing is drawn.
void TWykres3D::DrawFittedCurve(TCanvas* Canvas, const std::vector<TPoint>& Points, int PenWidth, int Degree)
{
    if (Points.empty())
        return;
    Canvas->Pen()->SetWidth(PenWidth);
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Brush()->SetStyle(bsClear);
    struct TRestore {
        TCanvas* Canvas;
        ~TRestore()
        {
            Canvas->Pen()->SetWidth(1);
            Canvas->Brush()->SetStyle(bsSolid);
        }
    } restore{ Canvas };
    std::vector<double> xs, ys;
    // At these rotations the curve is fitted with x as a function of y, and the loop below walks
    // up the screen from the first point to the last.
    const bool exchanged = Degree >= 2 && FViewMode == 3 && FRotation <= 45;
    for (const TPoint& point : Points) {
        if (Degree >= 2 && (point.X == 0 || point.Y == 0))
            continue;
        xs.push_back(exchanged ? point.Y : point.X);
        ys.push_back(exchanged ? point.X : point.Y);
    }
    if (Degree == 1) {
        CurveFit::TLine fit;
        if (!CurveFit::FitLine(xs, ys, fit))
            return;
        const double first = xs.front(), last = xs.back();
        Canvas->MoveTo(static_cast<int>(first), static_cast<int>(fit.Intercept + fit.Slope * first));
        Canvas->LineTo(static_cast<int>(last), static_cast<int>(fit.Intercept + fit.Slope * last));
        return;
    }
    if (xs.size() < 2)
        return;
    const std::vector<double> c = CurveFit::FitPolynomial(xs, ys, Degree);
    if (c.empty())
        return;
    const int from = static_cast<int>(xs.front());
    const int to = exchanged ? static_cast<int>(xs.back()) : static_cast<int>(*std::max_element(xs.begin(), xs.end()));
    bool moved = false;
    const int stepSign = exchanged ? -1 : 1;
    for (int s = from; exchanged ? s > to : s <= to; s += stepSign) {
        const double v = CurveFit::Evaluate(c, s);
        // Checked before the conversion to int, because converting a value outside the int range
        // is undefined.
        if (!std::isfinite(v) || std::abs(v) > 1e6)
            continue;
        int x = s, y = static_cast<int>(v);
        if (exchanged) {
            x = static_cast<int>(v);
            y = s;
        } else if (FViewMode != 3) {
            if (y > FPlotBottom)
                continue;
            // Values above the plot are held at its top edge, while those below the bottom were
            // passed over just before.
            y = std::max(y, FPlotBottom - FPlotHeight + 1);
        }
        if (!moved)
            Canvas->MoveTo(x, y);
        else
            Canvas->LineTo(x, y);
        moved = true;
    }
}

void TWykres3D::PaintStrip(TCanvas* Canvas)
{
    if (FFeatureBits == 0)
        return;
    const int span = FStripRight - FStripLeft;
    if (span <= 0)
        return;
    // A wide strip stretches the 1024 samples. A narrow one shows one sample per pixel and drops
    // those read first: a span of 600 skips 424 and draws the remaining 600.
    double step = span / 1024.0;
    int count = 1024, skipped = 0;
    if (step < 1) {
        step = 1;
        count = span;
        skipped = 1024 - span;
    }
    Canvas->Pen()->SetMode(pmCopy);
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetColor(clGray);
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Brush()->SetColor(PlotColor);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Rectangle(FStripLeft, Height() - FStripHeight + 8, FStripRight, Height() - 4);
    for (int trace = 0; trace < 2; ++trace) {
        if (!(FFeatureBits >> trace & 1))
            continue;
        const std::array<std::uint8_t, 1024>& ring = trace == 0 ? FLiveRing1 : FLiveRing2;
        Canvas->Pen()->SetColor(trace == 0 ? FStripColor1 : FStripColor2);
        int scale = 52;
        for (int i = 0; i < count; ++i) {
            // Reading starts at the ring position plus the skipped samples, and the modulo wraps
            // the index at the end of the buffer.
            const int v = ring[(FLiveRingPos + i + skipped) % 1024];
            if (v >= 56)
                scale = 256;
            const int x = static_cast<int>(i * step + FStripLeft);
            // A sample equal to the scale reaches the upper edge of the frame, FStripHeight - 14
            // pixels above the base line.
            const int y = static_cast<int>((Height() - 6) - v * (FStripHeight - 14) / static_cast<double>(scale));
            if (i == 0)
                Canvas->MoveTo(x, y);
            else
                Canvas->LineTo(x, y);
        }
    }
}
