/*
 * Handles the table views: the editable correction grid, and the table drawn inside the chart,
 * with their selection, keys, mouse and painting. Both put the map's first index across and its
 * second index upward, so screen rows run opposite to map rows. Edits go straight into the
 * controller's correction bank and are then sent as one range of cells. FTableSelection mirrors
 * the grid's selection in advanced mode, and the live position highlights a cell and places the
 * cross lines in both tables.
 */
#include "controls/TWykres3D.h"

#include "controller/TSterownik.h"
#include "controls/MapTableText.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TControlCanvas.h"
#include "platform/vcl/VirtualKeys.h"

#include <algorithm>

using namespace MapTableText;

namespace {

constexpr TColor HeaderFace = 0xF0F0F0;
// TColor holds blue in the high byte and red in the low one, so this is an orange. It marks the
// live cell while the cross lines are hidden; the paler shade below is used while they are drawn.
constexpr TColor LiveCell = 0x33BBFF;
constexpr TColor LiveCellShown = 0xAAEEFF;

// The text right-aligned in a box of the fitted width centred in the cell,
// and centred by the fitted height.
void CellText(TCanvas* Canvas, const TRect& Cell, const QString& Text, const TSize& Extent)
{
    Canvas->Brush()->SetStyle(bsClear);
    const int right = Cell.Left + (Cell.Width() + Extent.cx) / 2;
    const TSize size = Canvas->TextExtent(Text);
    Canvas->TextOut(right - size.cx, Cell.Top + (Cell.Height() - Extent.cy) / 2, Text);
}

// Cells lie one pixel apart, so the grown outlines of two neighbours fall on the same dividing
// line.
TRect Inflated(const TRect& Cell)
{
    return { Cell.Left - 1, Cell.Top - 1, Cell.Right + 1, Cell.Bottom + 1 };
}

QString AxisValue(const TAxisText& Axis, double Value)
{
    return Format(QString::fromLatin1(Axis.Format), { Value });
}

} // namespace

// ---- views and selection ----------------------------------------------------

bool TWykres3D::IsRpmTableView() const
{
    return FViewMode == 4 || (FViewMode == 5 && FOptions[coRpmCorrection].Checked && FOptions[coTable].Checked);
}

bool TWykres3D::IsObdTableView() const
{
    return FViewMode == 6 || (FViewMode == 5 && FOptions[coRpmCorrection].Checked && FOptions[coObd].Checked);
}

// Needs a controller, since it dereferences FController unchecked. The pointer leads into the
// controller's own data, so writing through it changes the stored correction.
std::uint8_t* TWykres3D::ShownRpmCorrectionMap() const
{
    // The second bank exists only on controllers that say so.
    const bool second = FSecondBank && (Img(118) & 0x40);
    return second ? FController->Bank2Correction.data() : FController->Bank1Correction.data();
}

QString TWykres3D::BankLabel() const
{
    // Uses the same condition as ShownRpmCorrectionMap, so the label names the bank whose values
    // are shown.
    return FSecondBank && (Img(118) & 0x40) ? QStringLiteral("B2") : QStringLiteral("B1");
}

void TWykres3D::SetTableSelection(const TGridRect& Selection)
{
    FTableSelection = Selection;
    Invalidate();
}

void TWykres3D::ChangeTableSelection(const TGridRect& Selection)
{
    SetTableSelection(Selection);
    if (Advanced())
        PushTableSelection();
}

void TWykres3D::PullTableSelection()
{
    // Calls SetTableSelection rather than ChangeTableSelection, so a selection taken from the grid
    // is not pushed back to it.
    if (Advanced())
        SetTableSelection(FTableGrid->Selection());
}

void TWykres3D::TableSelectionMoved(TObject*, const TGridRect&)
{
    PullTableSelection();
}

void TWykres3D::SelectTableCell(int Column, int Row, bool Extend)
{
    Column = std::clamp(Column, 1, 20);
    Row = std::clamp(Row, 1, 25);
    TGridRect selection{ Column, Row, Column, Row };
    // Right and Bottom stay as the anchor while Left and Top follow the new cell. Extending from
    // (5, 5) to (8, 3) gives Left 8 and Right 5, so readers of the selection must order its edges
    // themselves.
    if (Extend) {
        selection.Right = FTableSelection.Right;
        selection.Bottom = FTableSelection.Bottom;
    }
    ChangeTableSelection(selection);
}

// Divides the space into 21 columns and 26 rows, one of each for headings. The height is halved
// where the table shares the control with another part of the view.
void TWykres3D::TableArea(int& Left, int& Top, int& ColumnWidth, int& RowHeight) const
{
    Left = 118;
    Top = HasStatusLine() ? 20 : 4;
    const int width = FViewMode != 5 && Advanced() ? Width() - 198 : Width() - 122;
    int height = Height() - Top - (FViewMode == 4 && FOptions[coColumns].Checked ? 21 : FStripHeight) - 4;
    if ((FViewMode == 4 && FOptions[coColumns].Checked)
        || (FViewMode == 5 && (FOptions[coTable].Checked || FOptions[coObd].Checked)))
        height /= 2;
    // At least 1, because TableMouseSelect divides by both sizes even when the control is tiny.
    ColumnWidth = std::max(width / 21, 1);
    RowHeight = std::max(height / 26, 1);
}

bool TWykres3D::TableMouseSelect(TShiftState Shift, int X, int Y)
{
    // Only clicks on value cells pass; the heading row and column are left to the caller through
    // the false result.
    if (FViewMode != 5 || !InTableCells(X, Y))
        return false;
    int left, top, columnWidth, rowHeight;
    TableArea(left, top, columnWidth, rowHeight);
    SelectTableCell((X - left) / columnWidth, (Y - top) / rowHeight, FTableDragging || Shift.Contains(ssShift));
    return true;
}

bool TWykres3D::InTableCells(int X, int Y) const
{
    // Y grows downward, so the 25 value rows are counted up from FCellBottom. The first column
    // holds headings and is skipped.
    return IsTableView() && X >= FCellLeft + FCellWidth && X < FCellLeft + 21 * FCellWidth
        && Y >= FCellBottom - 25 * FCellHeight && Y < FCellBottom;
}

bool TWykres3D::InTableArea(int X, int Y) const
{
    return IsTableView() && X >= FCellLeft && X < FCellLeft + 21 * FCellWidth
        && Y >= FCellBottom - 25 * FCellHeight - FHeadingHeight && Y < FCellBottom;
}

void TWykres3D::SelectLiveCell()
{
    // Grid row 0 is the heading and the lowest map row is at the bottom: with 26 rows, FLiveRow2
    // of 0 selects row 25. The range check drops a live position that lies off the grid and keeps
    // the old selection.
    const int column = FLiveColumn + 1, row = FTableGrid->RowCount() - FLiveRow2 - 1;
    if (column > 0 && column < FTableGrid->ColCount() && row > 0 && row < FTableGrid->RowCount())
        FTableGrid->SetSelection({ column, row, column, row });
}

void TWykres3D::ToggleLiveCursor()
{
    FLiveCursorHidden = !FLiveCursorHidden;
    Invalidate();
}

bool TWykres3D::TableDetailsAllowed() const
{
    return IsTableView() && FViewMode >= 4 && FViewMode <= 6 && ShownMaps() != 0;
}

void TWykres3D::ToggleTableDetails()
{
    if (!TableDetailsAllowed())
        return;
    FTableDetails = !FTableDetails;
    Invalidate();
}

// ---- the grid's keys and mouse ----------------------------------------------

void TWykres3D::TableKeyDown(TObject*, std::uint16_t& Key, TShiftState Shift)
{
    if (!FController)
        return;
    std::uint8_t* map = ShownRpmCorrectionMap();
    const TGridRect sel = FTableGrid->Selection();
    const int left = std::min(sel.Left, sel.Right), right = std::max(sel.Left, sel.Right);
    const int top = std::min(sel.Top, sel.Bottom), bottom = std::max(sel.Top, sel.Bottom);
    // Stays 0 for keys other than up and down. Shift makes a step of 5, but the step is applied
    // only together with Ctrl or Alt, so plain arrows are left to the grid.
    const int step = (Key == VK_UP ? 1 : Key == VK_DOWN ? -1 : 0) * (Shift.Contains(ssShift) ? 5 : 1);
    const auto change = [map, step](int Column, int Row) {
        std::uint8_t& v = map[Column * 32 + Row];
        // Limits the step so that the result lies within 50 to 150: from 148 a step of 5 becomes
        // 2. A value already outside is pulled to the nearer limit, so 30 goes to 50 even on a
        // step down.
        v = static_cast<std::uint8_t>(v + std::min(std::max(step, 50 - v), 150 - v));
    };
    int first = 0, count = 0;
    // Applies an edit to the selected cells, turning grid rows upside down into map rows, and
    // records the range to send.
    const auto selected = [&](const auto& Edit) {
        for (int c = left - 1; c <= right - 1; ++c)
            for (int r = 25 - bottom; r <= 25 - top; ++r)
                Edit(c, r);
        // The range numbers cells 25 to a column, without the map's stride of 32. For columns 2 to
        // 3 and rows 4 to 6, first is 44 and count is 28, ending at cell 71. The range also covers
        // the unselected cells between the two columns.
        first = 25 * left - bottom;
        count = 25 * (right - left) + bottom - top + 1;
    };
    if (Key == VK_SPACE)
        SelectLiveCell();
    else if (Key == VK_DELETE)
        selected([map](int Column, int Row) { map[Column * 32 + Row] = 100; });
    else if (Key == 'A' && Shift.Contains(ssCtrl))
        FTableGrid->SetSelection({ 1, 1, 20, 25 });
    if (step != 0 && Shift.Contains(ssCtrl))
        selected(change);
    // Edits the whole map regardless of selection. If Ctrl is held too, the selected cells have
    // already moved once, and the full range of 500 replaces the smaller one recorded for them.
    if (step != 0 && Shift.Contains(ssAlt)) {
        for (int c = 0; c < 20; ++c)
            for (int r = 0; r < 25; ++r)
                change(c, r);
        first = 0;
        count = 500;
    }
    // Consumes any key pressed with Alt, so it isn't handled further with its usual meaning.
    if (Shift.Contains(ssAlt))
        Key = 0;
    if (count > 0) {
        // The command number follows the bank that was actually edited: 20 for the second, 4 for
        // the first.
        SendMapCommand(ShownRpmCorrectionMap() == FController->Bank2Correction.data() ? 20 : 4, first, count);
        InvalidateTable();
    }
}

void TWykres3D::TableGridMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbRight) {
        ToggleLiveCursor();
        return;
    }
    if (Button != mbLeft)
        return;
    bool switched = false;
    // The corner cell carries the bank label and works as the bank switch. If the bank did switch,
    // a double click there does not also toggle the live cursor.
    if (X <= FTableGrid->DefaultColWidth() && Y <= FTableGrid->DefaultRowHeight())
        switched = ToggleBank(true);
    if (!switched && Shift.Contains(ssDouble) && Shift.Contains(ssLeft))
        ToggleLiveCursor();
}

// ---- the grid's painting ----------------------------------------------------

void TWykres3D::TableNcPaint(TObject*)
{
    TCanvas frame;
    frame.SetHandle(FTableGrid->WindowDC());
    PaintTableFrame(&frame);
}

void TWykres3D::PaintTableFrame(TCanvas* Canvas) const
{
    // One pixel is added to each size for the grid line between cells.
    const int pw = FTableGrid->DefaultColWidth() + 1, ph = FTableGrid->DefaultRowHeight() + 1;
    const int right = FTableGrid->ColCount() * pw + 1, bottom = FTableGrid->RowCount() * ph + 1;
    Canvas->Pen()->SetColor(0);
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Rectangle(0, 0, right, bottom);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(clWhite);
    // Blanks what is left below and to the right of the cells, where the grid is larger than its
    // rows and columns.
    Canvas->FillRect({ 0, bottom, FTableGrid->Width(), FTableGrid->Height() });
    Canvas->FillRect({ right, 0, FTableGrid->Width(), FTableGrid->Height() });
}

void TWykres3D::TablePaint(TObject*)
{
    // Without a controller nothing may be painted, since the bank lookup and the cell values need
    // one.
    if (FController)
        PaintTableGrid(FTableGrid->Canvas());
}

// Paints headings, then lines, then cells, then the live cross lines, each over the one before.
// The variable extent is reused, so each group of texts must be drawn before the next FitText call
// overwrites it.
void TWykres3D::PaintTableGrid(TCanvas* Canvas)
{
    const int pw = FTableGrid->DefaultColWidth() + 1, ph = FTableGrid->DefaultRowHeight() + 1;
    // Leaves a margin beside the text: a pitch of 41 allows 35 pixels.
    const TSize box{ pw - pw / 8 - 1, ph };
    const auto cell = [pw, ph](int Column, int Row) {
        return TRect{ Column * pw, Row * ph, Column * pw + pw - 1, Row * ph + ph - 1 };
    };
    const auto header = [&](const TRect& Cell, const QString& Text, const TSize& Extent) {
        Canvas->Pen()->SetColor(clSilver);
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(HeaderFace);
        Canvas->Rectangle(Inflated(Cell));
        CellText(Canvas, Cell, Text, Extent);
    };
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Font()->SetColor(clNavy);
    Canvas->Font()->SetStyle({});
    TSize extent;
    const QString headerSample = QString::fromLatin1(HeaderSample);
    FitText(Canvas, box, &headerSample, 1, 8, extent);
    const int b = extent.cy;
    for (int i = 1; i <= 20; ++i)
        header(cell(i, 0), QString::number(i * 300), extent);

    const TAxisText& axis = !Advanced() ? InjectionAxis
        : (Img(31) & 2)                 ? (Img(0) == 1 ? TwoBarAxis : BarAxis)
                                        : PercentAxis;
    const QString unit = QString::fromLatin1(axis.Unit);
    const QString rowVariants[2] = { QString::fromLatin1(axis.Sample), QString::fromLatin1(axis.Sample) + " " + unit };
    // Keeps row headings close to the column headings in height: b of 12 allows 12 + (13 >> 3) =
    // 13 pixels, unless the row itself is lower. The remainder keeps the shift count below the
    // width of an int.
    const TSize rowBox{ box.cx, std::min(box.cy, b + ((b + b / 8) >> ((b / 4) % 32))) };
    const int variant = FitText(Canvas, rowBox, rowVariants, 2, 8, extent);
    for (int n = 25; n >= 1; --n) {
        // Each row is a twenty-fifth of the axis scale, from 0 in the bottom row to 0.96 of the
        // scale in the top one.
        QString text = AxisValue(axis, (25 - n) * 0.04 * axis.Scale);
        // The unit is added to the top heading only when the longer sample was the one chosen, as
        // otherwise it would not fit.
        if (n == 1 && variant == 1)
            text += " " + unit;
        header(cell(0, n), text, extent);
    }
    const QString bank = BankLabel();
    FitText(Canvas, box, &bank, 1, 8, extent);
    header(cell(0, 0), bank, extent);

    // A Column above 0 asks for a vertical line and 0 for a horizontal one at Row. Both are drawn
    // on the pixel between cells, which the cell fills leave untouched.
    const auto line = [&](TColor Color, int Column, int Row) {
        Canvas->Pen()->SetColor(Color);
        if (Column > 0) {
            Canvas->MoveTo(Column * pw - 1, ph);
            Canvas->LineTo(Column * pw - 1, 26 * ph);
        } else {
            Canvas->MoveTo(pw, Row * ph - 1);
            Canvas->LineTo(21 * pw, Row * ph - 1);
        }
    };
    for (int k = 2; k <= 20; ++k)
        line((k - 1) % 4 == 0 ? clGray : HeaderFace, k, 0);
    for (int k = 2; k <= 25; ++k)
        line((k - 1) % 5 == 0 ? clGray : HeaderFace, 0, k);

    const QString cellSample = QString::fromLatin1(CellSample);
    FitText(Canvas, box, &cellSample, 1, 8, extent);
    const std::uint8_t* map = ShownRpmCorrectionMap();
    const TGridRect sel = FTableGrid->Selection();
    const int left = std::min(sel.Left, sel.Right), right = std::max(sel.Left, sel.Right);
    const int top = std::min(sel.Top, sel.Bottom), bottom = std::max(sel.Top, sel.Bottom);
    for (int c = 1; c <= 20; ++c)
        for (int r = 1; r <= 25; ++r) {
            // A stored 100 means no correction and shows as 0, so 104 shows as 4. Grid row 25
            // reads map row 0.
            const int percent = map[(c - 1) * 32 + 25 - r] - 100;
            const bool live = c - 1 == FLiveColumn && 25 - r == FLiveRow2;
            // Selection wins over the live cell, which wins over the correction colour.
            const TColor fill = c >= left && c <= right && r >= top && r <= bottom ? FSelectionColor
                : live ? (FLiveCursorHidden ? LiveCell : LiveCellShown)
                       : CorrectionCellColor(percent);
            const TRect rect = cell(c, r);
            Canvas->Pen()->SetColor(fill);
            Canvas->Brush()->SetStyle(bsSolid);
            Canvas->Brush()->SetColor(fill);
            Canvas->Rectangle(rect);
            Canvas->Font()->SetColor(percent == 0 ? clSilver : 0);
            CellText(Canvas, rect, QString::number(percent), extent);
        }

    Canvas->Pen()->SetColor(0);
    Canvas->Brush()->SetStyle(bsClear);
    // Starts outside the canvas, so only the right and bottom edges show.
    Canvas->Rectangle(-1, -1, 21 * pw, 26 * ph);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(clWhite);
    Canvas->FillRect({ 21 * pw, 0, FTableGrid->Width(), FTableGrid->Height() });
    Canvas->FillRect({ 0, 26 * ph, FTableGrid->Width(), FTableGrid->Height() });

    if (!FLiveCursorHidden) {
        Canvas->Pen()->SetColor(FCursorColor);
        Canvas->Pen()->SetWidth(2);
        // Thirty units of FLiveRpm make one column, and adding 315, half the divisor, rounds to
        // the nearest pixel. A value of 45 with a pitch of 40 gives 60, one and a half columns.
        const int x = (FLiveRpm * 21 * pw + 315) / 630;
        Canvas->MoveTo(x, 26 * ph - 1);
        Canvas->LineTo(x, ph);
        // Eight units of FLiveAxis make one row: 0 lies on the bottom edge and 200 just under the
        // heading. Multiplying before dividing lets the line move within a row.
        const int y = ph * (208 - FLiveAxis) / 8;
        Canvas->MoveTo(21 * pw - 1, y);
        Canvas->LineTo(pw, y);
        Canvas->Pen()->SetWidth(1);
    }
}

// ---- the in-chart table -----------------------------------------------------

QString TWykres3D::TableTitle() const
{
    const QString& petrol = *FOptions[coShowPetrol].Text;
    const QString& gas = *FOptions[coShowGas].Text;
    switch (ShownMaps()) {
    // Both maps are shown, so the title is the two initials joined by a dash, standing for the
    // difference. A single map has room for three letters.
    case 3: {
        const QString first = (Img(190) & 1) && FOptions[coObd].Checked ? QStringLiteral("0") : petrol.left(1);
        return first + "-" + gas.left(1);
    }
    case 1:
        return petrol.left(3);
    case 2:
        return gas.left(3);
    default:
        return {};
    }
}

void TWykres3D::ChartHeaderCell(TCanvas* Canvas, const TRect& Cell, const QString& Text, const TSize& Extent)
{
    const TRect outer = Inflated(Cell);
    Canvas->Pen()->SetColor(0);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(FFaceColor);
    Canvas->Rectangle(outer);
    // The bevel takes four pixel lines, so lower cells get a plain face.
    if (Cell.Height() >= 8) {
        const auto bevel = [&](TColor Color, int Y) {
            Canvas->Pen()->SetColor(Color);
            Canvas->MoveTo(Cell.Left, Y);
            Canvas->LineTo(Cell.Right, Y);
        };
        bevel(FFaceLight, Cell.Top);
        bevel(FFaceLight, Cell.Top + 1);
        bevel(FFaceDark, Cell.Bottom - 1);
        bevel(FFaceDark, Cell.Bottom - 2);
    }
    CellText(Canvas, Cell, Text, Extent);
}

// Returns false when nothing was drawn: in another view, before the cells have a size, or when the
// table lies wholly outside the clip area.
bool TWykres3D::DrawChartTable(TCanvas* Canvas)
{
    if (!IsTableView() || FCellWidth <= 0 || FCellHeight <= 0)
        return false;
    const auto cellX = [this](int Column) { return Column * FCellWidth + FCellLeft; };
    // The heading row, at the top, may be higher than the others.
    const auto cellY = [this](int Row) {
        return Row == 26 ? FCellBottom - 25 * FCellHeight - FHeadingHeight : FCellBottom - Row * FCellHeight;
    };
    // Row counts upward from 0 at the bottom, and row 25 is the heading row. The added pixel keeps
    // the dividing lines outside the rectangle.
    const auto cell = [&](int Column, int Row) {
        return TRect{ cellX(Column) + 1, cellY(Row + 1) + 1, cellX(Column + 1), cellY(Row) };
    };
    const TRect whole{ cellX(0), cellY(26), cellX(21) + 1, cellY(0) + 1 };
    const TRect clip = Canvas->ClipRect();
    if (whole.Right <= clip.Left || whole.Left >= clip.Right || whole.Bottom <= clip.Top || whole.Top >= clip.Bottom)
        return false;
    const TSize box{ FCellWidth - FCellWidth / 8 - 1, FCellHeight };
    Canvas->Font()->SetColor(clNavy);
    Canvas->Font()->SetStyle({});
    Canvas->Pen()->SetColor(clGray);
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Rectangle(whole);

    TSize extent;
    const QString headerSample = QString::fromLatin1(HeaderSample);
    FitText(Canvas, box, &headerSample, 1, 8, extent);
    const int b = extent.cy;
    // Columns narrower than a heading in its smallest font: every heading
    // stands on one face over as many columns as that font needs, ending
    // over its own column, in a font fitted to them, so that no heading is
    // drawn over another or crossed by a column's edge.
    Canvas->Font()->SetHeight(SmallestHeadingFont);
    const int smallest = Canvas->TextExtent(headerSample).cx;
    int across = 1;
    // With cells 16 wide and a smallest heading of 28, one column offers 13 pixels and two offer
    // 29, so across is 2 and the headings read 600, 1200 and so on. The limit of 20 ends the
    // search when even the full width is too narrow.
    while (across < 20 && across * FCellWidth - FCellWidth / 8 - 1 < smallest)
        ++across;
    TSize headingExtent;
    FitText(Canvas, { across * FCellWidth - FCellWidth / 8 - 1, FHeadingHeight }, &headerSample, 1, SmallestHeadingFont,
        headingExtent);
    // Blank faces go under all columns first, because the joined headings can leave some
    // uncovered: with three columns each they end at 18, and 19 and 20 stay blank.
    for (int i = 1; i <= 20; ++i)
        ChartHeaderCell(Canvas, cell(i, 25), QString(), headingExtent);
    for (int i = across; i <= 20; i += across) {
        const TRect last = cell(i, 25);
        ChartHeaderCell(Canvas, { cell(i - across + 1, 25).Left, last.Top, last.Right, last.Bottom },
            QString::number(i * 300), headingExtent);
    }
    const TAxisText& axis = (Img(31) & 2) ? (Img(0) == 1 ? TwoBarAxis : BarAxis) : PercentAxis;
    const QString unit = QString::fromLatin1(axis.Unit);
    const QString rowVariants[2] = { QString::fromLatin1(axis.Sample), QString::fromLatin1(axis.Sample) + " " + unit };
    // Rows lower than the smallest font: every heading stands on one face
    // over as many rows as that font needs, in a font fitted to them, so
    // that no heading is drawn over another or crossed by a row's edge.
    constexpr int SmallestFont = 8;
    // Rounds up: rows 3 pixels high need 3 rows for a heading of 8.
    const int every = (SmallestFont + FCellHeight - 1) / FCellHeight;
    const TSize rowBox{ box.cx,
        every > 1 ? every * FCellHeight : std::min(box.cy, b + ((b + b / 8) >> ((b / 4) % 32))) };
    const int variant = FitText(Canvas, rowBox, rowVariants, 2, SmallestFont, extent);
    for (int i = 0; i <= 24; ++i)
        ChartHeaderCell(Canvas, cell(0, i), QString(), extent);
    // Stops before a group that would run past the top row. Row 24 therefore starts a heading, and
    // can carry the unit, only when each row has its own.
    for (int i = 0; i + every - 1 <= 24; i += every) {
        QString text = AxisValue(axis, i * 0.04 * axis.Scale);
        if (i == 24 && variant == 1)
            text += " " + unit;
        const TRect first = cell(0, i);
        ChartHeaderCell(Canvas, { first.Left, cell(0, i + every - 1).Top, first.Right, first.Bottom }, text, extent);
    }
    const QString title = TableTitle();
    FitText(Canvas, { box.cx, FHeadingHeight }, &title, 1, 8, extent);
    ChartHeaderCell(Canvas, cell(0, 25), title, extent);

    const bool obd = IsObdTableView();
    const int m = FObdMapSet;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 25; ++j) {
            const TRect rect = cell(i + 1, j);
            const bool live = i == FLiveColumn && j == FLiveRow;
            const TColor fill = live ? (FLiveCursorHidden ? LiveCell : LiveCellShown) : clWhite;
            Canvas->Pen()->SetColor(fill);
            Canvas->Brush()->SetStyle(bsSolid);
            Canvas->Brush()->SetColor(fill);
            Canvas->Rectangle(rect);
            const int at = i * 32 + j;
            int presence;
            if (obd) {
                const auto& maps = FController->ObdMaps;
                // Maps 0 and 2 set bit 1, maps 1 and 3 set bit 2. A map set of 0 leaves out the
                // second pair, 1 leaves out the first, and other values take both.
                presence = (((maps[0][at] != 0 && m != 1) || (maps[2][at] != 0 && m != 0)) ? 1 : 0)
                    | (((maps[1][at] != 0 && m != 1) || (maps[3][at] != 0 && m != 0)) ? 2 : 0);
            } else {
                presence = (FPetrolMap[at] != 0 ? 1 : 0) | (FGasMap[at] != 0 ? 2 : 0);
            }
            // An empty cell keeps the plain or live fill drawn above.
            if (presence == 0)
                continue;
            // The shades are taken at each paint, so a changed colour shows
            // at once.
            const TBrushStyle hatch = presence == 1 ? bsBDiagonal : presence == 2 ? bsFDiagonal : bsDiagCross;
            const TColor brush = presence == 1 ? FPetrolLight : presence == 2 ? FGasLight : FDifferenceLighter;
            const TColor pen = presence == 1 ? FPetrolLighter : presence == 2 ? FGasLighter : FDifferenceLighter;
            Canvas->Pen()->SetColor(pen);
            Canvas->Brush()->SetColor(brush);
            Canvas->Brush()->SetStyle(hatch);
            Canvas->Rectangle(rect);
            Canvas->Brush()->SetStyle(bsSolid);
        }
    // Comes after the loop because the cell backgrounds would cover anything drawn earlier.
    if (obd)
        PaintTableObd(Canvas, FViewMode == 5);
    else
        PaintTableTimes(Canvas, FViewMode == 5);

    if (!FLiveCursorHidden) {
        Canvas->Pen()->SetColor(FCursorColor);
        Canvas->Pen()->SetWidth(2);
        // Kept out of the heading column: with cells 20 wide, an FLiveRpm of 15 would give 10
        // pixels and is moved to 20.
        const int x = std::max(FCellLeft + FCellWidth, FCellLeft + (FCellWidth * FLiveRpm * 21 + 315) / 630);
        Canvas->MoveTo(x, FCellBottom);
        Canvas->LineTo(x, FCellBottom - 25 * FCellHeight);
        // The full 25 rows stand for 200 units, so an FLiveLoad of 100 lies halfway up.
        const int y = FCellBottom - FLiveLoad * FCellHeight * 25 / 200;
        Canvas->MoveTo(FCellLeft + FCellWidth, y);
        Canvas->LineTo(FCellLeft + 21 * FCellWidth, y);
        Canvas->Pen()->SetWidth(1);
    }
    if (FViewMode == 5) {
        int left, top, columnWidth, rowHeight;
        // Uses the same geometry that TableMouseSelect divides by, so the frame falls on the cell
        // that was picked. It is drawn last to stay on top of the cells and cross lines.
        TableArea(left, top, columnWidth, rowHeight);
        // An extended selection may have its edges reversed, so they are ordered before the frame
        // is computed.
        const int l = std::min(FTableSelection.Left, FTableSelection.Right);
        const int r = std::max(FTableSelection.Left, FTableSelection.Right);
        const int t = std::min(FTableSelection.Top, FTableSelection.Bottom);
        const int bt = std::max(FTableSelection.Top, FTableSelection.Bottom);
        Canvas->Pen()->SetColor(FSelectionColor);
        Canvas->Pen()->SetWidth(3);
        Canvas->Brush()->SetStyle(bsClear);
        Canvas->Rectangle(left + columnWidth * l, top + rowHeight * t, left + columnWidth * (r + 1),
            top + rowHeight * (bt + 1));
        Canvas->Pen()->SetWidth(1);
        Canvas->Brush()->SetStyle(bsSolid);
    }
    return true;
}
