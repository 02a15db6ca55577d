/*
 * Keeps the chart's view over the record store and converts between records, values, times and
 * pixels. Records enter through LoadRecords or, after StartLive, through AddRecord; FEndIndex is
 * the end of the viewed records, and FScrollOffset counts back from it in records, FZoom of them
 * to a column. Browsing freezes the store's view, so new records are stored without moving the
 * chart. Position changes go through SetPosition, which raises OnPosition, and changes of the view
 * end in Repaint.
 */
#include "controls/TScope.h"

#include "controller/TSterownik.h"
#include "foundation/MyMath.h"
#include "platform/rtl/Format.h"

#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace {

constexpr int FahrenheitUnit = 26;
constexpr int PsiUnit = 27;

// Bytes a channel reads at its offset.
int ValueWidth(const wykres& Channel)
{
    return Channel.ValueType == 0 ? 2 : 1;
}

} // namespace

TScope::TScope(TComponent* AOwner) : TCustomControl(AOwner)
{
    setFocusPolicy(Qt::StrongFocus);
    SetAlign(alClient);
    // Without tracking, Qt sends mouse moves only while a button is held.
    setMouseTracking(true);
    SetParentFont(false);
    // Every paint covers the whole control with the kept chart, so the
    // background Qt would fill first is never seen: a crosshair move would
    // pay for it more than for the crosshair.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TScope::~TScope()
{
    // Nothing may reach the owner while the control goes.
    OnPosition = nullptr;
    OnStatusText = nullptr;
}

// --- store -----------------------------------------------------------------

void TScope::LoadRecords(const std::uint8_t* Data, std::uint32_t Length, std::uint32_t Period, std::uint32_t RecordSize)
{
    // A refused recording leaves everything as it was, a frozen view too.
    if (!FStore.Load(Data, Length, RecordSize))
        return;
    // Ends a freeze of the earlier view; SetBrowseMode(true) below freezes the loaded recording
    // instead.
    FStore.Release();
    FPeriod = Period;
    FEndIndex = static_cast<int>(FStore.RecordCount());
    FZoom = 2;
    FScrollOffset = 0;
    FLive = false;
    ResetMarks();
    SetBrowseMode(true);
    SetPosition(static_cast<int>(FStore.RecordCount()) - 1);
    Repaint();
}

void TScope::StartLive(std::uint32_t RecordSize, std::uint32_t Period)
{
    if (!FStore.Start(RecordSize))
        return;
    // Browsing goes on across the restart, so the view is frozen anew on the restarted store.
    if (FBrowsing)
        FStore.Freeze();
    FPeriod = Period;
    FEndIndex = 0;
    FLive = true;
    FScrollOffset = 0;
    FZoom = 1;
    ResetMarks();
    SetPosition(-1);
    Repaint();
}

void TScope::AddRecord(const std::uint8_t* Record)
{
    // Add comes first in the test, so a record is stored while browsing too; only the view stays
    // put.
    if (!FStore.Add(Record) || FBrowsing)
        return;
    FEndIndex = static_cast<int>(FStore.RecordCount());
    SetPosition(FEndIndex - 1);
    // Needed even when the position is unchanged: with a full ring the count stays the same while
    // the records move on.
    Repaint();
}

void TScope::ClearRecords()
{
    FStore.Clear();
    if (FBrowsing)
        FStore.Freeze();
    FEndIndex = 0;
    FScrollOffset = 0;
    ResetMarks();
    SetPosition(-1);
    Repaint();
}

int TScope::GetDuration() const
{
    // Measured from the oldest record held: once the ring is full the
    // duration stays at the ring's length.
    if (FStore.RecordCount() == 0 || FPeriod == 0)
        return 0;
    // 100 records with a period of 20 ms give 1999. The product is formed in 64 bits.
    return static_cast<int>(std::int64_t{ FStore.RecordCount() } * FPeriod - 1);
}

void TScope::ResetMarks()
{
    FCursorFlags = 0;
    FSpans.clear();
    FPendingSpan = {};
    FCrosshairX = FCrosshairY = -1;
    FDragging = false;
}

// --- channels --------------------------------------------------------------

wykres* TScope::AddChannel(int Id)
{
    // An id already present gives back its channel unchanged. The map holds pointers, so an
    // address handed out stays valid as channels are added.
    auto& channel = FChannels[Id];
    if (!channel) {
        channel = std::make_unique<wykres>();
        channel->Id = Id;
    }
    return channel.get();
}

wykres* TScope::FindChannel(int Id)
{
    const auto found = FChannels.find(Id);
    return found == FChannels.end() ? nullptr : found->second.get();
}

std::vector<int> TScope::ChannelIds() const
{
    std::vector<int> ids;
    for (const auto& [id, channel] : FChannels)
        ids.push_back(id);
    return ids;
}

bool TScope::GetChannelDisplay(TScopeChannelDisplay& Display, int Id) const
{
    const auto found = FChannels.find(Id);
    if (found == FChannels.end()) {
        Display = { 1.0, 0, 0xFFFFFF, false };
        return false;
    }
    Display = found->second->Display;
    // False means either an unknown id, with the defaults filled in, or a hidden channel.
    return Display.Visible;
}

TScopeChannelDisplay TScope::ChannelDisplay(int Id) const
{
    TScopeChannelDisplay display;
    GetChannelDisplay(display, Id);
    return display;
}

void TScope::SetSumChannels(bool Value)
{
    FSumChannels = Value;
    // The two channels are looked up at this call, so they have to be added before it.
    FSumTarget = FindChannel(4);
    FSumAddend = FindChannel(3);
    Repaint();
}

bool TScope::HasValue(const wykres* Channel) const
{
    // In a record of 10 bytes a two-byte value fits at offset 8 but not at 9.
    return Channel && Channel->Offset >= 0
        && std::int64_t{ Channel->Offset } + ValueWidth(*Channel) <= std::int64_t{ FStore.RecordSize() };
}

double TScope::GetRawValue(const wykres* Channel, int Record) const
{
    const std::uint8_t* record = FStore.Record(Record);
    if (!record || !HasValue(Channel))
        return 0;
    return Reading(*Channel)(record);
}

double TScope::RawToValue(const wykres* Channel, double Raw)
{
    // Offset, then factor, then unit; ValueToRaw undoes them in reverse. With offset -50 and
    // factor 0.5, raw 250 becomes 100, and 100 / 0.5 + 50 is 250 again.
    double value = (Raw + Channel->ValueOffset) * Channel->Factor;
    if (Channel->UnitId == FahrenheitUnit)
        value = TSterownik::CelsiusToFahrenheit(value);
    else if (Channel->UnitId == PsiUnit)
        value = TSterownik::BarToPsi(value);
    return value;
}

double TScope::ValueToRaw(const wykres* Channel, double Value)
{
    if (Channel->UnitId == FahrenheitUnit)
        Value = TSterownik::FahrenheitToCelsius(Value);
    else if (Channel->UnitId == PsiUnit)
        Value = TSterownik::PsiToBar(Value);
    // No raw value can be derived from a zero factor, and the division below needs this guard.
    if (Channel->Factor == 0)
        return 0;
    return Value / Channel->Factor - Channel->ValueOffset;
}

// --- record items ----------------------------------------------------------

const std::uint8_t* TScope::FindRecordItem(int Record, int N, int Offset, int Size) const
{
    const std::uint8_t* record = FStore.Record(Record);
    if (!record || N < 0 || Offset < 0 || Size < 0)
        return nullptr;
    const int end = static_cast<int>(FStore.RecordSize());
    // Items start at byte 7, each a length byte followed by its data. A length of 3 there puts the
    // data at 8 to 10 and the next length byte at 11.
    for (int at = 7, item = 0; at < end; ++item) {
        const int length = record[at];
        // A length that runs past the record is cut to the bytes left, so the pointer returned
        // covers Size bytes inside the record.
        const int usable = std::min(length, end - at - 1);
        if (item == N)
            return Offset + Size <= usable ? record + at + 1 + Offset : nullptr;
        at += 1 + length;
    }
    return nullptr;
}

std::uint8_t TScope::GetRecordTag(int Record, int Delta) const
{
    const std::uint8_t* record = FStore.Record(std::int64_t{ Record } + Delta);
    // The sum is formed in 64 bits, so it cannot overflow. A record not held reads as tag 0.
    return record ? record[0] : 0;
}

std::uint8_t TScope::GetRecordByte(int Record, int Offset) const
{
    const std::uint8_t* record = FStore.Record(Record);
    return record && Offset >= 0 && Offset < static_cast<int>(FStore.RecordSize()) ? record[Offset] : 0;
}

std::uint16_t TScope::GetFirstItemWord(int Record) const
{
    const std::uint8_t* item = FindRecordItem(Record, 0, 0, 2);
    return item ? Word(item) : 0;
}

// --- time texts ------------------------------------------------------------

QString TScope::FormatTime(unsigned Precision, double Seconds, double Reference) const
{
    // The larger of the two times decides which parts appear, so texts sharing a long reference
    // line up. At precision 1, 75.5 s reads 1:15.5 alone and 0:01:15.5 with a reference of 4000,
    // each followed by the unit.
    const double most = std::max(std::fabs(Seconds), std::fabs(Reference));
    const double a = std::fabs(Seconds);
    const double hours = std::floor(a / 3600);
    const double rest = a - 3600 * hours;
    const double minutes = std::floor(rest / 60);
    const double seconds = rest - 60 * minutes;
    // Two digits before the point, the decimals, and the point itself if there are decimals.
    const unsigned width = Precision + 2 + (Precision > 0 ? 1 : 0);
    const QString secondsFormat = Format(QStringLiteral("%%%s%u.%uf %%s"),
        { most >= 60 ? QStringLiteral("0") : QString(), std::uint64_t{ width }, std::uint64_t{ Precision } });
    QString text = Format(secondsFormat, { seconds, FTimeUnit });
    if (most >= 60) {
        const QString minutesFormat
            = Format(QStringLiteral("%%%s2.0f:"), { most >= 3600 ? QStringLiteral("0") : QString() });
        text = Format(minutesFormat, { minutes }) + text;
    }
    if (most >= 3600)
        text = Format(QStringLiteral("%1.0f:"), { hours }) + text;
    return Format(QStringLiteral("%c"), { QChar(Seconds < 0 ? '-' : ' ') }) + text;
}

QString TScope::RecordingTimeText(double Seconds) const
{
    // The reference is the time of the last record in seconds, so times within one recording show
    // the same parts.
    return FormatTime(1, Seconds, (FEndIndex - 1.0) * FPeriod / 1000);
}

QString TScope::GridDivisionText() const
{
    // Zoom 2 and a period of 20 ms give 2 s, the time that 50 columns cover.
    return FormatTime(0, FZoom * double(FPeriod) * 0.05, 0);
}

// --- view state --------------------------------------------------------------

void TScope::SetPosition(int Value)
{
    if (Value == FPosition)
        return;
    FPosition = Value;
    if (OnPosition)
        OnPosition(this, Value);
}

void TScope::ZoomIn()
{
    const int old = FZoom;
    if (FZoom > 1)
        FZoom /= 2;
    const int d = FEndIndex - FPosition;
    // Keeps the position at its place on screen. With d 400, offset 100 and zoom 4 going to 2, the
    // offset becomes 400 - 300 * 2 / 4 = 250, and the position stays 75 columns from the right.
    SetScrollOffset(static_cast<int>(d - std::int64_t{ d - FScrollOffset } * FZoom / old));
}

void TScope::ZoomOut()
{
    const int old = FZoom;
    // Doubling from 1 or 2 ends at 256, since 128 still passes.
    if (FZoom < 200)
        FZoom *= 2;
    const int d = FEndIndex - FPosition;
    SetScrollOffset(static_cast<int>(d - std::int64_t{ d - FScrollOffset } * FZoom / old));
}

int TScope::MaxScrollOffset() const
{
    // 1000 records at zoom 2 in 400 columns give 199, which makes FirstColumn 0. The result is
    // negative when the recording fits the plot.
    return static_cast<int>(std::int64_t{ FEndIndex } - std::int64_t{ std::max(PlotWidth(), 0) } * FZoom - 1);
}

void TScope::SetScrollOffset(int Value)
{
    // The outer max has to come last: it turns a negative limit into 0.
    FScrollOffset = std::max(0, std::min(Value, MaxScrollOffset()));
    // The crosshair keeps its pixel while the records move under it, so the position is read
    // again.
    UpdatePositionFromCrosshair();
    Repaint();
}

void TScope::ScrollToX(int X)
{
    const std::int64_t m = MaxScrollOffset();
    const int width = PlotWidth();
    if (width <= 0) {
        SetScrollOffset(FScrollOffset);
        return;
    }
    // The left edge of the plot gives the largest offset, the oldest records, and the right edge
    // gives 0.
    SetScrollOffset(static_cast<int>(m - m * (X - 11) / width));
}

void TScope::SetBrowseMode(bool On)
{
    FCrosshairX = FCrosshairY = -1;
    FCursorFlags = 0;
    FBrowsing = On;
    int position = FPosition;
    if (On) {
        FStore.Freeze();
    } else {
        FStore.Release();
        // Takes in the records stored during the freeze and jumps to the newest; entering browse
        // mode keeps the position.
        FEndIndex = static_cast<int>(FStore.RecordCount());
        FScrollOffset = 0;
        position = FEndIndex - 1;
    }
    SetPosition(position);
    ClearTimeSpans();
}

void TScope::UpdatePositionFromCrosshair()
{
    if (FCrosshairX == -1)
        return;
    SetPosition(XToRecord(FCrosshairX));
}

void TScope::SetLayout(int Value)
{
    FLayout = Value;
    Repaint();
}

void TScope::SetZeroLine(bool Value)
{
    FZeroLine = Value;
    Repaint();
}

void TScope::ClearTimeSpans()
{
    FSpans.clear();
    Repaint();
}

void TScope::AddTimeSpan(int Start, int End, double Level)
{
    // A span without length is dropped, as is a negative level, which YToLevel gives for a point
    // above the plot.
    if (Start != End && Level >= 0)
        FSpans.push_back({ Start, End, Level });
    Repaint();
}

// --- geometry ----------------------------------------------------------------

TRect TScope::PlotRect() const
{
    return { 11, 41, Width() - 141, Height() - 41 };
}

int TScope::FirstColumn() const
{
    // The column at the plot's left edge, counted from record 0. With 1000 records, offset 0, zoom
    // 2 and 400 columns it is 499 - 400 = 99; a short recording makes it negative.
    return (FEndIndex - FScrollOffset - 1) / FZoom - PlotWidth();
}

int TScope::XToRecord(int X) const
{
    const std::int64_t record = std::int64_t{ X - 11 + FirstColumn() } * FZoom;
    // Left of a short recording lies its first record, not one before it.
    return static_cast<int>(std::clamp<std::int64_t>(record, 0, std::max(FEndIndex - 1, 0)));
}

int TScope::RecordToX(int Record) const
{
    // Rounds to the nearest column: at zoom 4 with first column 0, record 401 lands on X 111 and
    // record 402 on 112.
    return MyMath::divfloor(Record + FZoom / 2, FZoom).Quotient - FirstColumn() + 11;
}

double TScope::YToLevel(int Y) const
{
    const int height = Height() - 82;
    // Level 0 is the plot's top and 1 its bottom: with a height of 282, Y 91 is 50 / 200 = 0.25,
    // and LevelToY leads back to 91. A control too low for a plot gives 0.
    return height > 0 ? double(Y - 41) / height : 0;
}

int TScope::LevelToY(double Level) const
{
    return static_cast<int>((Height() - 82) * Level + 0.5) + 41;
}

int TScope::HitTest(int X, int Y) const
{
    if (!FBrowsing)
        return 0;
    // The top 25 rows count at any X; the plot area reaches two pixels past PlotRect's right edge.
    if (Y < 25)
        return 1;
    if (X >= 11 && X <= Width() - 139 && Y >= 41 && Y <= Height() - 41)
        return 2;
    return 0;
}
