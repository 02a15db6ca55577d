#pragma once
#include "controls/TScopeColumnRanges.h"
#include "controls/TScopeReading.h"
#include "controls/TScopeStore.h"
#include "controls/TScopeTimeCursorRec.h"
#include "controls/wykres.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TClosure.h"
#include "platform/vcl/TCustomControl.h"
#include "platform/vcl/TMouseButton.h"
#include "platform/vcl/TPoint.h"
#include "platform/vcl/TShiftState.h"

#include <QByteArray>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class TCanvas;

// The oscilloscope chart: keeps live or loaded records, draws every shown
// channel in its band with the two status strips, a legend of the current
// record, time cursors, marked spans and a crosshair, zooms, scrolls and
// freezes for browsing, and saves its picture.
class TScope : public TCustomControl {
    Q_OBJECT
public:
    using TTimeCursorRec = TScopeTimeCursorRec;
    using TPositionEvent = TClosure<void(TObject* Sender, int Position)>;
    using TStatusTextEvent = TClosure<void(TObject* Sender, int State, int Flag, QString& Text)>;

    explicit TScope(TComponent* AOwner);
    ~TScope() override;

    TPositionEvent OnPosition;
    TStatusTextEvent OnStatusText;

    // Store.
    void LoadRecords(const std::uint8_t* Data, std::uint32_t Length, std::uint32_t Period, std::uint32_t RecordSize);
    void StartLive(std::uint32_t RecordSize, std::uint32_t Period);
    void AddRecord(const std::uint8_t* Record);
    void ClearRecords();
    int GetDuration() const;
    // The held records oldest first, for saving a recording.
    QByteArray RecordedBytes() const { return FStore.OrderedBytes(); }
    std::uint32_t RecordCount() const { return FStore.RecordCount(); }
    std::uint32_t WriteIndex() const { return FStore.WriteIndex(); }
    std::uint32_t DataSize() const { return FStore.DataSize(); }
    std::uint32_t RecordSize() const { return FStore.RecordSize(); }
    // Record Index of the view, oldest first; null when it is not held.
    const std::uint8_t* HeldRecord(int Index) const { return FStore.Record(Index); }
    std::uint32_t Period() const { return FPeriod; }
    int EndIndex() const { return FEndIndex; }
    bool Live() const { return FLive; }

    // Channels.
    wykres* AddChannel(int Id);
    wykres* FindChannel(int Id);
    // The ids of the channels, ascending.
    std::vector<int> ChannelIds() const;
    bool GetChannelDisplay(TScopeChannelDisplay& Display, int Id) const;
    TScopeChannelDisplay ChannelDisplay(int Id) const;
    void SetSumChannels(bool Value);
    // 0 for a record not held and for a channel that reaches outside the
    // record (HasValue tells the two apart).
    double GetRawValue(const wykres* Channel, int Record) const;
    bool HasValue(const wykres* Channel) const;
    static double RawToValue(const wykres* Channel, double Raw);
    static double ValueToRaw(const wykres* Channel, double Value);
    // The legend's line of a channel: its name and its value in the record
    // at the position.
    QString LegendText(const wykres& Channel) const;

    // Record items.
    const std::uint8_t* FindRecordItem(int Record, int N, int Offset, int Size) const;
    std::uint8_t GetRecordTag(int Record, int Delta) const;
    std::uint16_t GetFirstItemWord(int Record) const;
    // A byte of a held record; 0 for a record not held or past its end.
    std::uint8_t GetRecordByte(int Record, int Offset) const;

    // Time texts.
    QString FormatTime(unsigned Precision, double Seconds, double Reference) const;
    QString TimeText(double Seconds) const { return FormatTime(1, Seconds, 0); }
    QString RecordingTimeText(double Seconds) const;
    QString GridDivisionText() const;
    QString CursorName() const { return FCursorName; }
    void SetCursorName(const QString& Value) { FCursorName = Value; }
    QString TimeUnit() const { return FTimeUnit; }
    void SetTimeUnit(const QString& Value) { FTimeUnit = Value; }

    // View.
    int Position() const { return FPosition; }
    void SetPosition(int Value);
    int Zoom() const { return FZoom; }
    void ZoomIn();
    void ZoomOut();
    int ScrollOffset() const { return FScrollOffset; }
    void SetScrollOffset(int Value);
    void ScrollToX(int X);
    bool Browsing() const { return FBrowsing; }
    void SetBrowseMode(bool On);
    int Layout() const { return FLayout; }
    void SetLayout(int Value);
    bool ZeroLine() const { return FZeroLine; }
    void SetZeroLine(bool Value);
    void ClearTimeSpans();
    void AddTimeSpan(int Start, int End, double Level);
    const std::list<TTimeCursorRec>& Spans() const { return FSpans; }
    const TTimeCursorRec& PendingSpan() const { return FPendingSpan; }
    int Cursor1() const { return FCursor1; }
    int Cursor2() const { return FCursor2; }
    unsigned CursorFlags() const { return FCursorFlags; }
    QPoint Crosshair() const { return { FCrosshairX, FCrosshairY }; }
    // Writes the chart as last drawn, without the crosshair: PNG or JPEG by
    // the extension (any case), a Windows bitmap otherwise. Raises
    // EFCreateError when the file cannot be written.
    void SavePicture(const QString& FileName);
    // Asks for the whole chart to be drawn again.
    void Repaint();

    // Geometry.
    TRect PlotRect() const;
    int PlotWidth() const { return Width() - 152; }
    int FirstColumn() const;
    int XToRecord(int X) const;
    int RecordToX(int Record) const;
    double YToLevel(int Y) const;
    int LevelToY(double Level) const;
    int HitTest(int X, int Y) const;
    bool SpansActive() const { return FBrowsing || !FLive; }

    // The picture as last drawn.
    const QImage& BackBuffer() { return FBackBuffer.Picture(); }

    void Dispatch(TMessage& Message) override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void KeyDown(std::uint16_t& Key, TShiftState Shift) override;
    virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, QPoint MousePos);
    void Click() override;
    virtual void Resize();

    bool event(QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;

private:
    struct TBands {
        int Height = 0;
        int FirstBase = 0;
    };
    TBands Bands() const;
    int ChannelBase(const wykres& Channel, int Base) const;
    double TraceScale(const wykres& Channel, int BandHeight) const;
    int RawToY(double Raw, int Base, double Scale) const;
    void UpdatePositionFromCrosshair();
    int MaxScrollOffset() const;
    void ResetMarks();
    void MoveCrosshair(int X, int Y);

    void DrawChart();
    void DrawBackground(TCanvas* Canvas);
    void DrawGrid(TCanvas* Canvas);
    void DrawChannel(TCanvas* Canvas, const wykres& Channel, int Base, double Scale);
    // Columns of a strip in one colour go on as one line, drawn when the
    // colour changes or the strip breaks: the round ends of a wide pen cost
    // far more than a column's pixels.
    struct TStripRun {
        TColor Color = clBlack;
        int EndX = -1;
    };
    void DrawStripColumn(TCanvas* Canvas, const wykres& Channel, double Raw, int X, TStripRun& Run);
    void EndStripRun(TCanvas* Canvas, const wykres& Channel, TStripRun& Run);
    // The columns of a channel from column From on.
    void DrawChannelColumns(TCanvas* Canvas, const wykres& Channel, int Base, double Scale, int From);
    // The ranges of the columns in view of every channel drawn, for a
    // zoomed view.
    void MeasureColumns();
    // Whether the view holds the record: not one before the first, after
    // the last or written over since the view froze.
    bool Held(int Record) const { return FStore.Record(Record) != nullptr; }
    // How the raw value of a channel that has a value is read from a record
    // held, the sum of two channels included.
    TScopeReading Reading(const wykres& Channel) const;
    // The little-endian word at At.
    static std::uint16_t Word(const std::uint8_t* At) { return static_cast<std::uint16_t>(At[0] | (At[1] << 8)); }
    void DrawLegend(TCanvas* Canvas);
    void DrawTimeCursors(TCanvas* Canvas);
    void DrawRecordLine(TCanvas* Canvas, int Record);
    void DrawClippedLine(TCanvas* Canvas, int X1, int Y1, int X2, int Y2);
    void DrawTimeSpans(TCanvas* Canvas);
    void DrawTimeSpan(TCanvas* Canvas, const TTimeCursorRec& Span);
    void DrawCrosshair(TCanvas* Canvas);
    void DrawScrollBar(TCanvas* Canvas);
    void DrawFrame(TCanvas* Canvas);

    TScopeStore FStore;
    std::uint32_t FPeriod = 0;
    int FEndIndex = 0;
    int FPosition = 0;
    bool FLive = false;
    std::map<int, std::unique_ptr<wykres>> FChannels;
    bool FSumChannels = false;
    const wykres* FSumTarget = nullptr;
    const wykres* FSumAddend = nullptr;
    QString FCursorName;
    QString FTimeUnit;

    TBitmap FBackBuffer;
    int FLayout = 1;
    bool FZeroLine = true;
    int FZoom = 2;
    int FScrollOffset = 0;
    bool FBrowsing = false;
    int FCursor1 = 0;
    int FCursor2 = 0;
    unsigned FCursorFlags = 0;
    int FCrosshairX = -1;
    int FCrosshairY = -1;
    std::list<TTimeCursorRec> FSpans;
    TTimeCursorRec FPendingSpan;
    bool FDragging = false;
    int FLastDragX = 0;
    // The points of the trace being drawn, kept to spare an allocation a
    // trace.
    std::vector<TPoint> FTrace;
    TScopeColumnRanges FColumnRanges;
    // The back buffer no longer shows the chart's state.
    bool FChartStale = true;
    // The paint asked for only moves the crosshair.
    bool FCrosshairOnly = false;
};
