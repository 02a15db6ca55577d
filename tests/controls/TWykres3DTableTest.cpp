// The map chart's tables: the RPM-correction grid edited with its keys and
// painted cell by cell, the text fitting, the in-chart table's overlays and
// the curve painters' nodes, labels and range repair, judged by pixels.
#include "MapChartFixture.h"
#include "controls/MapTableText.h"
#include "platform/vcl/TCanvas.h"

#include <QPainter>

namespace {

// TColor holds blue in the high byte and red in the low one, so these look reversed beside RGB
// notation.
constexpr TColor Red = 0x0000FF;
constexpr TColor Blue = 0xFF0000;

// Both banks start at 100, which means no correction, and each map row takes 32 bytes of which the
// table uses 25. The grid counts its rows from the top and the map from the bottom: cell (1, 25)
// is byte 0, cell (1, 1) byte 24 and cell (20, 1) byte 19 * 32 + 24 = 632.
class TMapChartTable : public MapChartTest {
protected:
    void SetUp() override
    {
        MapChartTest::SetUp();
        Model.Bank1Correction.fill(100);
        Model.Bank2Correction.fill(100);
        Chart->show();
        Chart->SetViewMode(5);
        Probe.Option(TWykres3D::coRpmCorrection).Checked = true;
        Probe.Option(TWykres3D::coTable).Checked = false;
        Chart->UpdateTableGrid();
        Commands.clear();
    }
    void Select(int Left, int Top, int Right, int Bottom) { Probe.Grid()->SetSelection({ Left, Top, Right, Bottom }); }
    // Bank-1 byte of grid cell (Column, Row).
    std::uint8_t& GridCell(int Column, int Row) { return Model.Bank1Correction[(Column - 1) * 32 + 25 - Row]; }
    // Pixels of the colour inside the rectangle.
    static int Count(const QImage& Image, int Left, int Top, int Right, int Bottom, TColor Color)
    {
        int n = 0;
        for (int x = std::max(Left, 0); x < std::min(Right, Image.width()); ++x)
            for (int y = std::max(Top, 0); y < std::min(Bottom, Image.height()); ++y)
                n += PixelOf(Image, x, y) == Color;
        return n;
    }
};

struct TGridKeyCase {
    int Value;
    Qt::KeyboardModifiers Modifiers;
    int Expected;
};

// Up adds 1, or 5 with Shift, and the result is then clipped: 148 + 5 gives 150, and 160, already
// outside, comes back to 150.
TEST_F(TMapChartTable, CtrlArrowsStepTheSelectedCellsWithinFiftyToOneHundredFifty)
{
    const TGridKeyCase cases[] = {
        { 148, Qt::ControlModifier, 149 },
        { 148, Qt::ControlModifier | Qt::ShiftModifier, 150 },
        { 160, Qt::ControlModifier, 150 },
        { 52, Qt::ControlModifier | Qt::ShiftModifier, 57 },
        { 50, Qt::ControlModifier, 51 },
    };
    for (const auto& c : cases) {
        Select(1, 25, 1, 25);
        GridCell(1, 25) = static_cast<std::uint8_t>(c.Value);
        Commands.clear();
        Probe.Key(Qt::Key_Up, c.Modifiers);
        EXPECT_EQ(GridCell(1, 25), c.Expected) << c.Value;
        EXPECT_EQ(Commands, (std::vector<std::array<int, 3>>{ { 4, 0, 1 } }));
    }
    Select(2, 3, 3, 4);
    Probe.Key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(GridCell(2, 3), 99);
    EXPECT_EQ(GridCell(3, 4), 99);
    EXPECT_EQ(GridCell(4, 4), 100);
    // A command carries a start and a length, counted in cells at 25 per column. The first
    // selected cell, (2, 4), is 25 + 21 = 46 and the last, (3, 3), is 50 + 22 = 72, so 27 cells
    // are sent, including the unselected ones between them.
    EXPECT_EQ(Commands.back(), (std::array<int, 3>{ 4, 25 * 2 - 4, 25 + 2 }));
}

TEST_F(TMapChartTable, DeleteClearsTheSelectionAndCountsFromEitherCorner)
{
    GridCell(1, 25) = 120;
    Select(1, 25, 1, 25);
    Probe.Key(Qt::Key_Delete);
    EXPECT_EQ(GridCell(1, 25), 100);
    // The opposite corner of the table: 19 * 25 + 24 gives start 499 in the command, although the
    // byte lies at 632.
    GridCell(20, 1) = 80;
    Select(20, 1, 20, 1);
    Probe.Key(Qt::Key_Delete);
    EXPECT_EQ(GridCell(20, 1), 100);
    EXPECT_EQ(Commands, (std::vector<std::array<int, 3>>{ { 4, 0, 1 }, { 4, 499, 1 } }));
}

// Both steps act on the selected cell, which gains 2 while the others gain 1. Only one command
// follows, for all 500 cells, so the selection step must not send its own.
TEST_F(TMapChartTable, CtrlAltArrowsStepTheSelectionAndThenEveryCell)
{
    Select(5, 5, 5, 5);
    QTest::keyClick(Probe.Grid(), Qt::Key_Up, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(GridCell(5, 5), 102);
    EXPECT_EQ(GridCell(6, 5), 101);
    EXPECT_EQ(GridCell(1, 1), 101);
    EXPECT_EQ(Commands, (std::vector<std::array<int, 3>>{ { 4, 0, 500 } }));
    EXPECT_EQ(Probe.Grid()->Selection(), (TGridRect{ 5, 5, 5, 5 })) << "the grid did not move";
}

TEST_F(TMapChartTable, AltArrowsChangeEveryCellAndKeepTheCursor)
{
    Select(5, 5, 5, 5);
    Probe.Key(Qt::Key_Down, Qt::AltModifier);
    for (int c = 1; c <= 20; ++c)
        for (int r = 1; r <= 25; ++r)
            ASSERT_EQ(GridCell(c, r), 99);
    // Byte 25 is the first of the 7 spare bytes after the 25 cells of grid column 1; a loop over
    // the whole array would change it.
    EXPECT_EQ(Model.Bank1Correction[25], 100) << "rows beyond the table stay";
    EXPECT_EQ(Commands, (std::vector<std::array<int, 3>>{ { 4, 0, 500 } }));
    EXPECT_EQ(Probe.Grid()->Selection(), (TGridRect{ 5, 5, 5, 5 }));

    Probe.Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Probe.Grid()->Selection(), (TGridRect{ 1, 1, 20, 25 }));

    // Space moves the selection to the live cell. Index 3 becomes column 4 because of the heading
    // column, and index 2 becomes row 25 - 2 = 23 because grid rows run downwards.
    Probe.SetLiveCell(3, 0, 2);
    Probe.Key(Qt::Key_Space);
    EXPECT_EQ(Probe.Grid()->Selection(), (TGridRect{ 4, 23, 4, 23 }));
}

TEST_F(TMapChartTable, TheSecondBankIsShownAndWrittenOnlyWhenTheControllerHasIt)
{
    const auto cornerClick = [this] { Probe.Grid()->OnMouseDown(Probe.Grid(), mbLeft, TShiftState() << ssLeft, 1, 1); };
    cornerClick();
    EXPECT_FALSE(Probe.SecondBank()) << "one bank only";
    Model.Settings[118] = 0x40;
    cornerClick();
    EXPECT_TRUE(Probe.SecondBank());
    Select(1, 25, 1, 25);
    Probe.Key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Model.Bank2Correction[0], 101);
    EXPECT_EQ(Model.Bank1Correction[0], 100);
    EXPECT_EQ(Commands.back(), (std::array<int, 3>{ 20, 0, 1 }));

    // The bank flag outlives the controller's second bank: bank 1 is edited.
    Model.Settings[118] = 0;
    Probe.Key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Model.Bank1Correction[0], 101);
    EXPECT_EQ(Commands.back(), (std::array<int, 3>{ 4, 0, 1 }));
}

TEST_F(TMapChartTable, GridCellsShowTheirCorrectionInColour)
{
    GridCell(3, 10) = 150;
    GridCell(4, 10) = 250;
    GridCell(5, 10) = 0;
    // Moves the selection out of the way, since its green would hide the colours tested in the
    // other cells.
    Select(20, 25, 20, 25);
    const QImage image = Probe.Grid()->grab().toImage();
    const int pw = Probe.Grid()->DefaultColWidth() + 1, ph = Probe.Grid()->DefaultRowHeight() + 1;
    // Widget pixels of a cell: one border pixel, then the pitch.
    const auto cell = [&](int Column, int Row, TColor Color) {
        return Count(image, 1 + Column * pw, 1 + Row * ph, Column * pw + pw, Row * ph + ph, Color);
    };
    const int area = (pw - 1) * (ph - 1);
    EXPECT_GT(cell(3, 10, 0x7F7FFF), area / 2) << "150 is 50 % on (255, 127, 127)";
    EXPECT_GT(cell(3, 10, 0), 0) << "its text is black";
    // 250 is +150 %, for which the faded channels would fall below zero and spoil the colour if
    // they were not limited.
    EXPECT_GT(cell(4, 10, 0x0000FF), area / 2) << "beyond 99 % the red stays red";
    EXPECT_GT(cell(5, 10, 0xFF0000), area / 2) << "below -99 % the blue stays blue";
    EXPECT_GT(cell(6, 10, 0xFFFFFF), area / 2) << "no correction is white";
    EXPECT_GT(cell(6, 10, 0xC0C0C0), 0) << "its 0 is silver";
    EXPECT_EQ(cell(6, 10, 0), 0);
    EXPECT_GT(cell(20, 25, 0x8000), area / 2) << "the selection";
    EXPECT_EQ(PixelOf(image, 0, 0), 0) << "a single black border";
    EXPECT_EQ(PixelOf(image, 1, 1), PixelOf(image, 2, 2)) << "no second border inside";
}

TEST_F(TMapChartTable, TableDetailsToggleOnlyWhereATableShowsMaps)
{
    const std::pair<int, bool> views[] = { { 4, true }, { 6, true }, { 0, false }, { 2, false } };
    for (const auto& [view, toggles] : views) {
        Chart->SetViewMode(view);
        Probe.TableDetails() = false;
        Chart->ToggleTableDetails();
        EXPECT_EQ(Probe.TableDetails(), toggles) << view;
    }
    Chart->SetViewMode(4);
    Probe.Option(TWykres3D::coShowPetrol).Checked = false;
    Probe.Option(TWykres3D::coShowGas).Checked = false;
    Probe.TableDetails() = false;
    Chart->ToggleTableDetails();
    EXPECT_FALSE(Probe.TableDetails()) << "no map shown";
}

// The in-chart table of the maps on a chart as low as the readings panel
// leaves it at the window's first size: its column headings in navy ink,
// each a readable height and on a face of its own, none touching another.
TEST_F(TMapChartTable, ColumnHeadingsStayReadableOnLowRowsEachOverItsOwnColumns)
{
    Chart->SetViewMode(4);
    Probe.Option(TWykres3D::coColumns).Checked = true;
    Chart->resize(480, 330);
    Chart->UpdateTableGrid();
    const QImage image = Render();
    ASSERT_LT(Probe.CellHeight(), 8) << "rows lower than a readable heading";
    const int bottom = Probe.CellBottom() - 25 * Probe.CellHeight(), top = bottom - Probe.HeadingHeight();
    const int left = Probe.CellLeft() + Probe.CellWidth(), right = Probe.CellLeft() + 21 * Probe.CellWidth();
    // Navy has far more blue than red; the margin of 40 can also take in softened glyph edges and
    // leaves out grey, black and white.
    const auto ink = [&](int X, int Y) {
        const QColor colour = image.pixelColor(X, Y);
        return colour.blue() - colour.red() > 40;
    };
    // The ink's height, and its runs along the row.
    int inkTop = bottom, inkBottom = top;
    std::vector<std::pair<int, int>> runs;
    for (int x = left; x < right; ++x) {
        bool column = false;
        for (int y = std::max(top, 0); y < bottom; ++y)
            if (ink(x, y)) {
                column = true;
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
            }
        // A gap of even one empty pixel column starts a new run, so the digits of one number can
        // be separate runs until they are joined below.
        if (column && (runs.empty() || runs.back().second < x - 1))
            runs.push_back({ x, x });
        else if (column)
            runs.back().second = x;
    }
    EXPECT_GE(inkBottom - inkTop + 1, 7) << "digits as high as a readable font draws them";
    // Runs of one heading's digits lie closer than two headings do.
    std::vector<std::pair<int, int>> headings;
    for (const auto& run : runs)
        if (!headings.empty() && run.first - headings.back().second <= 3)
            headings.back().second = run.second;
        else
            headings.push_back(run);
    ASSERT_GE(headings.size(), 5u);
    ASSERT_LE(headings.size(), 20u);
    // With 10 headings each stands over 2 columns. Heading 0 then belongs to column 2 and may use
    // the widths of columns 1 and 2. Each span ends where the next begins and the limits are
    // strict, so neighbours cannot touch.
    const int across = 20 / static_cast<int>(headings.size());
    for (std::size_t i = 0; i < headings.size(); ++i) {
        // Heading i ends over its own column, inside the columns it stands over.
        const int column = static_cast<int>(i + 1) * across;
        const int spanLeft = Probe.CellLeft() + (column - across + 1) * Probe.CellWidth();
        const int spanRight = Probe.CellLeft() + (column + 1) * Probe.CellWidth();
        EXPECT_GT(headings[i].first, spanLeft) << i;
        EXPECT_LT(headings[i].second, spanRight) << i;
    }
}

TEST_F(TMapChartTable, FitTextPrefersTheNarrowerVariantThatStillFits)
{
    QImage image(200, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    TCanvas canvas;
    canvas.SetHandle(&painter);
    using MapTableText::FitText;
    TSize extent;
    const QString narrowWide[2] = { QStringLiteral("00"), QStringLiteral("0000") };
    EXPECT_EQ(FitText(&canvas, { 100, 20 }, narrowWide, 2, 8, extent), 1) << "both narrower: the nearer fit";
    EXPECT_LE(extent.cx, 100);
    const QString wideFirst[2] = { QStringLiteral("000000000000"), QStringLiteral("00") };
    EXPECT_EQ(FitText(&canvas, { 100, 20 }, wideFirst, 2, 8, extent), 1) << "narrower ranks above wider";
    EXPECT_EQ(FitText(&canvas, { 100, 20 }, wideFirst, 2, 30, extent), 0) << "unless it falls below the minimum";
    // Without any texts the box itself comes back as the extent, and the font takes the box
    // height.
    EXPECT_EQ(FitText(&canvas, { 100, 20 }, nullptr, 0, 12, extent), 0);
    EXPECT_EQ(extent, (TSize{ 100, 20 }));
    EXPECT_EQ(canvas.Font()->Height(), 20);
}

class TMapChartOverlay : public TMapChartTable {
protected:
    void SetUp() override
    {
        TMapChartTable::SetUp();
        Probe.FilterMaps() = false;
        // Cells large enough for solid glyphs.
        Chart->resize(1600, 1200);
    }
    // Screen rectangle of map cell (rpm row R, load column C) in the table.
    QRect CellRect(int R, int C)
    {
        // Rpm runs to the right and load upwards from CellBottom. The offset by 1 and the size
        // less 1 keep the grid lines out, so their colour is not counted.
        const int cw = Probe.CellWidth(), ch = Probe.CellHeight();
        return { (R + 1) * cw + Probe.CellLeft() + 1, Probe.CellBottom() - (C + 1) * ch + 1, cw - 1, ch - 1 };
    }
    QRect BlockRect(int R, int C)
    {
        // A block is 4 rpm rows by 5 load columns. Its top edge is that of its highest load
        // column, hence C + 5: block (4, 0) spans rpm rows 4 to 7 and load columns 0 to 4.
        const int cw = Probe.CellWidth(), ch = Probe.CellHeight();
        return { (R + 1) * cw + Probe.CellLeft() + 1, Probe.CellBottom() - (C + 5) * ch + 1, 4 * cw - 1, 5 * ch - 1 };
    }
    int CountIn(const QImage& Image, const QRect& R, TColor Color)
    {
        // QRect's right() and bottom() are the last pixels inside, while Count stops before its
        // limits, hence the 1 added.
        return Count(Image, R.left(), R.top(), R.right() + 1, R.bottom() + 1, Color);
    }
};

TEST_F(TMapChartOverlay, InjectionTimesShowPerBlockOnlyWithTwoCellsAndPerCellInDetail)
{
    Chart->SetViewMode(4);
    auto& p = Probe.PetrolCopy();
    auto& g = Probe.GasCopy();
    // Block (0, 0): two cells 2.0 ms richer on petrol; block (4, 0): one.
    for (int at : { 0 * 32 + 0, 1 * 32 + 1, 4 * 32 + 0 }) {
        p[at] = 60;
        g[at] = 40;
    }
    QImage image = Render();
    EXPECT_GT(CountIn(image, BlockRect(0, 0), Red), 0);
    EXPECT_EQ(CountIn(image, BlockRect(4, 0), Red), 0) << "a block with one cell shows no value";

    Probe.TableDetails() = true;
    image = Render();
    EXPECT_GT(CountIn(image, CellRect(4, 0), Red), 0) << "each cell shows its own value";
    // Cell (7, 3) lies in the same block as (4, 0) but is empty, so a value still written for the
    // whole block could show here.
    EXPECT_EQ(CountIn(image, CellRect(7, 3), Red), 0);
}

// A difference towards petrol is written in red, one towards gas in blue. The pairs lean opposite
// ways by 138 - 128 = 10, so the colour tells which pair was drawn.
TEST_F(TMapChartOverlay, ObdValuesShowBothPairsAndFollowTheSignBit)
{
    Chart->SetViewMode(6);
    Probe.TableDetails() = true;
    // Pair 1 leans 10 units to petrol, pair 2 10 units to gas.
    Model.ObdMaps[0][2 * 32 + 3] = 138;
    Model.ObdMaps[1][2 * 32 + 3] = 128;
    Model.ObdMaps[2][2 * 32 + 3] = 128;
    Model.ObdMaps[3][2 * 32 + 3] = 138;
    Probe.ObdSet() = 3;
    QImage image = Render();
    EXPECT_GT(CountIn(image, CellRect(2, 3), Red), 0);
    EXPECT_GT(CountIn(image, CellRect(2, 3), Blue), 0) << "set 3 shows the second pair too";

    Probe.ObdSet() = 0;
    image = Render();
    EXPECT_GT(CountIn(image, CellRect(2, 3), Red), 0);
    EXPECT_EQ(CountIn(image, CellRect(2, 3), Blue), 0);
    Model.Settings[190] = 2;
    image = Render();
    EXPECT_EQ(CountIn(image, CellRect(2, 3), Red), 0) << "the sign bit turns the value round";
    EXPECT_GT(CountIn(image, CellRect(2, 3), Blue), 0);
}

class TMapChartCurvePaint : public MapChartTest {
protected:
    void SetUp() override
    {
        MapChartTest::SetUp();
        Chart->show();
        Chart->activateWindow();
        Chart->setFocus();
        // Activation comes later through the event loop, so the setup waits for it. A failure here
        // is fatal in SetUp and the test body does not run.
        ASSERT_TRUE(QTest::qWaitFor([this] { return Chart->hasFocus(); }, 30000));
    }
    // The label text as the chart writes it, drawn alone, as wide as the
    // text.
    static QImage Label(const QString& Text)
    {
        TCanvas canvas;
        canvas.Font()->SetSize(8);
        const TSize size = canvas.TextExtent(Text);
        QImage image(size.cx, size.cy, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        canvas.SetHandle(&painter);
        canvas.Font()->SetColor(0);
        canvas.Brush()->SetColor(0xC4FFFF);
        canvas.TextOut(0, 0, Text);
        // The painter was declared after the canvas and is destroyed before it, so the canvas must
        // let go of it here.
        canvas.SetHandle(nullptr);
        return image;
    }
};

TEST_F(TMapChartCurvePaint, TheSelectedCorrectionNodeIsLabelledInPercent)
{
    Model.Settings[119] = 0x04;
    Probe.Option(TWykres3D::coRpmCorrection).Checked = false;
    Probe.Option(TWykres3D::coGasTempCurve).Checked = true;
    Chart->SetViewMode(5);
    // The label is (y - 128) * 100 / 128 cut towards zero, with a plus only above 128: 129 gives
    // 0.78 and "+0%", 127 gives -0.78 and "0%", 100 gives -21.9 and "-21%".
    const std::pair<int, const char*> cases[] = { { 129, "+0%" }, { 130, "+1%" }, { 127, "0%" }, { 100, "-21%" } };
    for (const auto& [y, text] : cases) {
        // Eight pairs of position and value. The zero pairs are unused, so nodes 0 and 1 and the
        // end node in slot 7 make the three points expected below.
        SetBytes(160, { 98, 128, 150, y, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 228, 128 });
        Probe.SelectedCorrection() = 1;
        const QImage image = Render();
        ASSERT_EQ(Probe.CorrectionPointCount(), 3);
        const TPoint p = Probe.CorrectionPoint(1);
        EXPECT_EQ(PixelOf(image, p.X, p.Y), 0x00A0FF) << "the selected node is orange";
        EXPECT_EQ(PixelOf(image, Probe.CorrectionPoint(0).X, Probe.CorrectionPoint(0).Y), 0x800080);
        const QImage expected = Label(QString::fromUtf8(text));
        const QImage shown = image.copy(p.X + 3, p.Y + 15, expected.width(), expected.height());
        // Only dark against light is compared, so the label's background shade need not match.
        const auto dark = [](const QImage& Image, int X, int Y) { return qGray(Image.pixel(X, Y)) < 96; };
        int differing = 0, inked = 0;
        for (int x = 0; x < expected.width(); ++x)
            for (int yy = 0; yy < expected.height(); ++yy) {
                const bool ink = dark(expected, x, yy);
                inked += ink;
                differing += ink != dark(shown, x, yy);
            }
        EXPECT_GT(inked, 0);
        EXPECT_EQ(differing, 0) << text;
    }
}

TEST_F(TMapChartCurvePaint, MultiplierNodesAreDrawnAndTheRangeRepairedWhilePainting)
{
    Chart->SetViewMode(2);
    // Node n sits at bytes 64 + 2n and 65 + 2n, so bytes 94 and 95 are node 15, the end of the
    // curve. Position 210 is past the range of 200, leaving positions 0, 80 and 200.
    SetBytes(64, { 0, 100, 80, 120, 210, 90 });
    SetBytes(94, { 200, 100 });
    Probe.SelectedNode() = 1;
    QImage image = Render();
    ASSERT_EQ(Probe.NodePointCount(), 3) << "a node beyond the range is not drawn";
    EXPECT_EQ(PixelOf(image, Probe.NodePoint(1).X, Probe.NodePoint(1).Y), 0x00A0FF);
    EXPECT_EQ(PixelOf(image, Probe.NodePoint(0).X, Probe.NodePoint(0).Y), 0x800080);
    const int x80 = Probe.PlotLeft() + 80 * Probe.PlotWidth() / 200 + 1;
    EXPECT_EQ(Probe.NodePoint(1).X, x80);
    // The factor 0.004 makes the plot height 250 units, so 120 lies at 0.48 of it.
    EXPECT_EQ(Probe.NodePoint(1).Y, static_cast<int>(Probe.PlotBottom() - 120 * Probe.PlotHeight() * 0.004 + 1));

    // Painting with the wider range finds the end node still at 200 and moves it to 255. The 32
    // curve bytes are announced first, then command 3 follows.
    Probe.ExtendedRange() = true;
    Commands.clear();
    Render();
    // The commands need not be out when the paint returns, so the test waits for both before it
    // reads them.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Commands.size() >= 2; }, 30000));
    EXPECT_EQ(Model.Settings[94], 255);
    EXPECT_EQ(Commands[0], (std::array<int, 3>{ 0, 64, 32 }));
    EXPECT_EQ(Commands[1], (std::array<int, 3>{ 3, 0, 256 }));

    // Back at the normal range the end node returns to 200, and the node at 210 no longer fits, so
    // both its position and its value are cleared.
    Probe.ExtendedRange() = false;
    Commands.clear();
    Render();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Commands.size() >= 2; }, 30000));
    EXPECT_EQ(Model.Settings[94], 200);
    EXPECT_EQ(Bytes(68, 2), (std::vector<int>{ 0, 0 })) << "a middle node at 200 or beyond goes";

    Model.Settings[63] = 1;
    Render();
    EXPECT_EQ(Probe.SelectedNode(), 15) << "the Advanced algorithm keeps node 15 selected";
}

// The repair keeps position 98, sets its value to the neutral 128 and adds the end node (228, 128)
// in slot 7. The lone 140 is lost, and the result is a flat curve that corrects nothing.
TEST_F(TMapChartCurvePaint, ACorrectionCurveWithOneNodeIsResetWhilePainting)
{
    Model.Settings[119] = 0x02;
    Probe.Option(TWykres3D::coRpmCorrection).Checked = false;
    Probe.Option(TWykres3D::coReducerTempCurve).Checked = true;
    Chart->SetViewMode(5);
    SetBytes(144, { 98, 140, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 });
    Commands.clear();
    Render();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Commands.size() >= 2; }, 30000));
    EXPECT_EQ(Bytes(144, 16), (std::vector<int>{ 98, 128, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 228, 128 }));
    EXPECT_TRUE(Sent(13, 1, 0));
}

} // namespace
