/*
 * Draws the chart into a back buffer and copies it to the control, where the crosshair is added on
 * top so that it can move without a new chart. FChartStale says whether DrawChart is due, and
 * FCrosshairOnly lets Paint renew just the legend. When zoomed, MeasureColumns must run before the
 * channels, because DrawChannelColumns reads FColumnRanges. Channels and legend walk FChannels in
 * id order and step through the same bands, so a text stands at its trace's base.
 */
#include "controls/TScope.h"

#include "platform/rtl/Format.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/TCanvas.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr TColor CursorColor = 0x400040;

// Eight-state strip colours by StatusColorIndex, as red, green, blue.
constexpr TColor Rgb(int R, int G, int B)
{
    return static_cast<TColor>(R | (G << 8) | (B << 16));
}
constexpr TColor StatusColors[8]
    = { Rgb(242, 121, 0), clPurple, clFuchsia, clAqua, Rgb(242, 121, 0), clPurple, clFuchsia, Rgb(252, 209, 131) };

int StatusColorIndex(int Raw)
{
    // Bit 7 picks the upper half of the table and the two low bits the entry: 130 gives 4 + 2 = 6.
    // The masks keep the index within 0 to 7.
    return ((Raw >> 7) & 1) * 4 + (Raw & 3);
}

bool IsStrip(const wykres& Channel)
{
    // Strips take no band. This goes by Id, while the drawing of columns tells strips by
    // ValueType.
    return Channel.Id == -1 || Channel.Id == -2;
}

} // namespace

TScope::TBands TScope::Bands() const
{
    const int area = Height() - 82;
    const int traces = static_cast<int>(std::count_if(FChannels.begin(), FChannels.end(),
        [](const auto& entry) { return entry.second->Shown && !IsStrip(*entry.second); }));
    TBands bands;
    // At height 482 the area is 400: four traces in layout 1 get 100 pixels each, with the first
    // base at 140. Layout 2 gives each trace the whole area over one base at 440.
    bands.Height = (traces == 0 || FLayout == 2) ? area : area / traces;
    bands.FirstBase = FLayout == 2 ? Height() - 42 : bands.Height + 40;
    return bands;
}

int TScope::ChannelBase(const wykres& Channel, int Base) const
{
    if (FLayout != 0)
        return Base;
    // Layout 0 places a channel by its Level in percent: at height 482, level 25 gives 400 * 75 /
    // 100 + 40 = 340.
    return (Height() - 82) * (100 - Channel.Display.Level) / 100 + 40;
}

double TScope::TraceScale(const wykres& Channel, int BandHeight) const
{
    // Pixels for one raw unit; the floor of 1 keeps a very low control from turning traces upside
    // down.
    return Channel.Display.Gain * Channel.PixelScale * std::max(BandHeight, 1);
}

int TScope::RawToY(double Raw, int Base, double Scale) const
{
    // A value far off its band still gives a line the painter can draw.
    const double y = Base - std::trunc(Raw * Scale);
    // Clamped while still a double, since converting a value too large for an int is undefined. At
    // height 400 the limits are -802 and 1202.
    return static_cast<int>(std::clamp(y, -2.0 * Height() - 2, 3.0 * Height() + 2));
}

void TScope::Repaint()
{
    FChartStale = true;
    Invalidate();
}

void TScope::Paint()
{
    // std::exchange stands first so that the request is used up even when the chart is stale and
    // drawn in full.
    if (std::exchange(FCrosshairOnly, false) && !FChartStale && FBackBuffer.Canvas()->HandleAllocated())
        DrawLegend(FBackBuffer.Canvas());
    else
        DrawChart();
    Canvas()->Handle()->drawImage(0, 0, FBackBuffer.Picture());
    DrawCrosshair(Canvas());
}

void TScope::hideEvent(QHideEvent* Event)
{
    TCustomControl::hideEvent(Event);
    // A scope shown again draws its chart afresh anyway; hidden, it need
    // not hold a picture of its size.
    FBackBuffer.SetSize(0, 0);
    FChartStale = true;
}

void TScope::DrawChart()
{
    if (FBackBuffer.Width() != Width() || FBackBuffer.Height() != Height())
        FBackBuffer.SetSize(Width(), Height());
    TCanvas* canvas = FBackBuffer.Canvas();
    // Returning here leaves FChartStale set, so a later paint tries again.
    if (!canvas->HandleAllocated())
        return;
    FChartStale = false;
    canvas->Font()->Assign(*Font());
    canvas->Pen()->SetMode(pmCopy);
    DrawBackground(canvas);
    DrawGrid(canvas);
    // A strip of ValueType -2 narrows the clip to the plot, which lasts for the channels after it
    // and the spans. RestoreState lifts it before the parts outside the plot are drawn.
    const int saved = canvas->SaveState();
    const TBands bands = Bands();
    canvas->Brush()->SetColor(clWhite);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Font()->SetColor(clBlack);
    canvas->Font()->SetStyle({ fsBold });
    canvas->TextOut(10, Height() - 24, GridDivisionText());
    canvas->Font()->SetStyle({});
    if (FZoom > 1)
        MeasureColumns();
    int base = bands.FirstBase;
    for (const auto& [id, channel] : FChannels) {
        if (!channel->Shown)
            continue;
        DrawChannel(canvas, *channel, ChannelBase(*channel, base), TraceScale(*channel, bands.Height));
        if (FLayout == 1 && !IsStrip(*channel))
            base += bands.Height;
    }
    DrawTimeSpans(canvas);
    canvas->RestoreState(saved);
    DrawLegend(canvas);
    DrawTimeCursors(canvas);
    DrawScrollBar(canvas);
    DrawFrame(canvas);
}

void TScope::DrawBackground(TCanvas* Canvas)
{
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetColor(clWhite);
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Brush()->SetColor(clWhite);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Rectangle(0, 0, Width(), Height());
}

void TScope::DrawGrid(TCanvas* Canvas)
{
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetStyle(psDash);
    Canvas->Pen()->SetColor(clSilver);
    // Counted from the right edge: at width 640 the lines stand at 499, 449 and so on down to 49.
    for (int x = Width() - 141; x >= 10; x -= 50) {
        Canvas->MoveTo(x, Height() - 38);
        Canvas->LineTo(x, 41);
    }
}

void TScope::DrawStripColumn(TCanvas* Canvas, const wykres& Channel, double Raw, int X, TStripRun& Run)
{
    const TColor colour = Channel.ValueType == -3 ? (Raw != 0 ? 0x0000FF : 0xC0DCC0)
                                                  : StatusColors[StatusColorIndex(static_cast<int>(Raw))];
    // The run so far is drawn in its old colour first. For a change at x 21, the line ends at 20
    // and the next run goes on from there.
    if (colour != Run.Color)
        EndStripRun(Canvas, Channel, Run);
    Run.Color = colour;
    Run.EndX = X;
}

void TScope::EndStripRun(TCanvas* Canvas, const wykres& Channel, TStripRun& Run)
{
    if (Run.EndX < 0)
        return;
    Canvas->Pen()->SetColor(Run.Color);
    Canvas->LineTo(Run.EndX, Channel.ValueType == -3 ? 27 : 42);
    Run.EndX = -1;
}

// Records the ring wrote over since the view froze are not drawn: the trace
// and the strips break there instead of showing values no longer held.
void TScope::DrawChannelColumns(TCanvas* Canvas, const wykres& Channel, int Base, double Scale, int From)
{
    const bool strip = Channel.ValueType == -3 || Channel.ValueType == -2;
    const int stripY = Channel.ValueType == -3 ? 27 : 42;
    const int first = FirstColumn();
    const TScopeReading read = Reading(Channel);
    const int ranges = FColumnRanges.IndexOf(&Channel);
    // A trace goes to the canvas as one line through its points for each
    // part without a break, from where the channel put the pen.
    FTrace.clear();
    // The pen stands at the value of this record; were it not held, the point would come from the
    // 0 that GetRawValue returns.
    if (!strip && Held((From + first) * FZoom))
        FTrace.push_back(Canvas->PenPos());
    // Draws what has gathered, then moves the pen so that a strip resumes at the break and not
    // before it.
    const auto breakAt = [&](int X, int Y, TStripRun& Run) {
        EndStripRun(Canvas, Channel, Run);
        Canvas->Polyline(FTrace.data(), static_cast<int>(FTrace.size()));
        FTrace.clear();
        Canvas->MoveTo(X, Y);
    };
    TStripRun run;
    for (int i = From; i <= PlotWidth(); ++i) {
        const int column = first + i;
        if (FZoom == 1) {
            // A trace already has its first record from the pen, so it reads one ahead: with first
            // at 100, record 100 lies at x 11 and i = 0 adds record 101 at x 12.
            const std::uint8_t* record = FStore.Record(strip ? column : column + 1);
            if (!record)
                breakAt(i + 12, strip ? stripY : 0, run);
            else if (strip)
                DrawStripColumn(Canvas, Channel, read(record), i + 12, run);
            else
                FTrace.push_back({ i + 12, RawToY(read(record), Base, Scale) });
            continue;
        }
        // A column of several records becomes an upright line from its lowest to its highest
        // value, so short peaks stay visible. A strip takes the highest, so one positive record
        // among zeros colours the column.
        int low = 0, high = 0;
        if (!FColumnRanges.Range(ranges, column, low, high))
            breakAt(i + 12, stripY, run);
        else if (strip)
            DrawStripColumn(Canvas, Channel, high, i + 12, run);
        else {
            FTrace.push_back({ i + 11, RawToY(low, Base, Scale) });
            FTrace.push_back({ i + 11, RawToY(high, Base, Scale) });
        }
    }
    EndStripRun(Canvas, Channel, run);
    Canvas->Polyline(FTrace.data(), static_cast<int>(FTrace.size()));
}

TScopeReading TScope::Reading(const wykres& Channel) const
{
    // The addend's two bytes must fit: in a record of 20 bytes, offset 18 passes and 19 does not,
    // and then the target is read alone. The 64-bit sum cannot overflow.
    const bool summed = FSumChannels && FSumAddend && &Channel == FSumTarget && Channel.ValueType == 0
        && FSumAddend->Offset >= 0 && std::int64_t{ FSumAddend->Offset } + 2 <= std::int64_t{ FStore.RecordSize() };
    return { Channel.Offset, Channel.ValueType, summed ? FSumAddend->Offset : -1 };
}

void TScope::MeasureColumns()
{
    std::vector<TScopeColumnRanges::TChannel> channels;
    for (const auto& [id, channel] : FChannels)
        if (channel->Shown && HasValue(channel.get()))
            channels.push_back({ channel.get(), Reading(*channel) });
    const int first = FirstColumn();
    // The same columns DrawChannelColumns will walk, without those before record 0.
    FColumnRanges.Measure(FStore, channels, std::max(first, 0), first + PlotWidth(), FZoom, FEndIndex);
}

void TScope::DrawChannel(TCanvas* Canvas, const wykres& Channel, int Base, double Scale)
{
    if (!HasValue(&Channel))
        return;
    const int width = PlotWidth();
    const int first = FirstColumn();
    // A view that begins before record 0 leaves columns empty: first at -30 starts the drawing at
    // x 41.
    const int i0 = std::max(0, -first);
    if (Channel.ValueType == -3) {
        Canvas->Pen()->SetWidth(4);
        Canvas->MoveTo(i0 + 11, 27);
    } else if (Channel.ValueType == -2) {
        Canvas->IntersectClipRect(PlotRect());
        Canvas->Pen()->SetWidth(3);
        Canvas->MoveTo(i0 + 11, 42);
    } else {
        Canvas->Pen()->SetWidth(1);
        Canvas->Pen()->SetColor(Channel.Display.Color);
        // A channel without a factor has no zero to show.
        if (FZeroLine && Channel.Factor != 0) {
            const int y0 = RawToY(ValueToRaw(&Channel, 0), Base, Scale);
            Canvas->Pen()->SetStyle(psDot);
            Canvas->MoveTo(11, y0);
            Canvas->LineTo(width + 11, y0);
        }
        Canvas->MoveTo(i0 + 11, RawToY(GetRawValue(&Channel, (i0 + first) * FZoom), Base, Scale));
    }
    Canvas->Pen()->SetStyle(psSolid);
    DrawChannelColumns(Canvas, Channel, Base, Scale, i0);
}

QString TScope::LegendText(const wykres& Channel) const
{
    const double v = RawToValue(&Channel, GetRawValue(&Channel, FPosition));
    // A record not held reads as 0, so it is told apart here and shown as a dash, as is a value of
    // -100 or less of ValueType -1.
    const bool none = !HasValue(&Channel) || !Held(FPosition) || (Channel.ValueType == -1 && v <= -100);
    return none ? Format(QStringLiteral("%s = -"), { Channel.Name })
                : Format(QStringLiteral("%s = %s"), { Channel.Name, SysUtils::FormatFloat(Channel.Format, v) });
}

void TScope::DrawLegend(TCanvas* Canvas)
{
    const int w = Width(), h = Height();
    Canvas->Pen()->SetMode(pmCopy);
    Canvas->Pen()->SetStyle(psClear);
    Canvas->Brush()->SetColor(clWhite);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Font()->SetStyle({});
    Canvas->Font()->SetColor(clBlack);
    // Paint also calls this on a finished picture, so the old texts are wiped first. The wipe
    // starts right of the frame, which therefore survives.
    Canvas->Rectangle(w - 138, 0, w, h);
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->TextOut(w - 135, h - 24, RecordingTimeText(std::max(FPosition, 0) * double(FPeriod) / 1000));
    const TBands bands = Bands();
    int base = bands.FirstBase;
    for (const auto& [id, channel] : FChannels) {
        if (!channel->Shown || id == -2)
            continue;
        if (id == -1) {
            if (OnStatusText && Held(FPosition)) {
                const int r = static_cast<int>(GetRawValue(channel.get(), FPosition));
                QString text;
                Canvas->Font()->SetColor(channel->Display.Color);
                OnStatusText(this, r & 3, r >> 7, text);
                Canvas->TextOut(w - 135, 32, text);
            }
            continue;
        }
        const int at = ChannelBase(*channel, base);
        // In layout 2 the traces share one base, where the texts would lie on each other.
        if (FLayout != 2) {
            Canvas->Font()->SetColor(channel->Display.Color);
            Canvas->TextOut(w - 135, at - 8, LegendText(*channel));
        }
        if (FLayout == 1)
            base += bands.Height;
    }
}

void TScope::DrawTimeCursors(TCanvas* Canvas)
{
    if (!FBrowsing || FCursorFlags == 0)
        return;
    const double t1 = FCursor1 * double(FPeriod) / 1000, t2 = FCursor2 * double(FPeriod) / 1000;
    Canvas->Brush()->SetColor(clWhite);
    Canvas->Font()->SetColor(CursorColor);
    Canvas->Pen()->SetColor(CursorColor);
    Canvas->Pen()->SetWidth(1);
    QString text1, text2;
    if (FCursorFlags & 1) {
        Canvas->Pen()->SetStyle(psDot);
        DrawRecordLine(Canvas, FCursor1);
        text1 = Format(QStringLiteral("%s1 = %s"), { FCursorName, TimeText(t1) });
    }
    if (FCursorFlags & 2) {
        Canvas->Pen()->SetStyle(psDashDot);
        DrawRecordLine(Canvas, FCursor2);
        text2 = Format(QStringLiteral("%s2 = %s"), { FCursorName, TimeText(t2) });
    }
    Canvas->Pen()->SetStyle(psSolid);
    // With a single cursor the other text is empty. The difference is negative when the second
    // cursor lies before the first.
    const QString text = FCursorFlags == 3 ? Format(QStringLiteral("%s        %s        %s2-%s1 = %s"),
                             { text1, text2, FCursorName, FCursorName, TimeText(t2 - t1) })
                                           : text1 + text2;
    Canvas->TextOut(130, Height() - 28, text);
}

void TScope::DrawRecordLine(TCanvas* Canvas, int Record)
{
    const int x = RecordToX(Record);
    DrawClippedLine(Canvas, x, Height() - 41, x, 41);
}

void TScope::DrawClippedLine(TCanvas* Canvas, int X1, int Y1, int X2, int Y2)
{
    const TRect plot = PlotRect();
    const auto inside
        = [&plot](int x, int y) { return x >= plot.Left && x <= plot.Right && y >= plot.Top && y <= plot.Bottom; };
    // A line is dropped whole when either end lies outside; nothing is shortened.
    if (!inside(X1, Y1) || !inside(X2, Y2))
        return;
    // LineTo leaves out its last pixel, so a line drawn upwards or to the left is moved by one to
    // cover the same pixels as its opposite: 359 up to 41 covers 358 to 41.
    const int dx = X2 < X1 ? 1 : 0, dy = Y2 < Y1 ? 1 : 0;
    Canvas->MoveTo(X1 - dx, Y1 - dy);
    Canvas->LineTo(X2 - dx, Y2 - dy);
}

void TScope::DrawTimeSpans(TCanvas* Canvas)
{
    if (!SpansActive())
        return;
    for (const TTimeCursorRec& span : FSpans)
        DrawTimeSpan(Canvas, span);
    DrawTimeSpan(Canvas, FPendingSpan);
}

void TScope::DrawTimeSpan(TCanvas* Canvas, const TTimeCursorRec& Span)
{
    if (Span.Level < 0)
        return;
    // A span may be dragged leftwards, so its ends are sorted: 300 and 100 at period 10 give 200 *
    // 10 / 1000 = 2 seconds.
    const int a = std::min(Span.Start, Span.End), e = std::max(Span.Start, Span.End);
    const int left = 11, right = Width() - 141;
    int x1 = RecordToX(a), x2 = RecordToX(e);
    const int y = LevelToY(Span.Level);
    // A span is drawn while any part of it lies in the view, also one
    // whose ends lie on both sides of it.
    if (y < 41 || y > Height() - 41 || x2 < left || x1 > right)
        return;
    Canvas->Pen()->SetMode(pmXor);
    Canvas->Pen()->SetColor(clWhite);
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Font()->SetColor(clBlack);
    Canvas->Brush()->SetStyle(bsClear);
    const auto tick = [=](int x) {
        if (x < left || x > right)
            return;
        Canvas->MoveTo(x, y - 1);
        Canvas->LineTo(x, y + 2);
    };
    tick(x1);
    // Drawing in pmXor twice restores the pixels, so ends in one column get a single tick, and the
    // line starts one pixel after the first.
    if (x2 != x1) {
        tick(x2);
        Canvas->MoveTo(std::max(x1 + 1, left), y);
        Canvas->LineTo(std::min(x2, right), y);
    }
    Canvas->TextOut(std::max(x1, left) + 3, y + 3, TimeText((e - a) * double(FPeriod) / 1000));
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Pen()->SetMode(pmCopy);
}

void TScope::DrawCrosshair(TCanvas* Canvas)
{
    // Skips the starting value of -1, before the pointer has placed the crosshair.
    if (FCrosshairX <= 0 || FCrosshairY <= 0)
        return;
    Canvas->Pen()->SetColor(clSilver);
    Canvas->Pen()->SetMode(pmXor);
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Pen()->SetWidth(1);
    DrawClippedLine(Canvas, FCrosshairX, 41, FCrosshairX, Height() - 41);
    DrawClippedLine(Canvas, 11, FCrosshairY, Width() - 141, FCrosshairY);
    Canvas->Pen()->SetMode(pmCopy);
}

void TScope::DrawScrollBar(TCanvas* Canvas)
{
    if (!FBrowsing)
        return;
    const int w = Width();
    Canvas->Brush()->SetColor(clGray);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Pen()->SetColor(clSilver);
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Pen()->SetWidth(1);
    Canvas->Rectangle(10, 10, w - 140, 15);
    const std::int64_t p = std::max(PlotWidth(), 0), n = FEndIndex;
    std::int64_t o = 0, s = 0;
    if (n > 1 && p > 0) {
        // For 1001 records, 400 pixels, zoom 1 and offset 250, o is 100 and s is 240, so at width
        // 552 the thumb runs from 152 to 310.
        o = FScrollOffset * p / (n - 1);
        s = std::max<std::int64_t>(0, p - FZoom * p * p / (n - 1));
    }
    Canvas->Rectangle(static_cast<int>(12 + s - o), 5, static_cast<int>(w - 142 - o), 20);
}

void TScope::DrawFrame(TCanvas* Canvas)
{
    // A filled rectangle would cover the plot drawn before.
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Pen()->SetColor(clGray);
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Pen()->SetWidth(1);
    Canvas->Rectangle(10, 40, Width() - 140, Height() - 40);
    Canvas->Brush()->SetStyle(bsSolid);
}
