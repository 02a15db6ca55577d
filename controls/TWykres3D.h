#pragma once
#include "controls/TMyStringGrid.h"
#include "controls/przycisk.h"
#include "controls/suwak.h"
#include "platform/vcl/TClosure.h"
#include "platform/vcl/TCustomControl.h"
#include "platform/vcl/TMouseButton.h"
#include "platform/vcl/TPoint.h"
#include "platform/vcl/TRect.h"
#include "platform/vcl/TShiftState.h"
#include "platform/vcl/TSize.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QFocusEvent;
class TCanvas;
class TModulJezyka;
class TRichEdit;
class TSterownik;
class TTimer;

// The map chart of the maps page: the controller's learned maps filtered and
// summed up in bars, a petrol-gas scatter with its regression line, map
// profiles and an animated 3D view, the side panel of options, the status
// box with key hints and advice, the drag scales of the Advanced algorithm,
// the bottom strip of two live traces and the live cursor. It reads and
// edits the controller model's images in place and asks its owner for every
// write through OnMapCommand.
class TWykres3D : public TCustomControl {
    Q_OBJECT
public:
    using TMapCommandEvent = TClosure<void(TObject* Sender, int Code, int Arg1, int Arg2)>;

    // The side-panel options, in their fixed order.
    enum TOption {
        coCalibrate,
        coAdjust,
        coAdaptation,
        coAlgorithmLabel,
        coStandard,
        coAdvanced,
        coChartsLabel,
        coShowPetrol,
        coShowGas,
        coPrototype,
        coColumns,
        coAbsGasPressure,
        coGasPressure,
        coTimeRatio,
        coRpmBasedLabel,
        coRpmCorrection,
        coCopyingLabel,
        coCopyB1ToB2,
        coCopyB2ToB1,
        coOthersLabel,
        coInjectorPressureEmulation,
        coReducerTempCurve,
        coGasTempCurve,
        coGasPressureCurve,
        coCorrection4,
        coCorrection5,
        coDisplayLabel,
        coTable,
        coLambda,
        coObd,
        coBank,
        coMixtureLabel,
        coMixtureStepper,
        coIdleLabel,
        coIdleStepper,
        coDeleteLabel,
        coDeletePetrolMap,
        coDeleteGasMap,
        coDeleteCorrection,
        coOptionCount
    };
    // Captions: key k of the language's chart section at k - 1, then the
    // owner's own caption.
    static constexpr int TextCount = 60;
    static constexpr int OwnerCaption = 59;

    explicit TWykres3D(TComponent* AOwner);
    ~TWykres3D() override;

    TMapCommandEvent FOnMapCommand;
    // The commands going out now are the chart's own: what drawing found to
    // mend in the images, no edit of the user's.
    bool SendsOwnMends() const { return FSendingOwnMends; }
    // What the user knows the commands going out now by, when the chart
    // names them itself (a scale's caption); empty when the code tells it.
    const QString& SendsCaption() const { return FSendingCaption; }
    TSterownik* FController = nullptr;
    std::array<QString, TextCount> FTexts;
    // Fills the captions from the language: the chart section's keys, the
    // fixed "Advanced" and the table-details menu caption.
    void LoadTexts(const TModulJezyka& Language);

    // The owner's setters.
    void SetViewMode(int Mode);
    void SetFeatureBits(int Bits);
    void SetMapTablesEnabled(bool On);
    // Settings shown from a file: no live cursor until the next reply.
    void SetOfflineMode(bool On);
    void SetPetrolColor(TColor Color);
    TColor PetrolColor() const { return FPetrolColor; }
    void SetGasColor(TColor Color);
    void SetDifferenceColor(TColor Color);
    void SetCursorColor(TColor Color);
    void SetFaceColor(TColor Color);
    void SetStripColor1(TColor Color) { FStripColor1 = Color; }
    void SetStripColor2(TColor Color) { FStripColor2 = Color; }
    void InvalidateTable();
    void Invalidate();

    // Map statistics and live data.
    void RefreshMapData();
    void ComputeMapStatistics();
    // Record: the live-data record as the model keeps it; Length: how many
    // of its bytes the reply brought.
    void AddLiveData(const std::uint8_t* Record, unsigned Length);
    // The live position forgotten and no longer drawn: the controller is no
    // longer heard or a file is shown.
    void ClearLiveData();
    void UpdateLiveCursor();
    int CurvesWithData(int Mask) const;

    // Curves and commands.
    void SelectCorrectionCurve(int Curve);
    void SendMapCommand(int Code, int Arg1, int Arg2);
    // The commands of one edit, the events run once after them all;
    // Caption names the edit when the commands alone do not.
    void SendMapCommands(const std::vector<std::array<int, 3>>& Commands, const QString& Caption = {});

    // Editing the multiplier curve, the flat mixture and the idle correction.
    void StepMultiplier(int Node, int Delta);
    void NormaliseMultiplierCurve(int First, int Count, bool Changed);
    void SetFlatMixture(int Value);
    void StepIdleCorrection(int Delta);
    void SetIdleCorrection(int Value);
    // The default curve after a finished calibration.
    void BuildDefaultMultiplierCurve();

    // Editing the active correction curve.
    void StepCorrectionNode(int Node, int Delta);
    void NormaliseCorrectionCurve(int First, int Count);
    // The curve of the option that is on back to its two neutral end nodes.
    void ResetCorrectionCurve();
    // Curve 0..2 of the settings image expanded into the model's correction
    // table; the model's expander for the curves that an archive brings.
    void ExpandCorrectionCurve(int Curve, const std::uint8_t* SettingsImage);

    // The options' actions.
    void DeletePetrolMap();
    void DeleteGasMap();
    void DeleteCorrection();
    void SetAlgorithm(int Value);
    void ApplyAdjustment();
    void StartAdaptation();

    // Tables: the live cross-hair, the details of the in-chart table and the
    // grid's selection of the live cell.
    void ToggleLiveCursor();
    bool TableDetailsAllowed() const;
    void ToggleTableDetails();
    void SelectLiveCell();

    // The RPM-correction grid.
    void LayoutTable();
    void UpdateTableGrid();
    void PushTableSelection();

    // View predicates.
    bool IsCorrectionCurveShown() const;
    int ShownMaps() const;
    bool HasStatusLine() const;
    bool ToggleBank(bool WasOn);
    bool IsRpmTableView() const;
    bool IsObdTableView() const;
    bool IsTableView() const { return IsRpmTableView() || IsObdTableView(); }
    // The RPM-correction map that the grid shows and edits.
    std::uint8_t* ShownRpmCorrectionMap() const;

    // The 3D projection of the current view angles.
    void ProjectPoint(int& X, int& Y, double P1, double P2, double P3) const;

    // The 3D view's angle tables, degrees by rotation index 0..100.
    static int AngleA(int Rotation);
    static int AngleB(int Rotation);
    static int AngleC(int Rotation);

protected:
    void PaintWindow(QPainter* DC) override;
    void resizeEvent(QResizeEvent* Event) override;
    void Dispatch(TMessage& Message) override;
    bool event(QEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void KeyDown(std::uint16_t& Key, TShiftState Shift) override;
    virtual void DoExit();

private:
    friend struct TWykres3DProbe;

    // Timers.
    void StatisticsTimerTick(TObject* Sender);
    void AnimationTimerTick(TObject* Sender);
    void FlushQueuedCommands();
    // Commands to the owner; OwnMends when drawing found them, not the user.
    void Send(const std::vector<std::array<int, 3>>& Commands, bool OwnMends, const QString& Caption = {});

    // The colour with Delta added to each channel, each kept within 0..255.
    static TColor ShadeColor(TColor Color, int Delta);

    // Settings image and model state.
    std::uint8_t Img(int Address) const;
    bool Advanced() const { return Img(63) != 0; }
    int Limit() const;
    int HardwareNumber() const;
    bool IdleScaleOffered() const;

    // Paint composition.
    void PaintFrameOnly();
    void PaintChart(TCanvas* Canvas);
    void RefreshOptionStates();
    void PaintSidePanel(TCanvas* Canvas, int& StatusTop, int& StatusLimit);
    void PaintOption(TCanvas* Canvas, int Index, int Top, int Bottom);
    void PaintLamp(TCanvas* Canvas, int Top, TColor Color);
    void UpdateStatusBox(TCanvas* Canvas, int StatusTop, int StatusLimit);
    QString StatusText(TColor& Background, TColor& Border, int& MarkStart, int& MarkLength) const;
    void LayoutPlot();
    void LayoutTableCells();
    void Layout3D();
    void PaintStatusLine(TCanvas* Canvas);
    void PaintSeries(TCanvas* Canvas);
    void PaintLiveCursor(TCanvas* Canvas);
    void DrawLine3D(TCanvas* Canvas, const double* First, const double* Second) const;
    void DrawPoint3D(TCanvas* Canvas, int HalfSize, const double* Point) const;
    void DrawQuad(TCanvas* Canvas, const double (*Points)[3]) const;
    void DrawPlotBox(TCanvas* Canvas, int HalfSize, double X, double Y) const;
    void CentredText(TCanvas* Canvas, int X, int Y, const QString& Text) const;

    // Axes and scales.
    void Paint2DAxes(TCanvas* Canvas);
    void Paint2DYAxis(TCanvas* Canvas);
    void Paint3DBox(TCanvas* Canvas);
    void Paint3DAxisLabels(TCanvas* Canvas);
    void Paint3DFrame(TCanvas* Canvas);
    void PaintCorrectionAxes(TCanvas* Canvas);
    void PaintScales(TCanvas* Canvas);
    void PlaceScales(TCanvas* Canvas, int A);
    void PaintScale(TCanvas* Canvas, suwak& Scale, int Value);

    // Curves.
    void PaintMultiplierCurve(TCanvas* Canvas, int Dimension);
    void PaintCorrectionCurve(TCanvas* Canvas);
    void PaintNodeLabel(TCanvas* Canvas, int X, int Y, const QString& First, const QString& Second);
    bool CorrectionCurveEditable() const;
    bool MultiplierNodePresent(int Node) const;
    // The y of the active correction curve at X, from its own nodes.
    int CorrectionValueAt(int X) const;
    void ApplyFlatMixture(int Value, int OldFlat);

    // Mouse and keys.
    void ClickOptions(int X, int Y, bool RpmWasOn);
    void PickCorrectionNode(bool Insert, int X, int Y);
    void PickMultiplierNode(bool Insert, int X, int Y);
    void TurnViewBox(int X, int Y);
    void DragScales(int Y);
    // The edit a key makes in the current view.
    void EditByKey(std::uint16_t& Key, TShiftState Shift);
    void MultiplierKeys(std::uint16_t Key);
    void CorrectionKeys(std::uint16_t Key);
    void ScaleKeys(std::uint16_t Key);
    void Beep();

    // Tables.
    void TableKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void TableGridMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void TableSelectionMoved(TObject* Sender, const TGridRect& OldSel);
    void TableNcPaint(TObject* Sender);
    void TablePaint(TObject* Sender);
    void PaintTableFrame(TCanvas* Canvas) const;
    void PaintTableGrid(TCanvas* Canvas);
    bool DrawChartTable(TCanvas* Canvas);
    void PaintTableTimes(TCanvas* Canvas, bool Cv);
    void PaintTableObd(TCanvas* Canvas, bool Cv);
    void PaintBlockGrid(TCanvas* Canvas) const;
    void ChartHeaderCell(TCanvas* Canvas, const TRect& Cell, const QString& Text, const TSize& Extent);
    QString TableTitle() const;
    QString BankLabel() const;
    void SetTableSelection(const TGridRect& Selection);
    void ChangeTableSelection(const TGridRect& Selection);
    void PullTableSelection();
    void SelectTableCell(int Column, int Row, bool Extend);
    bool TableMouseSelect(TShiftState Shift, int X, int Y);
    // The table area of the corrections view: left, top, column width, row
    // height.
    void TableArea(int& Left, int& Top, int& ColumnWidth, int& RowHeight) const;
    bool InTableCells(int X, int Y) const;
    bool InTableArea(int X, int Y) const;

    // Series.
    void PaintBars(TCanvas* Canvas, int Form);
    void PaintMapSurface(TCanvas* Canvas, int Dimension, int Layer);
    void PaintProfile(TCanvas* Canvas, int Dimension, int Layer);
    void PaintScatter(TCanvas* Canvas);
    void PaintStrip(TCanvas* Canvas);
    void DrawFittedCurve(TCanvas* Canvas, const std::vector<TPoint>& Points, int PenWidth, int Degree);

    // Statistics steps.
    void FilterMaps(std::array<std::uint8_t, 1024>& Petrol, std::array<std::uint8_t, 1024>& Gas);
    void SmoothMap(const std::array<std::uint8_t, 1024>& Source, std::uint8_t* Copy, bool FillHoles) const;
    // False when a slope had no denominator: it then proposes nothing.
    bool ComputeHistogramAndSlopes();
    void ComputeWindowsAndVerdict(bool SlopesValid);

    TGridRect FTableSelection{ 1, 25, 1, 25 };
    std::vector<przycisk> FOptions;
    suwak FMixtureScale;
    suwak FIdleScale;
    TTimer* FAnimationTimer = nullptr;
    TTimer* FStatisticsTimer = nullptr;
    TRichEdit* FHintEdit = nullptr;
    std::unique_ptr<TCanvas> FCanvas;
    TColor FFaceLight = 0, FFaceColor = 0, FFaceDark = 0;
    TColor FPetrolColor = 0, FPetrolLight = 0, FPetrolLighter = 0;
    TColor FGasColor = 0, FGasLight = 0, FGasLighter = 0;
    TColor FDifferenceColor = 0, FDifferenceLight = 0, FDifferenceLighter = 0;
    TColor FStripColor1 = 0, FStripColor2 = 0;
    TColor FCursorColor = 0, FCursorInverse = 0;
    int FScaleMode = 2;
    int FViewMode = 4;
    int FFeatureBits = 3;
    bool FMapTablesEnabled = true;
    bool FFilterMaps = true;
    bool FOfflineMode = false;
    bool FLiveCursorHidden = true;
    int FPlotLeft = 0, FPlotBottom = 0, FPlotHeight = 0, FPlotWidth = 0;
    int FCellLeft = 0, FCellBottom = 0, FCellHeight = 0, FCellWidth = 0;
    // The in-chart table's heading row: as high as a row, or higher where a
    // row is lower than a readable heading.
    int FHeadingHeight = 0;
    int FTargetElevation = 100, FTargetRotation = 25;
    int FViewSize = 0;
    double FAxisScale1 = 1.0, FAxisScale2 = 1.0, FAxisScale3 = 1.0;
    double FBoxDepth = 200;
    double FAxisAngle1 = 0, FAxisAngle2 = 0, FAxisAngle3 = 0;
    int FLiveRpm = 30, FLiveLoad = 0, FLiveInjection = 0, FLiveCorrectionInput = 0, FLiveAxis = 0;
    int FLiveColumn = -1, FLiveRow = -1, FLiveRow2 = -1;
    int FSelectedNode = 0;
    int FSelectedCorrectionNode = 0;
    int FCorrectionCurveBase = 128;
    int FTimerTicks = 0;
    int FElevation = 0, FRotation = 90;
    bool FExtendedRange = false;
    int FLiveTemperature = -128;
    int FAdviceFlags = 0;
    int FObdMapSet = 0;
    int FLiveRingPos = 0;
    double FSlopeAll = 0, FSlopeLow = 0;
    int FAdjustVerdict = 0;
    int FIdleDiffCount = 0, FIdleDiffSum = 0, FHighDiffCount = 0, FHighDiffSum = 0;
    int FProposedMixture = 0, FProposedIdle = 0;
    int FHistMinBin = 20, FHistMaxBin = 0;
    // Petrol count, gas count, petrol sum, gas sum by 1-ms bin.
    std::array<std::array<std::int32_t, 32>, 4> FHistogram{};
    std::array<std::uint8_t, 1024> FPetrolMap{};
    std::array<std::uint8_t, 1024> FGasMap{};
    std::array<std::uint8_t, 1024> FLiveRing1{};
    std::array<std::uint8_t, 1024> FLiveRing2{};
    int FStripHeight = 0, FStripLeft = 0, FStripRight = 0;
    TColor FSelectionColor = 0x8000;
    TMyStringGrid* FTableGrid = nullptr;
    int FTableKind = 0;
    bool FSecondBank = false;
    std::array<std::uint8_t, 512> FLastReply{};
    // Bytes of FLastReply that the last reply brought; 0 before any.
    unsigned FLastReplyLength = 0;
    std::array<TPoint, 16> FNodePoints{};
    // The node each drawn point stands for, so a click picks what it hits.
    std::array<int, 16> FNodePointNodes{};
    int FNodePointCount = 0;
    std::array<TPoint, 8> FCorrectionNodePoints{};
    int FCorrectionNodePointCount = 0;
    bool FTableDetails = false;
    bool FTableDragging = false;
    // Commands raised while a paint runs wait for its end.
    bool FPainting = false;
    std::vector<std::array<int, 3>> FQueuedCommands;
    bool FSendingOwnMends = false;
    QString FSendingCaption;
};
