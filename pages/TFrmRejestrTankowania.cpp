/*
 * Draws one recording as a chart on a paint box that fills the window. SetSamples copies the
 * readings in and asks for a repaint; the paint event then hands the box's canvas to Paint, which
 * lays grid, labels, thresholds, present reading and curve over one another in that order. Code
 * that changes the public fields directly must call Invalidate itself to see the change.
 */
#include "pages/TFrmRejestrTankowania.h"

#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TColor.h"
#include "platform/vcl/TPaintBox.h"
#include "platform/vcl/TScreen.h"

#include <algorithm>
#include <cmath>

TFrmRejestrTankowania* FrmRejestrTankowania = nullptr;

namespace {

constexpr TColor ReadingColour = 0xFF9933, CurveColour = 0xFF0000;
// Also keeps X from dividing by zero and the unsigned span / 17 - 1 in Paint from wrapping below
// zero.
constexpr unsigned MinimumSpan = 64;

// The plot's scales: sample i of N across, raw value v up.
struct TScales {
    TRect Plot;
    unsigned N;
    // Adding N / 2 rounds to the nearest pixel: on a plot 300 wide, sample 10 of 64 gives (3000 +
    // 32) / 64 = 47.
    int X(unsigned I) const
    {
        return Plot.Left + static_cast<int>((I * static_cast<unsigned>(Plot.Right - Plot.Left) + N / 2) / N);
    }
    // Screen rows grow downwards, hence 255 - V: raw 255 lies on Plot.Top, raw 0 at or just above
    // Plot.Bottom.
    int Y(int V) const { return Plot.Top + ((255 - V) * (Plot.Bottom - Plot.Top) + 128) / 256; }
    void Across(TCanvas& Canvas, int Y) const
    {
        Canvas.MoveTo(Plot.Left, Y);
        Canvas.LineTo(Plot.Right, Y);
    }
};

} // namespace

TFrmRejestrTankowania::TFrmRejestrTankowania(TComponent* AOwner) : TForm(AOwner)
{
    SetName(QStringLiteral("FrmRejestrTankowania"));
    SetTag(35);
    SetCaption(QStringLiteral("Запись последней заправки"));
    Font()->SetName(QStringLiteral("Tahoma"));
    Font()->SetHeight(-11);
    resize(440, 300);
    FPaintBox = new TPaintBox(this);
    FPaintBox->SetName(QStringLiteral("PaintBox"));
    FPaintBox->SetParent(this);
    FPaintBox->SetAlign(alClient);
    FPaintBox->OnPaint = TNotifyEvent(this, &TFrmRejestrTankowania::PaintBoxPaint);
}

TFrmRejestrTankowania::~TFrmRejestrTankowania()
{
    if (FrmRejestrTankowania == this)
        FrmRejestrTankowania = nullptr;
}

void TFrmRejestrTankowania::SetSamples(const std::uint8_t* Data, unsigned Count)
{
    SampleCount = std::min(Count, MaxSamples);
    // Data must hold at least SampleCount bytes; older bytes past that stay in Samples but are not
    // drawn.
    std::copy_n(Data, SampleCount, Samples.begin());
    Invalidate();
}

void TFrmRejestrTankowania::Invalidate()
{
    FPaintBox->Invalidate();
}

void TFrmRejestrTankowania::PaintBoxPaint(TObject*)
{
    TCanvas& canvas = *FPaintBox->Canvas();
    // Paint measures its labels with the canvas font, so the window's font has to be in place
    // first.
    canvas.Font()->Assign(*Font());
    Paint(canvas, FPaintBox->ClientRect(), Screen().PixelsPerInch());
}

void TFrmRejestrTankowania::Paint(TCanvas& Canvas, const TRect& Client, int Dpi) const
{
    // Margins rounded to whole pixels: 30 and 5 at 96 dpi, 45 and 8 at 144.
    const int m = (30 * Dpi + 48) / 96, s = (5 * Dpi + 48) / 96;
    Canvas.Brush()->SetStyle(bsSolid);
    Canvas.Brush()->SetColor(clBtnFace);
    Canvas.FillRect(Client);
    TRect frame{ Client.Left + m, Client.Top + m, Client.Right - 2 * m, Client.Bottom - m };
    Canvas.Pen()->SetStyle(psSolid);
    Canvas.Pen()->SetColor(clBlack);
    Canvas.Brush()->SetColor(clWhite);
    Canvas.Rectangle(frame);
    ++frame.Left;
    ++frame.Top;
    --frame.Bottom;

    const unsigned n = std::min(SampleCount, MaxSamples);
    TScales scales{ frame, std::max(n, MinimumSpan) };
    const unsigned span = scales.N;
    // Grid step in tens of seconds: a span of 64 gives 10 s, 512 gives (29 / 10) * 10 + 10 = 30 s.
    // labelEvery then thins the labels, to every second line for 512.
    const unsigned step = ((span / 17 - 1) / 10) * 10 + 10;
    const unsigned labelEvery = (span - 1) / (17 * step) + 1;
    const int textHeight = Canvas.TextHeight(QStringLiteral("0"));
    const int labelTop = frame.Bottom + m / 3;

    Canvas.Pen()->SetColor(clSilver);
    Canvas.Pen()->SetStyle(psDot);
    Canvas.Brush()->SetStyle(bsClear);
    Canvas.Font()->SetColor(clBlack);
    Canvas.TextOut(frame.Right + s, labelTop, QStringLiteral("[min]"));
    const QString volts = QStringLiteral("[V]");
    Canvas.TextOut(frame.Left - s - Canvas.TextWidth(volts), frame.Top - textHeight - 1, volts);
    for (unsigned t = 0, tick = 0; t < span; t += step, ++tick) {
        const int x = scales.X(t);
        if (t != 0) {
            Canvas.MoveTo(x, frame.Top);
            Canvas.LineTo(x, frame.Bottom);
        }
        if (tick % labelEvery == 0) {
            const QString label = QString::asprintf("%u:%02u", t / 60, t % 60);
            Canvas.TextOut(x - Canvas.TextWidth(label) / 2, labelTop, label);
        }
    }

    // From here the voltage scale is a thirty-second shorter at both ends, which keeps extreme
    // readings off the border; the time lines above used the full frame.
    const int shrink = (scales.Plot.Bottom - scales.Plot.Top) / 32;
    scales.Plot.Top += shrink;
    scales.Plot.Bottom -= shrink;
    // 0.02 V a unit gives round(2.04) * 0.25, a line each 0.5 V up to 5.00, below the full scale
    // of 5.10 V.
    const double voltStep = std::fabs(std::round(VoltsPerUnit * 102)) * 0.25;
    const double fullScale = VoltsPerUnit * 255;
    const auto leftLabel = [&](double Volts, int Y) {
        const QString text = QString::asprintf("%4.2f", Volts);
        Canvas.TextOut(frame.Left - s - Canvas.TextWidth(text), Y - textHeight / 2, text);
    };
    int lastLabel = scales.Plot.Bottom;
    for (int i = 0; i * voltStep < fullScale; ++i) {
        const double u = i * voltStep;
        const int y = scales.Y(static_cast<int>(std::round(u / VoltsPerUnit)));
        scales.Across(Canvas, y);
        leftLabel(u, y);
        lastLabel = y;
    }
    scales.Across(Canvas, scales.Y(255));
    // 5.10 lies only five units above 5.00, so its label moves up to clear the one below.
    leftLabel(fullScale, std::min(lastLabel - textHeight, scales.Y(255)));

    Canvas.Pen()->SetStyle(psSolid);
    Canvas.Pen()->SetColor(clBlack);
    for (const std::uint8_t threshold : LevelThresholds) {
        const int y = scales.Y(threshold);
        scales.Across(Canvas, y);
        Canvas.TextOut(frame.Right + s, y - textHeight / 2, QString::asprintf("%4.2fV", threshold * VoltsPerUnit));
    }
    if (CurrentReading >= 0 && CurrentReading <= 255) {
        Canvas.Pen()->SetStyle(psDash);
        Canvas.Pen()->SetColor(ReadingColour);
        scales.Across(Canvas, scales.Y(CurrentReading));
    }
    // A line needs two points. Fewer than 64 samples fill only the left part of the plot.
    if (n > 1) {
        Canvas.Pen()->SetStyle(psSolid);
        Canvas.Pen()->SetColor(CurveColour);
        Canvas.MoveTo(scales.X(0), scales.Y(Samples[0]));
        for (unsigned i = 1; i < n; ++i)
            Canvas.LineTo(scales.X(i), scales.Y(Samples[i]));
    }
}
