/*
 * Paints the chart's fixed parts: the framed 2D plot with its grid and axes, the 3D box with its
 * labels and edges, the axes of the correction plot, and the sliding scales of the advanced mode.
 * The painters take the plot rectangle, view angles and settings bytes from the control. Pen,
 * brush and font carry over between calls, so Paint2DYAxis and Paint3DAxisLabels depend on state
 * their callers leave behind. PaintScales picks an arrangement, PlaceScales works out the
 * geometry, and PaintScale draws a scale and stores its knob position.
 */
#include "controls/TWykres3D.h"

#include "platform/rtl/Format.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/TCanvas.h"

#include <algorithm>
#include <cmath>

namespace {

// TColor keeps blue in its high byte, so this is a very pale blue.
constexpr TColor PlotColor = 0xFFF6F6;

QString Number(double Value)
{
    return SysUtils::FloatToStr(Value);
}

// The plot's grey frame on its light face; grid lines are drawn over it.
void PaintPlotFrame(TCanvas* Canvas, int X0, int Y0, int W, int H)
{
    Canvas->Pen()->SetColor(clGray);
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Pen()->SetWidth(1);
    Canvas->Brush()->SetColor(PlotColor);
    Canvas->Brush()->SetStyle(bsSolid);
    // The top and right sides are pushed outwards so that lines ending at Y0 - H or X0 + W stay
    // inside the frame.
    Canvas->Rectangle(X0, Y0 - H - 1, X0 + W + 2, Y0 + 1);
}

} // namespace

// Paints in layers: frame, dotted grid, reference lines, then ticks and captions. The origin is
// the plot's bottom left corner, so heights are subtracted from y0.
void TWykres3D::Paint2DAxes(TCanvas* Canvas)
{
    const int x0 = FPlotLeft, y0 = FPlotBottom, w = FPlotWidth, h = FPlotHeight, limit = Limit();
    const bool extended = FExtendedRange || (Img(31) & 1);
    PaintPlotFrame(Canvas, x0, y0, w, h);

    Canvas->Pen()->SetColor(clSilver);
    Canvas->Pen()->SetStyle(psDot);
    const auto across = [&](int Y) {
        Canvas->MoveTo(x0, Y);
        Canvas->LineTo(x0 + w, Y);
    };
    const auto upright = [&](int X) {
        Canvas->MoveTo(X, y0);
        Canvas->LineTo(X, y0 - h);
    };
    // The step of 0.1957 is close to 50/255. With h = 400 the first line is 78 pixels up, exactly
    // where Paint2DYAxis puts its tick for 5, because it uses the same factor. The other cases
    // split the height into fifths.
    if (FViewMode == 1 && extended)
        for (int j = 1; j <= 5; ++j)
            across(y0 - static_cast<int>(h * 0.1957 * j));
    else
        for (int k = 1; k <= 4; ++k)
            across(y0 - h * k / 5);
    // These lines have to meet the ticks drawn further down. With w = 400 and a limit of 255, the
    // first line and the tick for v = 50 both land at x0 + 78. With a limit of 200 the fifths fall
    // on v = 40, 80, 120 and 160.
    if (extended)
        for (int m = 1; m <= 5; ++m)
            upright(x0 + static_cast<int>(w * 0.1957 * m));
    else
        for (int l = 1; l <= 4; ++l)
            upright(x0 + w * l / 5);
    Canvas->Pen()->SetColor(clGray);
    Canvas->Pen()->SetStyle(psSolid);
    // Two fifths of the height is 1.0 on the right-hand scale of 0.0 to 2.5. In the modes with a
    // signed left axis it is also that axis's zero.
    if (!Advanced())
        across(y0 - h * 2 / 5);
    // The left axis has its zero at half height here and gives a tenth of the height to each unit.
    // The dashed lines therefore start 0.3 from zero on the left and open to 0.5 on the right.
    if ((FViewMode == 0 || FViewMode == 4) && Advanced()) {
        Canvas->Pen()->SetStyle(psDash);
        Canvas->MoveTo(x0, y0 - static_cast<int>(h * 0.53));
        Canvas->LineTo(x0 + w, y0 - static_cast<int>(h * 0.55));
        Canvas->MoveTo(x0, y0 - static_cast<int>(h * 0.47));
        Canvas->LineTo(x0 + w, y0 - static_cast<int>(h * 0.45));
        Canvas->Pen()->SetStyle(psSolid);
        across(y0 - h / 2);
    }
    // Both axes are in milliseconds in this mode, so the diagonal marks equal values.
    if (FViewMode == 1) {
        Canvas->Pen()->SetStyle(psDash);
        Canvas->MoveTo(x0, y0);
        Canvas->LineTo(x0 + w, y0 - h);
        Canvas->Pen()->SetStyle(psSolid);
    }

    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Font()->SetColor(clBlack);
    const int step = extended ? 50 : 20;
    // v counts tenths of the labelled unit. With a limit of 255 the last tick is v = 250, labelled
    // 25, just short of the right edge. The limit is a divisor here and must not be zero.
    for (int v = 0; v <= limit; v += step) {
        const int x = x0 + w * v / limit;
        Canvas->MoveTo(x, y0);
        Canvas->LineTo(x, y0 + 6);
        Canvas->TextOut(x - 4, y0 + 6, QString::number(v / 10));
    }
    const QString xCaption = FViewMode == 1 ? FTexts[16] + QStringLiteral("[ms]") : FTexts[2];
    Canvas->TextOut(x0 + w - Canvas->TextWidth(xCaption) + 10, y0 + 20, xCaption);
    // Comes last because the y axis sets no pen for its ticks: it relies on the solid grey pen,
    // clear brush and black font set above.
    Paint2DYAxis(Canvas);
}

void TWykres3D::Paint2DYAxis(TCanvas* Canvas)
{
    const int x0 = FPlotLeft, y0 = FPlotBottom, w = FPlotWidth, h = FPlotHeight;
    const bool extended = FExtendedRange || (Img(31) & 1);
    const auto tick = [&](int Y, const QString& Label) {
        Canvas->MoveTo(x0, Y);
        Canvas->LineTo(x0 - 6, Y);
        Canvas->TextOut(x0 - 6 - Canvas->TextWidth(Label), Y - 6, Label);
    };
    // The labels 5 to 25 sit on the grid lines of Paint2DAxes; zero gets no tick in this branch.
    if (FViewMode == 1 && extended) {
        for (int n = 1; n <= 5; ++n)
            tick(y0 - static_cast<int>(h * 0.1957 * n), QString::number(5 * n));
    } else if (FViewMode == 1 || FViewMode == 2) {
        // f turns a percentage of the height into a label. The top reads 20 in mode 1, and 2 or 1
        // in mode 2 when the bit of value 2 is set in Img(31); without that bit it reads 100.
        double f = 1;
        if (FViewMode == 1)
            f = 0.2;
        else if (Img(31) & 2)
            f = Img(0) == 1 ? 0.02 : 0.01;
        for (int v = 0; v <= 100; v += 10)
            tick(y0 - h * v / 100, Number(v * f));
    } else {
        // A step of a is a tenth of the height, and base lifts the zero off the bottom. Advanced
        // mode gives -4 to +4 between 10% and 90%, with zero at 50%. Otherwise a runs from -2 to 2
        // and counts double, giving -4 to +4 between 20% and 60%, with zero at 40%, level with 1.0
        // on the right.
        const int range = Advanced() ? 4 : 2, base = Advanced() ? 5 : 4, factor = Advanced() ? 1 : 2;
        for (int a = -range; a <= range; ++a) {
            const int label = a * factor;
            tick(y0 - (a + base) * h * 10 / 100,
                (label > 0 ? QStringLiteral("+") : QString()) + QString::number(label));
        }
    }
    QString yCaption;
    if (FViewMode == 1)
        yCaption = FTexts[15] + QStringLiteral("[ms]");
    else if (FViewMode == 2)
        yCaption = (Img(31) & 2) ? FTexts[3] : FTexts[1];
    else
        yCaption = FTexts[15] + QStringLiteral("-") + FTexts[16] + QStringLiteral("[ms]");
    Canvas->TextOut(x0 - 22, y0 - h - 20, yCaption);

    if (!Advanced()) {
        // Declared outside the loop because the caption is placed above the last tick, which is at
        // the top of the plot when v reaches 25.
        int y = y0;
        for (int v = 0; v <= 25; v += 5) {
            y = y0 - h * v / 25;
            Canvas->MoveTo(x0 + w, y);
            Canvas->LineTo(x0 + w + 6, y);
            Canvas->TextOut(x0 + w + 8, y - 6, Format(QStringLiteral("%3.1f"), { v * 0.1 }));
        }
        Canvas->TextOut(x0 + w + 10 - Canvas->TextWidth(FTexts[5]), y - 20, FTexts[5]);
    }
    // A low plot goes without these captions. The solid brush gives the text a background that
    // hides the grid behind it, and the clear brush is restored afterwards for the legend.
    if (h > 160) {
        Canvas->Brush()->SetColor(PlotColor);
        Canvas->Brush()->SetStyle(bsSolid);
        if ((FViewMode == 0 || FViewMode == 4) && Advanced()) {
            Canvas->Font()->SetColor(FPetrolLighter);
            CentredText(Canvas, x0 + w / 2, static_cast<int>(y0 - h * 0.75 + 1), FTexts[6]);
            Canvas->Font()->SetColor(FGasLighter);
            CentredText(Canvas, x0 + w / 2, static_cast<int>(y0 - h * 0.25 - 13), FTexts[7]);
        } else if (FViewMode == 1) {
            Canvas->Font()->SetColor(clGray);
            CentredText(Canvas, static_cast<int>(x0 + w * 0.5), static_cast<int>(y0 - h * 0.7 - 13), FTexts[6]);
            CentredText(Canvas, static_cast<int>(x0 + w * 0.7), static_cast<int>(y0 - h * 0.5 + 2), FTexts[7]);
        }
        Canvas->Brush()->SetStyle(bsClear);
    }
    if (FViewMode == 2 && w > 150) {
        Canvas->Font()->SetColor(FPetrolColor);
        const int x = static_cast<int>(x0 + w * 0.05), y = static_cast<int>(y0 - h * 0.3);
        Canvas->TextOut(x, y, QStringLiteral("----") + FTexts[15]);
        Canvas->Font()->SetColor(FGasColor);
        Canvas->TextOut(x, y + 16, QStringLiteral("----") + FTexts[16]);
    }
    Canvas->Font()->SetColor(clBlack);
}

// Coordinates are centred on the box: time runs from -d to d, load from -50 to 50 and speed from
// -128 to 128.
void TWykres3D::Paint3DBox(TCanvas* Canvas)
{
    const double d = FBoxDepth / 2;
    Canvas->Pen()->SetColor(clGray);
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Pen()->SetWidth(1);
    Canvas->Brush()->SetColor(PlotColor);
    Canvas->Brush()->SetStyle(bsSolid);
    // Corners as (time, load, speed).
    const auto face = [&](std::initializer_list<std::array<double, 3>> Corners) {
        double points[4][3];
        int i = 0;
        for (const auto& corner : Corners) {
            points[i][0] = corner[2];
            points[i][1] = corner[1];
            points[i][2] = corner[0];
            ++i;
        }
        DrawQuad(Canvas, points);
    };
    // The order matters, since a later face covers what it overlaps. Two faces are drawn at every
    // rotation. The third is the load -50 side above 45 degrees, drawn first, or else the load +50
    // side, drawn last.
    if (FRotation > 45)
        face({ { d, -50, -128 }, { d, -50, 128 }, { -d, -50, 128 }, { -d, -50, -128 } });
    face({ { -d, -50, 128 }, { -d, 50, 128 }, { -d, 50, -128 }, { -d, -50, -128 } });
    face({ { d, -50, 128 }, { d, 50, 128 }, { -d, 50, 128 }, { -d, -50, 128 } });
    if (FRotation <= 45)
        face({ { d, 50, -128 }, { d, 50, 128 }, { -d, 50, 128 }, { -d, 50, -128 } });

    Canvas->Brush()->SetColor(0xFFECEC);
    Canvas->Rectangle(Width() - 56, 5, Width() - 4, 57);
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Font()->SetColor(clWindowText);
    Canvas->TextOut(Width() - 36, 10, QStringLiteral("3D"));
    Canvas->TextOut(Width() - 52, 24, QStringLiteral("<"));
    Canvas->TextOut(Width() - 16, 24, QStringLiteral(">"));
    Canvas->TextOut(Width() - 36, 39, QStringLiteral("2D"));
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(0x008000);
    // Half a pixel stands for a degree, so angles from 0 to 90 keep the marker inside the 52 pixel
    // pad. Rotation 30 and elevation 20 put it 15 pixels from the pad's left edge at y = 45; more
    // elevation moves it up towards "3D".
    const int mx = Width() - 56 + FRotation / 2, my = 55 - FElevation / 2;
    Canvas->FillRect({ mx, my, mx + 3, my + 3 });
    Paint3DAxisLabels(Canvas);
}

void TWykres3D::Paint3DAxisLabels(TCanvas* Canvas)
{
    const double d = FBoxDepth / 2;
    const int limit = Limit();
    const bool front = FRotation < 46;
    const bool both = ShownMaps() == 3;
    Canvas->Pen()->SetColor(clGray);
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Font()->SetColor(clBlack);
    // Shared by the lambdas: project stores the screen position here, and tick and the text calls
    // read it. A point must be projected before it is marked, and the last one projected in a loop
    // decides where the caption goes.
    int px = 0, py = 0;
    const auto project = [&](double T, double L, double S) { ProjectPoint(px, py, S, L, T); };
    const auto tick = [&](int Dx, int Dy) {
        Canvas->MoveTo(px, py);
        Canvas->LineTo(px + Dx, py + Dy);
    };
    const int s = (Img(31) & 1) || FExtendedRange ? 250 : 200;
    for (int c = 0; c <= 10; ++c) {
        project(c * 0.1 * limit - d, -50, front ? 128 : -128);
        // With both maps shown the axis is a signed difference from -10 to +10. Otherwise c = 10
        // is labelled 25 when s is 250 and 20 when it is 200.
        const QString label = both ? QString::number(-10 + 2 * c) : Number(c * 0.01 * s);
        if (front) {
            tick(6, 0);
            Canvas->TextOut(px + 8, py - 6, label);
        } else {
            tick(0, 6);
            Canvas->TextOut(px - 4, py + 6, label);
        }
    }
    const QString timeCaption = both
        ? FOptions[coShowPetrol].Text->left(3) + QStringLiteral("-") + FOptions[coShowGas].Text->left(3)
        : FTexts[2];
    CentredText(Canvas, px + (front ? 20 : 0), py + (front ? -20 : 20), timeCaption);

    const bool pressure = Img(31) & 2;
    const double factor = pressure ? (Img(0) == 1 ? 0.02 : 0.01) : 1;
    const QString loadCaption = pressure ? FTexts[3] : FTexts[1];
    // Load 0 lies at coordinate -50 and load 100 at 50. The front case walks down from 100, so v =
    // 30 projects coordinate 20 and is labelled 70 when pressure is off. The other case walks up.
    for (int v = 0; v <= 100; v += 10) {
        if (front) {
            project(-d, 50 - v, -128);
            tick(0, 6);
            Canvas->TextOut(px - 4, py + 6, pressure ? Number(factor * 100 - factor * v) : QString::number(100 - v));
        } else {
            project(d, v - 50, 128);
            tick(6, 0);
            Canvas->TextOut(px + 8, py - 6, Number(v * factor));
        }
    }
    // The front loop ended at load 0, so the load 100 end is projected again for the caption. The
    // other loop already stopped there.
    if (front)
        project(-d, 50, -128);
    CentredText(Canvas, px, py + (front ? 20 : -20), loadCaption);

    // The speed labels need a tilted and large enough view, and they thin out as it shrinks. A
    // coordinate step is worth 25, so a step of 24 labels every 600 and a step of 72 every 1800.
    if (FElevation > 40 && FViewSize > 200) {
        const int step = FViewSize < 300 ? 72 : FViewSize < 500 ? 48 : 24;
        for (int v = step; v < 257; v += step) {
            project(front ? -d : d, -50, v - 128);
            tick(0, 6);
            Canvas->TextOut(px, py + 6, QString::number(25 * v));
        }
    }
    if (FElevation > 20) {
        project(front ? -d : d, -50, 0);
        Canvas->TextOut(px + 20, py + 20, FTexts[0]);
    }
    if (!Advanced()) {
        int k = 0;
        // The 0.0 to 2.5 scale runs along time in the front case and along load otherwise, as
        // PaintMultiplierCurve lays out its points. A limit of 200 gives steps of 40 and six
        // labels. The limit must be at least 5, or the step is zero and the loop does not end.
        if (front)
            for (int v = 0; v <= limit; v += limit / 5, ++k) {
                project(v - d, 50, -128);
                tick(-6, 0);
                Canvas->TextOut(px - 28, py - 6, SysUtils::FormatFloat(QStringLiteral("0.0"), 0.5 * k));
            }
        else
            for (int v = 0; v <= 100; v += 20) {
                project(-d, v - 50, -128);
                tick(-6, 0);
                Canvas->TextOut(px - 28, py - 6, SysUtils::FormatFloat(QStringLiteral("0.0"), v * 0.025));
            }
        Canvas->TextOut(px - 28, py - 20, FTexts[5]);
    }
}

void TWykres3D::Paint3DFrame(TCanvas* Canvas)
{
    // This is the full depth, not half of it as in the other 3D painters here, hence the d / 2
    // below.
    const double d = FBoxDepth;
    // Points as (time, load, speed), all in the back plane unless given.
    const auto line = [&](double T1, double L1, double T2, double L2, double S1 = -128, double S2 = -128) {
        const double from[3] = { S1, L1, T1 }, to[3] = { S2, L2, T2 };
        DrawLine3D(Canvas, from, to);
    };
    // K is a fraction of the depth from the middle. -0.1 is 40% of the way along, which is 1.0 on
    // the 0.0 to 2.5 scale; -0.3, 0.1 and 0.3 stand for 0.5, 1.5 and 2.0.
    const auto vertical = [&](double K) { line(d * K, 50, d * K, -50); };
    // The load is negated: 10 means load -10, 40% of the way from -50 to 50, which is 1.0 when the
    // multiplier scale runs along load.
    const auto acrossAt = [&](double A) { line(d / 2, -A, -d / 2, -A); };
    const auto depthAt = [&](double Y) { line(d / 2, Y, d / 2, Y, 128, -128); };
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Pen()->SetWidth(1);
    if (FElevation > 0) {
        Canvas->Pen()->SetColor(clGray);
        Canvas->Pen()->SetStyle(psSolid);
        line(d / 2, -50, d / 2, 50);
        // The load side whose face Paint3DBox leaves unfilled at this rotation, so these lines
        // close the open edges.
        const double f = FRotation < 46 ? -50 : 50;
        line(d / 2, f, -d / 2, f);
        depthAt(f);
        if (!Advanced()) {
            Canvas->Pen()->SetColor(clSilver);
            if (FRotation < 46) {
                vertical(-0.1);
                Canvas->Pen()->SetStyle(psDot);
                vertical(-0.3);
                vertical(0.1);
                vertical(0.3);
            } else {
                acrossAt(10);
                Canvas->Pen()->SetStyle(psDot);
                acrossAt(30);
                depthAt(10);
                depthAt(30);
            }
        }
    } else {
        Canvas->Pen()->SetColor(clSilver);
        Canvas->Pen()->SetStyle(psDot);
        acrossAt(10);
        acrossAt(30);
        depthAt(10);
        depthAt(30);
        for (double k : { -0.1, -0.3, 0.1, 0.3 })
            vertical(k);
        // The line for 1.0 is repeated in solid over its dotted one, so that it stands out from
        // the rest of the grid.
        if (!Advanced()) {
            Canvas->Pen()->SetStyle(psSolid);
            if (FRotation < 46)
                vertical(-0.1);
            else
                line(d / 2, -10, -d / 2, -10);
        }
    }
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Brush()->SetStyle(bsSolid);
}

void TWykres3D::PaintCorrectionAxes(TCanvas* Canvas)
{
    const int x0 = FPlotLeft, y0 = FPlotBottom, w = FPlotWidth, h = FPlotHeight;
    PaintPlotFrame(Canvas, x0, y0, w, h);
    Canvas->Pen()->SetColor(clSilver);
    Canvas->Pen()->SetStyle(psDot);
    for (int k = 1; k <= 9; ++k) {
        Canvas->MoveTo(x0, y0 - h * k / 10);
        Canvas->LineTo(x0 + w, y0 - h * k / 10);
    }
    // The pen is still silver but now solid: half height is 0%, where the curve makes no
    // correction.
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->MoveTo(x0, y0 - h / 2);
    Canvas->LineTo(x0 + w, y0 - h / 2);
    Canvas->Pen()->SetColor(clGray);
    Canvas->Font()->SetColor(clBlack);
    Canvas->Brush()->SetColor(clWhite);
    int y = y0;
    // The labels run from -50 to +50. PaintCorrectionCurve matches this by spreading the bytes 64
    // to 192 over the same height, with 128 in the middle.
    for (int k = 0; k <= 10; ++k) {
        y = y0 - h * k / 10;
        Canvas->MoveTo(x0, y);
        Canvas->LineTo(x0 - 6, y);
        Canvas->TextOut(x0 - 20, y - 6, QString::number(10 * k - 50));
    }
    Canvas->TextOut(x0 - 20, y - 18, QStringLiteral("[%]"));
    Canvas->Brush()->SetStyle(bsClear);
    const auto dotted = [&](int X) {
        Canvas->Pen()->SetStyle(psDot);
        Canvas->Pen()->SetColor(clSilver);
        Canvas->MoveTo(X, y0);
        Canvas->LineTo(X, y0 - h);
        Canvas->Pen()->SetStyle(psSolid);
        Canvas->Pen()->SetColor(clGray);
    };
    int x = x0;
    // Either temperature curve takes precedence over the pressure curve, in line with the base
    // that PaintCorrectionCurve picks. With nothing checked the temperature axis is drawn.
    if (FOptions[coGasPressureCurve].Checked && !FOptions[coReducerTempCurve].Checked
        && !FOptions[coGasTempCurve].Checked) {
        for (int m = 25; m <= 250; m += 25)
            dotted(x0 + w * m / 256);
        const bool wide = Img(31) & 4;
        // Span and step double together, so the ticks stay on the grid lines: 25/256 and 50/512
        // are the same place. Just the labels change, ending at 2.5 or 5.
        const int span = wide ? 512 : 256, step = wide ? 50 : 25, last = wide ? 500 : 250;
        for (int v = 0; v <= last; v += step) {
            x = x0 + w * v / span;
            CentredText(Canvas, x, y0 + 6, Number(v * 0.01));
        }
        CentredText(Canvas, x, y0 + 18, FTexts[3]);
    } else {
        // The width covers 130 degrees, from -30 to 100. The curve's x bytes are degrees plus 128,
        // so 98 to 228 fall on the same span.
        for (int m = 10; m <= 120; m += 10)
            dotted(x0 + w * m / 130);
        for (int v = 0; v <= 130; v += 10) {
            x = x0 + w * v / 130;
            CentredText(Canvas, x, y0 + 6, QString::number(v - 30));
        }
        Canvas->TextOut(x - 10, y0 + 18, QStringLiteral("[°C]"));
    }
    Canvas->Brush()->SetStyle(bsSolid);
}

void TWykres3D::PaintScales(TCanvas* Canvas)
{
    if (!Advanced() || FViewMode == 5)
        return;
    // Arrangement 0 ties the scales to the plot, while 1 and 2 use the control's height, with 1
    // keeping extra room at the top.
    PlaceScales(Canvas, FViewMode <= 2 ? 0 : FViewMode == 3 ? 1 : 2);
}

void TWykres3D::PlaceScales(TCanvas* Canvas, int A)
{
    // Outside arrangement 0 a pair of scales is stacked, whatever FScaleMode says.
    const int m = A != 0 ? 1 : FScaleMode;
    FMixtureScale.Visible = true;
    FIdleScale.Visible = IdleScaleOffered();
    if (!FIdleScale.Visible) {
        // X is the centre of a body that reaches 34 pixels each way, so this leaves 4 pixels at
        // the control's edge.
        FMixtureScale.X = Width() - 38;
        if (A == 0) {
            FMixtureScale.Height = FPlotHeight;
            FMixtureScale.Bottom = FPlotBottom;
        } else {
            FMixtureScale.Bottom = Height() - FStripHeight;
            // With A = 1 the top comes out at 62, below the view pad of Paint3DBox, which ends at
            // 57.
            FMixtureScale.Height = FMixtureScale.Bottom - 4 - (A == 1 ? 58 : 0);
        }
    } else if (m == 0) {
        FMixtureScale.X = Width() - 38;
        FIdleScale.X = 152;
        FMixtureScale.Height = FIdleScale.Height = FPlotHeight;
        FMixtureScale.Bottom = FIdleScale.Bottom = FPlotBottom;
    } else if (m == 1) {
        FMixtureScale.X = FIdleScale.X = Width() - 38;
        // Two equal scales share the height, with 4 pixels above and between them. For a control
        // 400 high with a strip of 20, each is 186 tall when A is not 1: the idle scale spans 194
        // to 380 and the mixture scale 4 to 190.
        FMixtureScale.Height = FIdleScale.Height = (Height() - FStripHeight - 8) / 2 - (A == 1 ? 28 : 0);
        FIdleScale.Bottom = Height() - FStripHeight;
        FMixtureScale.Bottom = Height() - FStripHeight - 4 - FIdleScale.Height;
    } else {
        // Both scales sit inside the plot, from 55% of its height up to about 95%.
        FMixtureScale.X = FPlotLeft + FPlotWidth - 34;
        FIdleScale.X = FPlotLeft + 36;
        FMixtureScale.Height = FIdleScale.Height = static_cast<int>(FPlotHeight * 0.4);
        FMixtureScale.Bottom = FIdleScale.Bottom = static_cast<int>(FPlotBottom - FPlotHeight * 0.55);
    }
    // Byte 95 is the y of the multiplier curve's last node. The idle byte is stored with 128
    // added, so 128 shows as 0.00.
    PaintScale(Canvas, FMixtureScale, Img(95));
    if (FIdleScale.Visible)
        PaintScale(Canvas, FIdleScale, Img(56) - 128);
}

void TWykres3D::PaintScale(TCanvas* Canvas, suwak& Scale, int Value)
{
    // Max must be greater than Min, because the range is a divisor below and the upper bound of
    // the clamp.
    const int range = Scale.Max - Scale.Min;
    const int x = Scale.X, bottom = Scale.Bottom, height = Scale.Height;
    // A scale too short for its knob shows only its body.
    const int travel = std::max(height - 45, 0);
    // A value outside the scale leaves the knob at the end of its track, while the number printed
    // at the bottom stays unclamped. With a height of 245 the travel is 200, so a value in the
    // middle of the range puts the knob at bottom - 125.
    const int v = std::clamp(Value - Scale.Min, 0, range);
    Scale.KnobY = bottom - 25 - travel * v / range;

    Canvas->Pen()->SetColor(clGray);
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Brush()->SetColor(0xFFECEC);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->RoundRect(x - 34, bottom - height, x + 34, bottom, 5, 5);

    Canvas->Pen()->SetColor(clNavy);
    Canvas->Font()->SetSize(7);
    Canvas->Font()->SetColor(clNavy);
    Canvas->Brush()->SetStyle(bsClear);
    // Rounds 100 up to a multiple of the range and takes a tenth of it as the number of intervals.
    // From -30 to 30 the range is 60, so 120 / 10 gives 12 intervals; major is 60 / 24 = 2, and
    // the labels go from -0.3 to 0.3 in steps of 0.1.
    const int n = (100 + range - 1) / range * range / 10;
    const int major = std::max(range / (2 * n), 1);
    int topTick = bottom - 25;
    bool topLabelled = false;
    for (int i = 0; i <= n; ++i) {
        const int y = bottom - 25 - travel * i / n;
        const bool isMajor = i % major == 0;
        const int half = isMajor ? 15 : 10;
        Canvas->MoveTo(x - half, y);
        Canvas->LineTo(x + half, y);
        if (isMajor) {
            const QString label = Format(QStringLiteral("%3.1f"), { (range * i / n + Scale.Min) * 0.01 });
            Canvas->TextOut(x - 31, y - 6, label);
            Canvas->TextOut(x + 17, y - 6, label);
        }
        topTick = y;
        topLabelled = isMajor;
    }
    Canvas->Font()->SetSize(8);
    Canvas->Font()->SetColor(0x000080);
    // The caption moves higher when the last tick carries a label, so that the two texts do not
    // collide.
    CentredText(Canvas, x, topTick - (topLabelled ? 17 : 11), Scale.Caption);

    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(clGray);
    Canvas->Pen()->SetColor(clGray);
    Canvas->RoundRect(x - 3, bottom - height + 18, x + 3, bottom - 22, 3, 3);
    Canvas->Pen()->SetColor(0xA4A0A0);
    Canvas->Pen()->SetWidth(2);
    Canvas->MoveTo(x - 1, bottom - 25);
    Canvas->LineTo(x - 1, bottom - height + 20);
    Canvas->Pen()->SetWidth(1);
    // Just the mixture scale has coloured zones, so it is recognised by address. With a height of
    // 245 and a travel of 200, yellow covers 60 to 140 pixels and green 80 to 120, which is 30% to
    // 70% and 40% to 60%. Green goes on second, over the yellow.
    if (&Scale == &FMixtureScale) {
        Canvas->Pen()->SetColor(clNavy);
        Canvas->Brush()->SetColor(0x00F7FF);
        Canvas->RoundRect(x - 3, bottom - (7 * height - 310) / 10 - 25, x + 3, bottom - (3 * height - 130) / 10 - 25, 5,
            5);
        Canvas->Brush()->SetColor(0x00FF00);
        Canvas->RoundRect(x - 3, bottom - (6 * height - 265) / 10 - 25, x + 3, bottom - (4 * height - 175) / 10 - 25, 5,
            5);
    }
    Canvas->Pen()->SetColor(clBlack);
    Canvas->Brush()->SetColor(clWhite);
    Canvas->RoundRect(x - 14, Scale.KnobY - 7, x + 14, Scale.KnobY + 9, 5, 5);
    Canvas->Pen()->SetWidth(2);
    Canvas->Pen()->SetColor(FFaceLight);
    Canvas->MoveTo(x - 8, Scale.KnobY - 5);
    Canvas->LineTo(x + 7, Scale.KnobY - 5);
    Canvas->Pen()->SetColor(FFaceDark);
    Canvas->MoveTo(x - 8, Scale.KnobY + 7);
    Canvas->LineTo(x + 7, Scale.KnobY + 7);
    Canvas->Pen()->SetWidth(1);
    // Orange needs both the control's focus and this scale's Hot flag.
    Canvas->Brush()->SetColor(hasFocus() && Scale.Hot ? 0x00A0FF : 0x800080);
    Canvas->FillRect({ x - 8, Scale.KnobY - 3, x + 8, Scale.KnobY + 5 });
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Font()->SetStyle({ fsBold });
    Canvas->Font()->SetColor(clBlack);
    CentredText(Canvas, x, bottom - 18, Format(QStringLiteral("%4.2f"), { Value * 0.01 }));
    Canvas->Font()->SetStyle({});
    Canvas->Brush()->SetStyle(bsSolid);
}
