// The map chart edited with the mouse: picking and inserting nodes, the two
// drag scales, the 3D view box and the side-panel options with the commands
// they raise.
#include "MapChartFixture.h"

#include <QTest>
#include <functional>
#include <set>

namespace {

// Drives the map chart with the mouse and checks what follows: the selected node, the bytes in
// Model.Settings and the commands raised. Some presses go to the chart's handlers through Probe,
// others are Qt events sent to the widget. A typical test writes settings, chooses a view and
// renders before it presses, because painting lays out the option rectangles and scales that the
// click positions are taken from. Commands is cleared just before the step under test, since
// preparing a view can raise commands too.
class TMapChartMouse : public MapChartTest {
protected:
    void SetUp() override
    {
        MapChartTest::SetUp();
        Chart->show();
    }
    // Fills the 16 multiplier nodes, stored as x, y pairs in Settings 64 to 95. Bytes starts at
    // node 0 and unnamed nodes become zero; LastX and LastY set node 15, the curve's end at 94 and
    // 95.
    void SetMultiplier(std::initializer_list<int> Bytes, int LastX = 200, int LastY = 100)
    {
        std::fill(Model.Settings.begin() + 64, Model.Settings.begin() + 96, 0);
        SetBytes(64, Bytes);
        SetBytes(94, { LastX, LastY });
        Chart->NormaliseMultiplierCurve(64, 32, false);
        // Cleared last, so whatever the normalising raised does not count in the test.
        Commands.clear();
    }
    // Screen x of curve position V in the multiplier plot.
    int PlotX(int V) { return Probe.PlotLeft() + (V * Probe.PlotWidth() + 199) / 200; }
    // Puts the chart in the state where both drag scales work: advanced algorithm on, a flat
    // multiplier of 100, and the idle byte at 128, the middle of its range 98 to 158. The render
    // gives the scales their coordinates.
    void Advanced()
    {
        SetBytes(56, { 128 });
        SetBytes(63, { 1 });
        SetBytes(118, { 0x08 });
        SetMultiplier({ 0, 100 });
        Chart->SetViewMode(0);
        Render();
        Commands.clear();
    }
};

TEST_F(TMapChartMouse, ARightPressInsertsANodeOnTheCurveWithinItsEnds)
{
    Chart->SetViewMode(2);
    SetMultiplier({ 0, 100, 100, 150 });
    Render();
    // Half the height stands for 128, while the curve from (0, 100) to (100, 150) has 125 at
    // position 50. Getting 125 shows that the height of the click is ignored.
    const int y = Probe.PlotBottom() - Probe.PlotHeight() / 2;
    // PlotX rounds up so that converting the pixel back with a truncating division gives 50 again
    // and not 49.
    Probe.RightPress(PlotX(50), y);
    EXPECT_EQ(Bytes(66, 2), (std::vector<int>{ 50, 125 })) << "the new node lies on the curve, sorted first";
    EXPECT_EQ(Bytes(68, 2), (std::vector<int>{ 100, 150 }));
    EXPECT_EQ(Probe.SelectedNode(), 1) << "the selection follows the moved node";

    SetMultiplier({ 0, 100 });
    Probe.RightPress(Probe.PlotLeft() - 5, y);
    EXPECT_EQ(Bytes(66, 2), (std::vector<int>{ 1, 100 })) << "the left margin inserts at 1";
    // The node inserted at 1 is still there as node 1, so this one becomes node 2, at bytes 68 and
    // 69.
    Probe.RightPress(Probe.PlotLeft() + Probe.PlotWidth() + 5, y);
    EXPECT_EQ(Bytes(68, 2), (std::vector<int>{ 199, 100 })) << "the right margin inserts left of node 15";

    std::vector<int> full = { 0, 100 };
    // Nodes 0 to 14 at positions 0, 10 up to 140 take 30 bytes, 64 to 93, and leave node 15 at 94
    // as it was. No slot is free then.
    for (int i = 1; i < 15; ++i)
        full.insert(full.end(), { i * 10, 100 });
    std::copy(full.begin(), full.end(), Model.Settings.begin() + 64);
    Commands.clear();
    Probe.RightPress(PlotX(155), y);
    EXPECT_EQ(Model.Settings[94], 200);
    EXPECT_TRUE(Commands.empty()) << "node 15 is never taken by an insertion";
}

TEST_F(TMapChartMouse, ALeftPressPicksTheNearestNodeOrClearsTheSelection)
{
    Chart->SetViewMode(0);
    SetMultiplier({ 0, 100, 60, 120 });
    Render();
    const auto yOf = [this](int V) { return Probe.PlotBottom() - V * Probe.PlotHeight() / 256; };
    // One unit right of and two above node 1 at (60, 120), which is near enough to pick it.
    Probe.LeftPress(PlotX(61), yOf(122));
    EXPECT_EQ(Probe.SelectedNode(), 1);
    Probe.LeftPress(PlotX(66), yOf(120));
    EXPECT_EQ(Probe.SelectedNode(), -1) << "5 units away selects nothing";
    EXPECT_TRUE(Commands.empty());
}

// In the 3D view a click on a drawn node picks the node that point stands
// for: nodes without a value (y 0) or beyond the curve's length are not
// drawn, so the points after them belong to later nodes.
TEST_F(TMapChartMouse, AClickOnA3DNodePicksTheNodeItsPointStandsFor)
{
    Chart->SetViewMode(3);
    // Clears the curve first. The bytes that follow are written directly, after the normalising,
    // so the node without a value and the one at 230 keep their places.
    SetMultiplier({});
    // Node 1 has an x but no value, node 3 lies beyond the curve's end.
    SetBytes(64, { 0, 100, 40, 0, 80, 120, 230, 90, 150, 110 });
    const QImage picture = Render();
    // The drawn nodes: squares with a black edge around a purple inside,
    // orange for the selected one.
    const QRgb purple = qRgb(0x80, 0x00, 0x80), orange = qRgb(0xFF, 0xA0, 0x00), black = qRgb(0, 0, 0);
    std::vector<QPoint> squares;
    for (int y = 0; y + 8 <= picture.height(); ++y)
        for (int x = 0; x + 8 <= picture.width(); ++x) {
            const QRgb inside = picture.pixel(x + 3, y + 3);
            bool square = (inside == purple || inside == orange) && picture.pixel(x + 4, y + 4) == inside;
            // A match needs eight black pixels along both the top row and the left column, with
            // the same fill at two inner points, so plain lines and other purple areas are passed
            // over.
            for (int i = 0; square && i < 8; ++i)
                square = picture.pixel(x + i, y) == black && picture.pixel(x, y + i) == black;
            if (square)
                squares.push_back({ x + 4, y + 4 });
        }
    // Of the five nodes written, 1 has y 0 and 3 lies at 230, past the end at 200. Nodes 0, 2 and
    // 4 remain, plus the end node 15.
    ASSERT_EQ(squares.size(), 4u) << "nodes 0, 2, 4 and 15";
    std::set<int> picked;
    for (const QPoint& at : squares) {
        QTest::mousePress(Chart.get(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(Chart.get(), Qt::LeftButton, {}, at);
        picked.insert(Probe.SelectedNode());
    }
    // Had the chart counted drawn points instead of nodes, the picks would be 0 to 3. A set is
    // used because the scan order on screen need not be the node order.
    EXPECT_EQ(picked, (std::set<int>{ 0, 2, 4, 15 }));
}

TEST_F(TMapChartMouse, TheCorrectionPlotPicksAndInsertsOnlyOnAShownCurve)
{
    Model.Settings[119] = 0x04;
    SetBytes(160, { 98, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 228, 160 });
    // The RPM option is unticked so that the view shows the gas-temperature curve and not the
    // grid.
    Probe.Option(TWykres3D::coRpmCorrection).Checked = false;
    Probe.Option(TWykres3D::coGasTempCurve).Checked = true;
    Chart->SetViewMode(5);
    Render();
    const int left = Probe.PlotLeft(), width = Probe.PlotWidth();
    // The axis runs from 98 to 228, 130 units, so 163 lies 65 units in; adding 129 rounds the
    // pixel up.
    const int xAt163 = left + (65 * width + 129) / 130;
    // The plot covers 64 to 192, so its middle is 128. The expected 130 is 100 + 65 * 60 / 130,
    // the curve's own value there.
    const int yMiddle = Probe.PlotBottom() - Probe.PlotHeight() / 2;
    // Filled with 7 so that a y taken from the buffer instead of the nodes would show.
    Model.CorrectionBuffer.fill(7);
    Commands.clear();
    Probe.RightPress(xAt163, yMiddle);
    EXPECT_EQ(Bytes(162, 2), (std::vector<int>{ 163, 130 })) << "y from the curve's own nodes";
    EXPECT_EQ(Probe.SelectedCorrection(), 1);
    // The arguments 162 and 2 match the two bytes of the new node, and command 13 names curve 2,
    // the gas-temperature curve.
    EXPECT_TRUE(Sent(0, 162, 2));
    EXPECT_TRUE(Sent(13, 2, 0));

    Probe.SelectedCorrection() = 0;
    Probe.LeftPress(xAt163 + 2, Probe.PlotBottom() - (130 - 64) * Probe.PlotHeight() / 128);
    EXPECT_EQ(Probe.SelectedCorrection(), 1);
    // Far from every node. Unlike the multiplier plot, where a miss gives -1, this plot keeps its
    // selection.
    Probe.LeftPress(left + width / 4, Probe.PlotBottom() - 4);
    EXPECT_EQ(Probe.SelectedCorrection(), 1) << "a miss keeps the selection";

    // Nodes 1 to 6 get positions 110 to 160; with the two ends, all eight are taken.
    for (int n = 1; n < 7; ++n)
        SetBytes(160 + 2 * n, { 100 + 10 * n, 128 });
    Commands.clear();
    Probe.RightPress(xAt163, yMiddle);
    EXPECT_TRUE(Commands.empty()) << "every node in use";

    // No curve option on: the settings at the old base stay untouched.
    SetBytes(0, { 4, 2 });
    Probe.Option(TWykres3D::coGasTempCurve).Checked = false;
    Chart->ResetCorrectionCurve();
    Render();
    // With no curve chosen the press must not write at the start of the settings, where 4 and 2
    // wait as markers.
    Probe.RightPress(xAt163, yMiddle);
    EXPECT_EQ(Bytes(0, 2), (std::vector<int>{ 4, 2 }));
}

TEST_F(TMapChartMouse, TheDragScalesSetMixtureAndIdleWithinTheirLimits)
{
    Advanced();
    suwak& mixture = Probe.MixtureScale();
    ASSERT_TRUE(mixture.Visible);
    // The press must land on the knob: only a scale that is being dragged follows the moves after
    // it.
    Probe.LeftPress(mixture.X, mixture.KnobY);
    ASSERT_TRUE(mixture.Dragging);
    Probe.Move(TShiftState() << ssLeft, mixture.X, mixture.Bottom);
    EXPECT_EQ(Model.Settings[95], 1) << "below the scale gives 1";
    // Fifty pixels above the top of the scale, clamped to its maximum of 200.
    Probe.Move(TShiftState() << ssLeft, mixture.X, mixture.Bottom - mixture.Height - 50);
    EXPECT_EQ(Model.Settings[95], 200);
    EXPECT_TRUE(Sent(14, 200, 0));
    Probe.Release(mixture.X, 0);

    // The idle scale is read after a fresh paint so that its knob position is current.
    Render();
    suwak& idle = Probe.IdleScale();
    ASSERT_TRUE(idle.Visible);
    Probe.LeftPress(idle.X, idle.KnobY);
    Probe.Move(TShiftState() << ssLeft, idle.X, 0);
    // The byte is the correction plus 128: the top gives 128 + 30 = 158, the bottom 128 - 30 = 98.
    EXPECT_EQ(Model.Settings[56], 158);
    Probe.Move(TShiftState() << ssLeft, idle.X, Chart->height());
    EXPECT_EQ(Model.Settings[56], 98);
    EXPECT_TRUE(Sent(0, 185, 2));

    // A scale too short for its travel ignores the drag.
    Model.Settings[56] = 128;
    // The idle scale is still held from the press above, as no release came in between; only its
    // height can stop this move.
    idle.Height = 45;
    Commands.clear();
    Probe.Move(TShiftState() << ssLeft, idle.X, 0);
    EXPECT_EQ(Model.Settings[56], 128);
    EXPECT_TRUE(Commands.empty());
}

TEST_F(TMapChartMouse, ADoubleClickOnAScaleStepsItsPlacementAndDragsNothing)
{
    Advanced();
    // A new chart starts with placement 2, so the first double click wraps to 0.
    const std::vector<int> modes = { 0, 1, 2 };
    for (int expected : modes) {
        // Each step moves the scale, so its knob has to be painted again before it can be hit.
        Render();
        suwak& mixture = Probe.MixtureScale();
        const bool hidden = Probe.LiveCursorHidden();
        Probe.Press(mbLeft, TShiftState() << ssLeft << ssDouble, mixture.X, mixture.KnobY);
        EXPECT_EQ(Probe.ScaleMode(), expected);
        EXPECT_EQ(Probe.LiveCursorHidden(), hidden);
        EXPECT_FALSE(mixture.Dragging);
        // A move with the button still held, as happens after a real double click; it must not
        // change the value.
        Probe.Move(TShiftState() << ssLeft, mixture.X, 0);
        EXPECT_TRUE(Commands.empty()) << "no value nobody chose";
    }
}

TEST_F(TMapChartMouse, TheScalesAreInertInTheStandardAlgorithm)
{
    SetMultiplier({ 0, 100 });
    SetBytes(56, { 128 });
    // The setters are called directly, without a mouse, so the refusal has to sit in them and not
    // in the press handling. Byte 95, the y of node 15, is where the flat mixture is stored.
    Chart->SetFlatMixture(50);
    Chart->SetIdleCorrection(140);
    EXPECT_EQ(Model.Settings[95], 100);
    EXPECT_EQ(Model.Settings[56], 128);
    EXPECT_TRUE(Commands.empty());
}

TEST_F(TMapChartMouse, TheViewBoxNeverTurnsToRotationsFortyToFortyNine)
{
    Chart->SetViewMode(3);
    // Tries every pixel column of the box, since the forbidden range could be reached from a few
    // neighbouring columns only.
    for (int x = Chart->width() - 55; x < Chart->width() - 4; ++x) {
        Probe.LeftPress(x, 30);
        EXPECT_FALSE(Probe.TargetRotation() >= 40 && Probe.TargetRotation() <= 49) << x;
        EXPECT_EQ(Probe.TargetElevation(), 52);
    }
    // The top left corner. Elevation falls two units per pixel: 100 at y 6 and 100 - 2 * 24 = 52
    // at y 30.
    Probe.LeftPress(Chart->width() - 55, 6);
    EXPECT_EQ(Probe.TargetRotation(), 0);
    EXPECT_EQ(Probe.TargetElevation(), 100);
    // A press sets targets only; the timer then turns the view towards them.
    EXPECT_TRUE(Probe.AnimationTimer()->Enabled());
}

TEST_F(TMapChartMouse, TakingTheFocusLeavesNoScaleForTheKeysToStep)
{
    Advanced();
    Chart->activateWindow();
    // Without an active window the widget would not get the keyboard focus, and the checks below
    // would mean nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Chart.get()));
    suwak& mixture = Probe.MixtureScale();
    QTest::mouseClick(Chart.get(), Qt::LeftButton, Qt::NoModifier, QPoint(mixture.X, mixture.KnobY));
    // The scale must be hot first, or finding it not hot later would prove nothing.
    ASSERT_TRUE(mixture.Hot);
    Chart->clearFocus();
    // Focus arrives as if by the Tab key, not by a click that could choose a scale itself.
    Chart->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Chart->hasFocus(); }));
    EXPECT_FALSE(mixture.Hot);
    EXPECT_FALSE(Probe.IdleScale().Hot);
    Commands.clear();
    const int mixtureBefore = Model.Settings[95];
    QTest::keyClick(Chart.get(), Qt::Key_Up);
    EXPECT_EQ(Model.Settings[95], mixtureBefore);
    EXPECT_TRUE(Commands.empty());
}

TEST_F(TMapChartMouse, TheOwnerHearsTheKeysAndMovesAfterTheChart)
{
    struct TOwner {
        std::vector<int> Keys;
        int Moves = 0;
        void Key(TObject*, std::uint16_t& Key, TShiftState) { Keys.push_back(Key); }
        void Move(TObject*, TShiftState, int, int) { ++Moves; }
    } owner;
    Chart->OnKeyDown = TKeyEvent(&owner, &TOwner::Key);
    Chart->OnMouseMove = TMouseMoveEvent(&owner, &TOwner::Move);
    QTest::keyClick(Chart.get(), Qt::Key_Up);
    QTest::mousePress(Chart.get(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
    QTest::mouseMove(Chart.get(), QPoint(310, 305));
    QTest::mouseRelease(Chart.get(), Qt::LeftButton, Qt::NoModifier, QPoint(310, 305));
    EXPECT_EQ(owner.Keys, std::vector<int>{ VK_UP });
    // At least one, because the number of move events delivered is not fixed.
    EXPECT_GE(owner.Moves, 1);
}

// One row of the option table. Prepare sets the bits the option depends on; it runs after the
// settings are zeroed and before the view is chosen, so the view change already sees them.
struct TOptionCase {
    const char* Name;
    int View;
    std::function<void(TMapChartMouse&, TWykres3DProbe&, TSterownik&)> Prepare;
    int Option;
    std::array<int, 3> Command;
};

TEST_F(TMapChartMouse, EachOptionRaisesItsCommand)
{
    const auto none = [](TMapChartMouse&, TWykres3DProbe&, TSterownik&) {};
    // 0x0E joins the bits 0x02, 0x04 and 0x08 of the three curves, and hardware 20 satisfies the
    // pressure curve as well.
    const auto curves = [](TMapChartMouse&, TWykres3DProbe& P, TSterownik& M) {
        M.Settings[119] = 0x0E;
        M.ActiveBlock[TIdentyfikacjaSterownika::HardwareNumber] = 20;
        P.Option(TWykres3D::coRpmCorrection).Checked = false;
    };
    const auto banks = [](TMapChartMouse&, TWykres3DProbe& P, TSterownik& M) {
        M.Settings[118] = 0x40;
        P.Option(TWykres3D::coRpmCorrection).Checked = true;
    };
    const auto advanced = [](TMapChartMouse&, TWykres3DProbe&, TSterownik& M) {
        M.Settings[63] = 1;
        M.Settings[119] = 0x20;
    };
    const auto adjusted = [](TMapChartMouse&, TWykres3DProbe& P, TSterownik& M) {
        M.Settings[63] = 1;
        P.SetAdjustVerdict(1);
    };
    // An option can mean different commands in different views: deleting the petrol map is 1 in
    // view 0 but 17 in view 6, and adaptation sends 16 with 1 or with 2.
    const std::vector<TOptionCase> cases = {
        { "calibration", 0, none, TWykres3D::coCalibrate, { 11, 0, 0 } },
        { "advanced algorithm", 0, none, TWykres3D::coAdvanced, { 8, 1, 0 } },
        { "petrol map", 0, none, TWykres3D::coDeletePetrolMap, { 1, 0, 0 } },
        { "gas map", 1, none, TWykres3D::coDeleteGasMap, { 2, 0, 0 } },
        { "OBD petrol map", 6, none, TWykres3D::coDeletePetrolMap, { 17, 0, 0 } },
        { "OBD gas map", 6, none, TWykres3D::coDeleteGasMap, { 18, 0, 0 } },
        { "correction curve", 5, curves, TWykres3D::coDeleteCorrection, { 9, 100, 0 } },
        { "RPM correction", 5, banks, TWykres3D::coDeleteCorrection, { 10, 100, 0 } },
        { "gas-temperature curve", 5, curves, TWykres3D::coGasTempCurve, { 12, 2, 0 } },
        { "reducer-temperature curve", 5, curves, TWykres3D::coReducerTempCurve, { 12, 1, 0 } },
        { "gas-pressure curve", 5, curves, TWykres3D::coGasPressureCurve, { 12, 0, 0 } },
        { "bank 1 to bank 2", 5, banks, TWykres3D::coCopyB1ToB2, { 21, 0, 0 } },
        { "bank 2 to bank 1", 5, banks, TWykres3D::coCopyB2ToB1, { 22, 0, 0 } },
        { "adaptation", 0, advanced, TWykres3D::coAdaptation, { 16, 1, 0 } },
        { "adjustment", 1, adjusted, TWykres3D::coAdjust, { 15, 0, 0 } },
        { "adaptation of OBD maps", 6, advanced, TWykres3D::coAdaptation, { 16, 2, 0 } },
    };
    for (const auto& c : cases) {
        Model.Settings.fill(0);
        // Option ticks outlive a round, so this one is set back before Prepare may change it.
        Probe.Option(TWykres3D::coRpmCorrection).Checked = true;
        c.Prepare(*this, Probe, Model);
        Chart->SetViewMode(c.View);
        Render();
        const przycisk& option = Probe.Option(c.Option);
        ASSERT_TRUE(option.Visible) << c.Name;
        // Cleared after the view change, which in view 5 can itself ask for a curve with command
        // 12 and so fake the expected result.
        Commands.clear();
        Probe.LeftPress((option.Bounds[0] + option.Bounds[2]) / 2, (option.Bounds[1] + option.Bounds[3]) / 2);
        EXPECT_TRUE(Sent(c.Command[0], c.Command[1], c.Command[2])) << c.Name;
    }
}

TEST_F(TMapChartMouse, OptionsSteppingTheTablesAndTheMapSets)
{
    Probe.Option(TWykres3D::coRpmCorrection).Checked = true;
    Chart->SetViewMode(5);
    Render();
    // Renders before each click because the one before may have moved or hidden options.
    const auto click = [this](int Index) {
        Render();
        const przycisk& option = Probe.Option(Index);
        ASSERT_TRUE(option.Visible) << Index;
        Probe.LeftPress((option.Bounds[0] + option.Bounds[2]) / 2, (option.Bounds[1] + option.Bounds[3]) / 2);
    };
    click(TWykres3D::coTable);
    EXPECT_EQ(Probe.TableKind(), 1);
    EXPECT_TRUE(Probe.Option(TWykres3D::coTable).Checked);
    click(TWykres3D::coTable);
    EXPECT_EQ(Probe.TableKind(), 2);
    // The tick does not simply mean that a table kind is chosen: it is set at kind 1 and clear at
    // kind 2.
    EXPECT_FALSE(Probe.Option(TWykres3D::coTable).Checked);
    click(TWykres3D::coTable);
    EXPECT_EQ(Probe.TableKind(), 0);
    EXPECT_EQ(Probe.Elevation(), 100) << "an option click parks the 3D view";

    Chart->SetViewMode(6);
    // Four map sets in a ring, starting from 0.
    for (int expected : { 1, 2, 3, 0 }) {
        click(TWykres3D::coBank);
        EXPECT_EQ(Probe.ObdMapSet(), expected);
    }
}

} // namespace
