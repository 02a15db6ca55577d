/*
 * Draws one complete frame of the chart and supplies the drawing helpers that the other painters
 * share. PaintWindow binds the canvas to the given painter, lets PaintChart draw the panel and
 * axes, then lays the strip, status line, series and live cursor on top. PaintChart has to come
 * first, because it also computes the plot rectangle and axis angles that the later steps read.
 * Points in box coordinates reach the screen through ProjectPoint, which depends on those angles
 * and scales.
 */
#include "controls/TWykres3D.h"

#include "platform/rtl/Format.h"
#include "platform/vcl/TCanvas.h"

#include <QPainter>
#include <cmath>

namespace {

} // namespace

void TWykres3D::PaintWindow(QPainter* DC)
{
    FCanvas->Lock();
    FCanvas->SetHandle(DC);
    FPainting = true;
    // Undoes the setup above in reverse order on every way out, including the early return below,
    // so the canvas never keeps a handle to a painter that is gone.
    struct TRelease {
        TWykres3D* Chart;
        ~TRelease()
        {
            Chart->FPainting = false;
            Chart->FCanvas->SetHandle(nullptr);
            Chart->FCanvas->Unlock();
            if (!Chart->FQueuedCommands.empty()) {
                TWykres3D* chart = Chart;
                // The queued connection runs the flush from the event loop, after this paint has
                // returned. The pointer is copied first because the guard no longer exists by
                // then.
                QMetaObject::invokeMethod(
                    chart, [chart] { chart->FlushQueuedCommands(); }, Qt::QueuedConnection);
            }
        }
    } release{ this };
    TCanvas* canvas = FCanvas.get();
    // RefreshOptionStates, called from PaintChart, dereferences the controller, so without one
    // only an empty frame is drawn.
    if (!FController) {
        PaintFrameOnly();
        return;
    }
    PaintChart(canvas);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Pen()->SetStyle(psSolid);
    if (FStripHeight != 0)
        PaintStrip(canvas);
    if (HasStatusLine())
        PaintStatusLine(canvas);
    PaintSeries(canvas);
    if (FLastReplyLength != 0)
        PaintLiveCursor(canvas);
}

void TWykres3D::PaintFrameOnly()
{
    FCanvas->Pen()->SetColor(0x808080);
    FCanvas->Pen()->SetWidth(1);
    FCanvas->Pen()->SetStyle(psSolid);
    FCanvas->Brush()->SetColor(clWhite);
    FCanvas->Brush()->SetStyle(bsSolid);
    FCanvas->Rectangle(0, 0, Width(), Height());
}

void TWykres3D::PaintStatusLine(TCanvas* Canvas)
{
    // Both bytes are stored with an offset of 128: Img(186) = 138 prints +10 %, and Img(185) = 153
    // prints +0.25 ms.
    const QString text = Format(QStringLiteral("%s%s   %+5i %% ,   %+5.2f ms"),
        { FTexts[43], Img(184) == 2 ? QStringLiteral(" OBD") : QString(), std::int64_t(Img(186) - 128),
            (Img(185) - 128) * 0.01 });
    Canvas->Brush()->SetColor(clWhite);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Font()->SetColor(clBlack);
    Canvas->Font()->SetSize(8);
    Canvas->TextOut(FPlotLeft + (FPlotWidth - Canvas->TextWidth(text)) / 2, 4, text);
}

void TWykres3D::PaintSeries(TCanvas* Canvas)
{
    // The second argument of PaintBars is a bit set: 1 draws the difference bars, 2 the sample
    // counts, 3 both.
    switch (FViewMode) {
    case 0:
        PaintBars(Canvas, 3);
        PaintMultiplierCurve(Canvas, 0);
        break;
    case 1:
        PaintBars(Canvas, 2);
        PaintScatter(Canvas);
        PaintMultiplierCurve(Canvas, 0);
        break;
    case 2:
        PaintBars(Canvas, 2);
        PaintMapSurface(Canvas, 0, 0);
        PaintMapSurface(Canvas, 0, 1);
        PaintMultiplierCurve(Canvas, 0);
        break;
    case 3:
        // With both maps shown, one surface of their difference replaces the two separate
        // surfaces.
        if (ShownMaps() == 3) {
            PaintMapSurface(Canvas, 1, 3);
        } else {
            PaintMapSurface(Canvas, 1, 0);
            PaintMapSurface(Canvas, 1, 1);
        }
        Paint3DFrame(Canvas);
        PaintMultiplierCurve(Canvas, 1);
        break;
    case 4:
        if (FOptions[coColumns].Checked) {
            PaintBars(Canvas, 1);
            PaintMultiplierCurve(Canvas, 0);
        }
        break;
    case 5:
        if (IsCorrectionCurveShown())
            PaintCorrectionCurve(Canvas);
        break;
    default:
        break;
    }
}

void TWykres3D::PaintLiveCursor(TCanvas* Canvas)
{
    Canvas->Pen()->SetColor(FCursorColor);
    Canvas->Pen()->SetWidth(2);
    Canvas->Pen()->SetStyle(psSolid);
    const int limit = Limit();
    const auto injectionLine = [&] {
        const int x = FPlotLeft + FLiveInjection * FPlotWidth / limit;
        Canvas->MoveTo(x, FPlotBottom);
        Canvas->LineTo(x, FPlotBottom - FPlotHeight);
    };
    switch (FViewMode) {
    case 0:
    case 1:
        injectionLine();
        break;
    case 2: {
        injectionLine();
        // A load of 200 reaches the top of the plot and 100 its middle, which matches the 4 % of
        // height per map column in PaintProfile.
        const int y = FPlotBottom - FLiveLoad * FPlotHeight / 200;
        Canvas->MoveTo(FPlotLeft, y);
        Canvas->LineTo(FPlotLeft + FPlotWidth, y);
        break;
    }
    case 3: {
        // The long factor is 256/630, so a speed value of 0 maps to -128 and 630 to 128. Load 0 to
        // 200 becomes -50 to 50.
        const double r = FLiveRpm * 0.40634920634920635 - 128, l = FLiveLoad * 0.5 - 50,
                     t = FLiveInjection - FBoxDepth * 0.5, d = FBoxDepth / 2;
        // Each line holds two coordinates at the live values and runs the third across the box, so
        // the three cross at the live point.
        const double lines[3][2][3]
            = { { { r, -50, t }, { r, 50, t } }, { { r, l, -d }, { r, l, d } }, { { -128, l, t }, { 128, l, t } } };
        // Axis order of the projection: speed, load, time.
        for (const auto& line : lines) {
            const double from[3] = { line[0][0], line[0][1], line[0][2] };
            const double to[3] = { line[1][0], line[1][1], line[1][2] };
            DrawLine3D(Canvas, from, to);
        }
        break;
    }
    case 4:
        if (FOptions[coColumns].Checked)
            injectionLine();
        break;
    case 5:
        if (IsCorrectionCurveShown()) {
            // Adding 256, half the divisor, rounds to the nearest pixel: input 102 on a width of
            // 600 gives 120 instead of 119.
            const int x = FPlotLeft + (FLiveCorrectionInput * FPlotWidth + 256) / 512;
            Canvas->MoveTo(x, FPlotBottom);
            Canvas->LineTo(x, FPlotBottom - FPlotHeight);
        }
        break;
    default:
        break;
    }
    Canvas->Pen()->SetWidth(1);
}

void TWykres3D::ProjectPoint(int& X, int& Y, double P1, double P2, double P3) const
{
    // The box centre sits midway across the area right of the 118-pixel panel and above the strip.
    // Screen Y grows downwards, so an axis at 270 degrees points up.
    const int cx = (Width() + 118) / 2, cy = (Height() - FStripHeight) / 2;
    X = static_cast<int>(std::cos(FAxisAngle1) * P1 * FAxisScale1 + cx + std::cos(FAxisAngle2) * P2 * FAxisScale2
        + std::cos(FAxisAngle3) * P3 * FAxisScale3);
    Y = static_cast<int>(std::sin(FAxisAngle1) * P1 * FAxisScale1 + cy + std::sin(FAxisAngle2) * P2 * FAxisScale2
        + std::sin(FAxisAngle3) * P3 * FAxisScale3);
}

void TWykres3D::DrawLine3D(TCanvas* Canvas, const double* First, const double* Second) const
{
    int x1, y1, x2, y2;
    ProjectPoint(x1, y1, First[0], First[1], First[2]);
    ProjectPoint(x2, y2, Second[0], Second[1], Second[2]);
    Canvas->MoveTo(x1, y1);
    Canvas->LineTo(x2, y2);
}

void TWykres3D::DrawPoint3D(TCanvas* Canvas, int HalfSize, const double* Point) const
{
    int x, y;
    ProjectPoint(x, y, Point[0], Point[1], Point[2]);
    Canvas->Rectangle(x - HalfSize, y - HalfSize, x + HalfSize, y + HalfSize);
}

// The points must follow the outline of the quad, since the polygon joins them in the order given.
void TWykres3D::DrawQuad(TCanvas* Canvas, const double (*Points)[3]) const
{
    TPoint corners[4];
    for (int i = 0; i < 4; ++i)
        ProjectPoint(corners[i].X, corners[i].Y, Points[i][0], Points[i][1], Points[i][2]);
    Canvas->Polygon(corners, 4);
}

// X and Y are pixel offsets from the lower left corner of the plot, with Y counted upwards.
void TWykres3D::DrawPlotBox(TCanvas* Canvas, int HalfSize, double X, double Y) const
{
    Canvas->Rectangle(static_cast<int>(FPlotLeft + X - HalfSize), static_cast<int>(FPlotBottom - Y + HalfSize),
        static_cast<int>(FPlotLeft + X + HalfSize), static_cast<int>(FPlotBottom - Y - HalfSize));
}

void TWykres3D::CentredText(TCanvas* Canvas, int X, int Y, const QString& Text) const
{
    Canvas->TextOut(X - Canvas->TextWidth(Text) / 2, Y, Text);
}
