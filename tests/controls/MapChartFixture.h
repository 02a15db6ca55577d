/*
 * Gives chart tests a chart they can drive and inspect without a real controller. The fixture
 * fills a model with settings and maps, points the chart at it and takes the chart's command
 * event, so what the chart asks for ends up in a list that tests search. The probe reaches the
 * same chart from the other side: it reads or changes inner fields and calls mouse, timer and
 * drawing handlers directly. Free helpers build live records, load the texts once and turn image
 * pixels into colours that compare with TColor values.
 */
#pragma once
// A map chart bound to a controller model of its own, the chart's inner
// state opened for the tests, its commands recorded, and maps and live
// records built cell by cell.
#include "controller/TSterownik.h"
#include "controls/TWykres3D.h"
#include "foundation/TModulJezyka.h"
#include "platform/vcl/MessageBeep.h"
#include "platform/vcl/TTimer.h"
#include "platform/vcl/VirtualKeys.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <array>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Holds only a reference, so the chart must outlive the probe. Accessors that return a reference
// let a test write the field; those that return a plain value are for reading.
struct TWykres3DProbe {
    TWykres3D& Chart;

    std::vector<przycisk>& Options() { return Chart.FOptions; }
    przycisk& Option(int Index) { return Chart.FOptions[Index]; }
    suwak& MixtureScale() { return Chart.FMixtureScale; }
    suwak& IdleScale() { return Chart.FIdleScale; }
    TTimer* StatisticsTimer() { return Chart.FStatisticsTimer; }
    TTimer* AnimationTimer() { return Chart.FAnimationTimer; }
    TMyStringGrid* Grid() { return Chart.FTableGrid; }
    TRichEdit* HintEdit() { return Chart.FHintEdit; }
    // Runs the timer's handler at once with a null sender, so a test need not wait for the
    // interval to pass.
    void StatisticsTick() { Chart.StatisticsTimerTick(nullptr); }
    void AnimationTick() { Chart.AnimationTimerTick(nullptr); }
    int& ViewMode() { return Chart.FViewMode; }
    int& Elevation() { return Chart.FElevation; }
    int& Rotation() { return Chart.FRotation; }
    int TargetElevation() { return Chart.FTargetElevation; }
    int TargetRotation() { return Chart.FTargetRotation; }
    TGridRect TableSelection() { return Chart.FTableSelection; }
    int CorrectionCurveBase() { return Chart.FCorrectionCurveBase; }
    int SelectedCorrectionNode() { return Chart.FSelectedCorrectionNode; }
    bool SecondBank() { return Chart.FSecondBank; }
    int ObdMapSet() { return Chart.FObdMapSet; }
    int& ScaleMode() { return Chart.FScaleMode; }
    bool& FilterMaps() { return Chart.FFilterMaps; }
    bool& ExtendedRange() { return Chart.FExtendedRange; }
    int& LiveTemperature() { return Chart.FLiveTemperature; }
    int& AdviceFlags() { return Chart.FAdviceFlags; }
    auto& PetrolCopy() { return Chart.FPetrolMap; }
    auto& GasCopy() { return Chart.FGasMap; }
    auto& Histogram() { return Chart.FHistogram; }
    int& HistMinBin() { return Chart.FHistMinBin; }
    int& HistMaxBin() { return Chart.FHistMaxBin; }
    double SlopeAll() { return Chart.FSlopeAll; }
    double SlopeLow() { return Chart.FSlopeLow; }
    int ProposedMixture() { return Chart.FProposedMixture; }
    int ProposedIdle() { return Chart.FProposedIdle; }
    int IdleDiffCount() { return Chart.FIdleDiffCount; }
    int IdleDiffSum() { return Chart.FIdleDiffSum; }
    int HighDiffCount() { return Chart.FHighDiffCount; }
    int HighDiffSum() { return Chart.FHighDiffSum; }
    int AdjustVerdict() { return Chart.FAdjustVerdict; }
    void SetAdjustVerdict(int Value) { Chart.FAdjustVerdict = Value; }
    auto& LiveRing1() { return Chart.FLiveRing1; }
    auto& LiveRing2() { return Chart.FLiveRing2; }
    int& LiveRingPos() { return Chart.FLiveRingPos; }
    int LiveRpm() { return Chart.FLiveRpm; }
    int LiveLoad() { return Chart.FLiveLoad; }
    int LiveInjection() { return Chart.FLiveInjection; }
    int LiveCorrectionInput() { return Chart.FLiveCorrectionInput; }
    int LiveAxis() { return Chart.FLiveAxis; }
    int LiveColumn() { return Chart.FLiveColumn; }
    int LiveRow() { return Chart.FLiveRow; }
    int LiveRow2() { return Chart.FLiveRow2; }
    int PlotLeft() { return Chart.FPlotLeft; }
    int PlotBottom() { return Chart.FPlotBottom; }
    int PlotWidth() { return Chart.FPlotWidth; }
    int PlotHeight() { return Chart.FPlotHeight; }
    int StripHeight() { return Chart.FStripHeight; }
    int StripLeft() { return Chart.FStripLeft; }
    double AxisAngle(int Axis)
    {
        // Axes count from 1, and a number other than 1 or 2 selects the third.
        return Axis == 1 ? Chart.FAxisAngle1 : Axis == 2 ? Chart.FAxisAngle2 : Chart.FAxisAngle3;
    }
    double AxisScale(int Axis)
    {
        return Axis == 1 ? Chart.FAxisScale1 : Axis == 2 ? Chart.FAxisScale2 : Chart.FAxisScale3;
    }
    bool& Painting() { return Chart.FPainting; }
    int& SelectedNode() { return Chart.FSelectedNode; }
    // The same field as SelectedCorrectionNode, but by reference, so that a test can set the
    // selection.
    int& SelectedCorrection() { return Chart.FSelectedCorrectionNode; }
    int NodePointCount() { return Chart.FNodePointCount; }
    // K is passed on unchecked; keep it below NodePointCount to read a point of the current set.
    TPoint NodePoint(int K) { return Chart.FNodePoints[K]; }
    int CorrectionPointCount() { return Chart.FCorrectionNodePointCount; }
    TPoint CorrectionPoint(int K) { return Chart.FCorrectionNodePoints[K]; }
    bool& TableDetails() { return Chart.FTableDetails; }
    int& TableKind() { return Chart.FTableKind; }
    int& ObdSet() { return Chart.FObdMapSet; }
    bool& LiveCursorHidden() { return Chart.FLiveCursorHidden; }
    void SetLiveCell(int Column, int Row, int Row2)
    {
        Chart.FLiveColumn = Column;
        Chart.FLiveRow = Row;
        Chart.FLiveRow2 = Row2;
    }
    int CellLeft() { return Chart.FCellLeft; }
    int CellBottom() { return Chart.FCellBottom; }
    int CellWidth() { return Chart.FCellWidth; }
    int CellHeight() { return Chart.FCellHeight; }
    int HeadingHeight() { return Chart.FHeadingHeight; }
    // A key pressed and released as a person does it: at the chart with the
    // focus in its active window, once the chart shows the state the test
    // built (a person sees the painted chart before pressing).
    void Key(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        QWidget* window = Chart.window();
        window->show();
        window->activateWindow();
        // A failed ASSERT returns from Key only, not from the test that called it. The key is then
        // not sent and the test runs on with the failure recorded.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        Chart.setFocus();
        // Qt reports a focus widget only while one of the application's windows is active, so this
        // holds only after the waits above.
        ASSERT_EQ(QApplication::focusWidget(), &Chart);
        // update() merely queues a paint; processing the events delivers it before the key
        // arrives.
        Chart.update();
        QCoreApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Key, Modifiers);
    }
    // Calls the chart's handler directly, past Qt's event delivery, so neither focus nor a shown
    // window is needed.
    void Press(TMouseButton Button, TShiftState Shift, int X, int Y) { Chart.MouseDown(Button, Shift, X, Y); }
    void Move(TShiftState Shift, int X, int Y) { Chart.MouseMove(Shift, X, Y); }
    // The shift state is empty because the left button is already up when a release is reported.
    void Release(int X, int Y) { Chart.MouseUp(mbLeft, {}, X, Y); }
    // A right press as the chart receives it: the right button held.
    void RightPress(int X, int Y) { Chart.MouseDown(mbRight, TShiftState() << ssRight, X, Y); }
    void LeftPress(int X, int Y) { Chart.MouseDown(mbLeft, TShiftState() << ssLeft, X, Y); }
    void FlushQueuedCommands() { Chart.FlushQueuedCommands(); }
    void DrawFittedCurve(TCanvas* Canvas, const std::vector<TPoint>& Points, int Degree)
    {
        Chart.DrawFittedCurve(Canvas, Points, 2, Degree);
    }
    // Sets the plot rectangle by hand, so that code working from it can be tested with known
    // numbers.
    void SetPlot(int Left, int Bottom, int Width, int Height)
    {
        Chart.FPlotLeft = Left;
        Chart.FPlotBottom = Bottom;
        Chart.FPlotWidth = Width;
        Chart.FPlotHeight = Height;
    }
};

inline TColor PixelOf(const QImage& Image, int X, int Y)
{
    const QRgb p = Image.pixel(X, Y);
    // QRgb keeps red in the high colour byte, TColor in the lowest, so the channels are
    // reassembled and alpha is dropped: 0xFF102030 becomes 0x302010.
    return static_cast<TColor>(qRed(p) | (qGreen(p) << 8) | (qBlue(p) << 16));
}

inline const TModulJezyka& RussianTexts()
{
    // Loaded on the first call and shared by later ones; the module is never deleted, so
    // references to it stay valid. EXPECT is used because a lambda that returns a value cannot
    // hold an ASSERT.
    static TModulJezyka* language = [] {
        auto* module = new TModulJezyka();
        EXPECT_TRUE(module->LoadLanguage(3));
        return module;
    }();
    return *language;
}

// A 128-byte live record: item A of Status, then the items given, each
// with its count byte.
inline std::vector<std::uint8_t> LiveRecord(const std::vector<std::uint8_t>& Status,
    std::initializer_list<std::vector<std::uint8_t>> Items)
{
    // Seven zero bytes come first, so the status count sits at index 7. With a status of 3 bytes
    // and one item of 2, the status fills 8 to 10, the item's count is at 11 and its bytes are at
    // 12 and 13.
    std::vector<std::uint8_t> record(7, 0);
    record.push_back(static_cast<std::uint8_t>(Status.size()));
    record.insert(record.end(), Status.begin(), Status.end());
    for (const auto& item : Items) {
        record.push_back(static_cast<std::uint8_t>(item.size()));
        record.insert(record.end(), item.begin(), item.end());
    }
    // Pads with zeros up to 128 bytes but never cuts: a longer record keeps its length.
    record.resize(std::max<std::size_t>(record.size(), 128), 0);
    return record;
}

class MapChartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A controller with nothing set: every test sets what it is about.
        Model.Settings.fill(0);
        Chart->resize(900, 640);
        Chart->LoadTexts(RussianTexts());
        Chart->FController = &Model;
        Chart->FOnMapCommand = TWykres3D::TMapCommandEvent(this, &MapChartTest::OnCommand);
        Chart->UpdateLiveCursor();
        Chart->InvalidateTable();
    }

    // The hook set by CountBeeps captures this fixture, so it must be gone before the fixture is
    // destroyed.
    void TearDown() override { SetMessageBeepHook(nullptr); }

    // Beeps are counted, not sounded.
    void CountBeeps()
    {
        SetMessageBeepHook([this](unsigned) { ++Beeps; });
    }
    // Settings bytes From .. From + Count - 1 as a vector.
    std::vector<int> Bytes(int From, int Count) const
    {
        // Widened to int so that a failed comparison prints numbers instead of characters. From +
        // Count must not pass the end of the settings.
        return std::vector<int>(Model.Settings.begin() + From, Model.Settings.begin() + From + Count);
    }
    void SetBytes(int From, std::initializer_list<int> Values)
    {
        // Values go to consecutive addresses and keep their low byte only, so -1 is stored as 255.
        for (int v : Values)
            Model.Settings[From++] = static_cast<std::uint8_t>(v);
    }
    bool Sent(int Code, int Arg1, int Arg2) const
    {
        // Matches code and both arguments exactly, but says nothing of how often or in what order
        // commands came.
        return std::find(Commands.begin(), Commands.end(), std::array<int, 3>{ Code, Arg1, Arg2 }) != Commands.end();
    }

    void OnCommand(TObject*, int Code, int Arg1, int Arg2)
    {
        Commands.push_back({ Code, Arg1, Arg2 });
        // A command leaves the chart a repaint to do while it waits for the
        // write, as a live record arriving during the write does.
        Chart->update();
        // Copied at this moment because the model's buffer may change afterwards; a further
        // request replaces the copy.
        if (Code == 12)
            BufferAtRead.assign(Model.CorrectionBuffer.begin(), Model.CorrectionBuffer.end());
    }

    // Cell (rpm row, load column) of a 32 × 32 map.
    static int Cell(int Row, int Column) { return Row * 32 + Column; }
    void SetMaps(const std::function<int(int, int)>& Petrol, const std::function<int(int, int)>& Gas)
    {
        // Fills 20 rows of 25 cells at a stride of 32: row 1 starts at index 32 and the last cell
        // written is 19 * 32 + 24 = 632. Columns 25 to 31 and later rows keep what they held.
        for (int r = 0; r < 20; ++r)
            for (int c = 0; c < 25; ++c) {
                Model.PetrolMap[Cell(r, c)] = static_cast<std::uint8_t>(Petrol(r, c));
                Model.GasMap[Cell(r, c)] = static_cast<std::uint8_t>(Gas(r, c));
            }
    }

    // grab() paints the chart into a pixmap straight away, so the image shows the state at the
    // time of the call.
    QImage Render() { return Chart->grab().toImage(); }

    // The order of these members matters. The chart keeps a pointer to the model, so the model is
    // declared first and destroyed after it, and the probe binds to a chart that must already
    // exist.
    TSterownik Model{ TControllerEventHandler() };
    std::unique_ptr<TWykres3D> Chart = std::make_unique<TWykres3D>(nullptr);
    TWykres3DProbe Probe{ *Chart };
    std::vector<std::array<int, 3>> Commands;
    int Beeps = 0;
    // The correction buffer as it was when the chart asked for a table.
    std::vector<std::uint8_t> BufferAtRead;
};
