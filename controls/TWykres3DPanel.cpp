/*
 * Draws everything around the data: the option column on the left, the hint box below it and the
 * axes, and works out where the data will go. PaintChart fixes the order. Option states are
 * refreshed first, the side panel then places the options and reports the room left for the hints,
 * and LayoutPlot sets the geometry before any axis is drawn. That geometry stays in fields which
 * the series, strip and cursor painters read later in the same frame. For the 3D view the layout
 * also turns rotation and elevation into three axis angles and scales.
 */
#include "controls/TWykres3D.h"

#include "controller/TSterownik.h"
#include "controls/MapTableText.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TRichEdit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

const QString Separator = QStringLiteral("\r\n");

// Screen angles in degrees, indexed by rotation. Only the first 80 entries are given, so AngleA
// must not read beyond them.
constexpr int TableA[101] = { 277, 279, 282, 283, 285, 287, 289, 291, 293, 295, 297, 299, 301, 303, 305, 307, 309, 311,
    313, 315, 317, 319, 321, 324, 326, 328, 330, 333, 335, 337, 339, 342, 343, 345, 347, 350, 352, 354, 356, 360, 360,
    360, 360, 350, 340, 330, 320, 310, 300, 292, 294, 297, 300, 302, 302, 307, 309, 311, 313, 315, 317, 319, 321, 324,
    326, 328, 330, 333, 335, 337, 339, 342, 343, 345, 347, 350, 352, 354, 356, 360 };
constexpr int TableB[48] = { 180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180,
    180, 180, 182, 184, 186, 189, 191, 193, 195, 198, 200, 202, 204, 207, 209, 211, 213, 216, 218, 220, 220, 225, 230,
    239, 245, 249, 254, 256, 267, 266 };
constexpr int TableC40[10] = { 280, 310, 325, 328, 332, 340, 345, 349, 355, 360 };
constexpr int TableC60[41] = { 2, 4, 6, 10, 12, 14, 16, 19, 21, 23, 25, 29, 30, 32, 35, 37, 39, 41, 43, 45, 47, 49, 51,
    53, 55, 57, 59, 61, 63, 65, 67, 69, 71, 73, 75, 77, 79, 81, 83, 85, 87 };

double Radians(double Degrees)
{
    return Degrees * 2 * std::numbers::pi / 360;
}

} // namespace

// The last entry is 360 and rotations from 80 on return 0, which is the same direction, so the
// axis does not jump there.
int TWykres3D::AngleA(int Rotation)
{
    return Rotation >= 0 && Rotation < 80 ? TableA[Rotation] : 0;
}

int TWykres3D::AngleB(int Rotation)
{
    return Rotation >= 0 && Rotation < 48 ? TableB[Rotation] : 270;
}

// Each range of rotation has its own source: 45 reads entry 5 of TableC40, 55 gives 0, and 75
// reads entry 15 of TableC60. Rotations above 100 use the last entry, but a negative one simply
// gives 270.
int TWykres3D::AngleC(int Rotation)
{
    if (Rotation < 40)
        return 270;
    if (Rotation < 50)
        return TableC40[Rotation - 40];
    if (Rotation < 60)
        return 0;
    return TableC60[std::min(Rotation, 100) - 60];
}

void TWykres3D::PaintChart(TCanvas* Canvas)
{
    Canvas->Pen()->SetColor(clWhite);
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Pen()->SetWidth(1);
    Canvas->Brush()->SetColor(clWhite);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Rectangle(0, 0, Width(), Height());
    Canvas->Font()->SetSize(8);
    Canvas->Font()->SetStyle({});
    // Defaults for the hint box; PaintSidePanel overwrites them through its reference parameters
    // when it places options or the delete label.
    int statusLimit = Height() - FStripHeight / 2;
    int statusTop = 24;
    RefreshOptionStates();
    PaintSidePanel(Canvas, statusTop, statusLimit);
    UpdateStatusBox(Canvas, statusTop, statusLimit);
    // Must run after the option states are refreshed, because the layout depends on which options
    // are checked, and before the axis painters, which need the new plot rectangle.
    LayoutPlot();
    Canvas->Font()->SetSize(8);
    Canvas->Font()->SetStyle({});
    if (FViewMode <= 2 || (FViewMode == 4 && FOptions[coColumns].Checked))
        Paint2DAxes(Canvas);
    else if (FViewMode == 3)
        Paint3DBox(Canvas);
    else if (IsCorrectionCurveShown())
        PaintCorrectionAxes(Canvas);
    DrawChartTable(Canvas);
    PaintScales(Canvas);
}

// Derives these states anew for each frame from the image bytes and the controller, so the panel
// follows changes made elsewhere. Availability 1 means usable; PaintOption draws other values in
// grey.
void TWykres3D::RefreshOptionStates()
{
    FOptions[coStandard].Checked = !Advanced();
    FOptions[coAdvanced].Checked = Advanced();
    FOptions[coAdjust].Checked = FAdjustVerdict != 0;
    FOptions[coAdaptation].Checked = Img(184) != 0;
    // Copying between banks needs both the 0x40 bit of Img(118) and the correction table to be
    // selected.
    const int copying = (Img(118) & 0x40) && FOptions[coRpmCorrection].Checked ? 1 : 0;
    for (int index : { coCopyingLabel, coCopyB1ToB2, coCopyB2ToB1 })
        FOptions[index].Availability = copying;
    // Deleting is blocked in just one case: view 5 without the correction table.
    const int deleting = FViewMode == 5 && !FOptions[coRpmCorrection].Checked ? 0 : 1;
    FOptions[coDeletePetrolMap].Availability = FOptions[coDeleteGasMap].Availability = deleting;
    const bool obd = FController->ArchiveMode() || FController->Capabilities().HasObdMaps()
        || (FController->Obd().Mode == 2 && FController->Capabilities().IsModel42());
    FOptions[coObd].Availability = obd ? 1 : 0;
}

// Walks the options in index order with top and bottom as a running cursor. A button is 20 pixels
// high and the next one starts 22 pixels lower; an ordinary label moves the cursor by 8 before its
// text and 15 after it.
void TWykres3D::PaintSidePanel(TCanvas* Canvas, int& StatusTop, int& StatusLimit)
{
    int top = 4, bottom = 24;
    for (int i = 0; i < coOptionCount; ++i) {
        przycisk& option = FOptions[i];
        // Cleared before any test, so an option that is passed over below stays invisible;
        // PaintOption alone sets the flag again.
        option.Visible = false;
        if (!option.ShownIn(FViewMode)) {
            std::fill(std::begin(option.Bounds), std::end(option.Bounds), -1);
            continue;
        }
        if (option.Kind == przycisk::Label) {
            if ((i == coAlgorithmLabel && (Img(118) & 4)) || i == coMixtureLabel || i == coIdleLabel)
                continue;
            // From this label on, the rows hang from the bottom edge. At a height of 500 the label
            // is at 417, the first button runs from 432 to 452, and the hint box may reach down to
            // 412.
            if (i == coDeleteLabel) {
                top = Height() - 83;
                bottom = Height() - 63;
                StatusLimit = Height() - 88;
            } else {
                top += 8;
                bottom += 8;
            }
            Canvas->Font()->SetColor(clNavy);
            Canvas->Brush()->SetColor(clWhite);
            Canvas->Brush()->SetStyle(bsSolid);
            Canvas->TextOut((114 - 4 - Canvas->TextWidth(*option.Text)) / 2 + 4, top, *option.Text);
            top += 15;
            bottom += 15;
            continue;
        }
        // A skipped option does not move the cursor, so the next one closes the gap. The test for
        // coBank reads the Visible flag of coObd, so coObd has to come earlier in the option order
        // for the flag to belong to this frame.
        const bool skipped = ((i == coStandard || i == coAdvanced) && (Img(118) & 4)) || i == coMixtureStepper
            || i == coIdleStepper || (i == coAdjust && !Advanced())
            || (i == coAdaptation && !(Advanced() && (Img(119) & 0x20))) || (i <= coAdvanced && FViewMode == 5)
            || ((i == coTable || i == coObd) && !FOptions[coRpmCorrection].Checked)
            || (i == coBank
                && !((FOptions[coObd].Visible && FMapTablesEnabled) || (FViewMode == 6 && FMapTablesEnabled)));
        if (skipped)
            continue;
        PaintOption(Canvas, i, top, bottom);
        option.Bounds[0] = 4;
        option.Bounds[1] = top;
        option.Bounds[2] = 114;
        option.Bounds[3] = bottom;
        top += 22;
        bottom += 22;
        // Buttons below the delete label are fixed to the bottom edge and must not push the hint
        // box down.
        if (i < coDeleteLabel)
            StatusTop = bottom;
    }
}

void TWykres3D::PaintLamp(TCanvas* Canvas, int Top, TColor Color)
{
    Canvas->Pen()->SetColor(clNavy);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Color);
    Canvas->Ellipse(9, Top + 5, 19, Top + 15);
    Canvas->Brush()->SetStyle(bsClear);
}

// Draws the raised face first, then clears the brush so that captions do not paint a background
// over it. The brush is solid again on return.
void TWykres3D::PaintOption(TCanvas* Canvas, int Index, int Top, int Bottom)
{
    przycisk& option = FOptions[Index];
    Canvas->Brush()->SetColor(FFaceColor);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Pen()->SetColor(clNavy);
    Canvas->Pen()->SetWidth(1);
    Canvas->RoundRect(4, Top, 114, Bottom, 5, 5);
    Canvas->Pen()->SetWidth(3);
    Canvas->Pen()->SetColor(FFaceLight);
    Canvas->MoveTo(9, Top + 2);
    Canvas->LineTo(109, Top + 2);
    Canvas->Pen()->SetColor(FFaceDark);
    Canvas->MoveTo(9, Bottom - 3);
    Canvas->LineTo(109, Bottom - 3);
    Canvas->Pen()->SetWidth(1);
    Canvas->Brush()->SetStyle(bsClear);
    // Visible ends up true only for usable options; the others are still drawn, but with grey
    // text.
    option.Visible = option.Availability == 1;
    const TColor enabled = option.Visible ? clWindowText : clGrayText;
    Canvas->Font()->SetColor(enabled);
    const int y = Top + 3;
    const QString& text = *option.Text;
    switch (option.Kind) {
    case przycisk::Button:
        Canvas->Font()->SetStyle({ fsBold });
        // The option remains usable here; grey merely shows that there is no adjustment verdict.
        if (Index == coAdjust && !option.Checked)
            Canvas->Font()->SetColor(clGrayText);
        Canvas->TextOut((114 - 4 - Canvas->TextWidth(text)) / 2 + 4, y, text);
        Canvas->Font()->SetStyle({});
        if (Index == coAdaptation)
            PaintLamp(Canvas, Top, option.Checked ? clLime : clGray);
        break;
    case przycisk::Swatch:
        Canvas->TextOut(24, y, text);
        Canvas->Font()->SetStyle({ fsBold });
        Canvas->Font()->SetColor(option.Color);
        Canvas->TextOut(11, y, QStringLiteral("X"));
        Canvas->Font()->SetStyle({});
        break;
    case przycisk::ThreeState: {
        const QString suffix = FTableKind == 0 ? QStringLiteral(" [ms]")
            : FTableKind == 1                  ? QStringLiteral(" [%]")
                                               : "";
        Canvas->TextOut(24, y, FTexts[46] + suffix);
        PaintLamp(Canvas, Top, FTableKind <= 1 ? clLime : clGray);
        break;
    }
    case przycisk::Cycling: {
        // The mask keeps the index within the four entries, whatever the stored set number is; set
        // 2, for example, shows " 1 + 2".
        static const QString sets[4] = { " 1", " 2", " 1 + 2", " 1 & 2" };
        if (FViewMode == 5 && !FOptions[coObd].Checked)
            Canvas->Font()->SetColor(clGrayText);
        Canvas->TextOut(24, y, text + sets[FObdMapSet & 3]);
        break;
    }
    default: {
        QString caption = text;
        // The bank number follows FSecondBank only when the 0x40 bit is set; otherwise it is
        // always 1.
        if (Index == coRpmCorrection)
            caption = FTexts[49] + QStringLiteral(" %1").arg((Img(118) & 0x40) ? 1 + FSecondBank : 1);
        else if (Index == coObd && option.Checked)
            caption += QStringLiteral(" [%]");
        else if (Index == coColumns && !Advanced())
            caption = FTexts[5];
        Canvas->TextOut(24, y, caption);
        // An unavailable option gets no lamp at all, so grey lamps stand for options that are
        // usable but off.
        if (option.Availability == 1)
            PaintLamp(Canvas, Top,
                !option.Checked                               ? clGray
                    : option.Kind == przycisk::ColourCheckBox ? option.Color
                                                              : clLime);
        break;
    }
    }
    Canvas->Brush()->SetStyle(bsSolid);
}

// Builds the hint text in up to three parts: advice, the menu keys and the navigation keys. It
// also returns the box colours and the range to highlight, where a start of -1 means no highlight.
// Parts whose caption text is empty are left out.
QString TWykres3D::StatusText(TColor& Background, TColor& Border, int& MarkStart, int& MarkLength) const
{
    QString text;
    Background = clWhite;
    Border = clGray;
    MarkStart = MarkLength = -1;
    const bool table5 = FViewMode == 5 && FOptions[coRpmCorrection].Checked;
    QString first, second;
    if (table5) {
        first = QStringLiteral("%s:\r\n↑←↓→,\r\nShift + ↑←↓→,\r\nSpace\r\n");
        second = QStringLiteral("\r\n%s:\r\nCtrl + ↑↓,\r\nCtrl+Shift + ↑↓,\r\nAlt + ↑↓,\r\nDel\r\n");
    } else if (FViewMode == 5 || (FViewMode != 6 && !Advanced() && (FViewMode != 4 || FOptions[coColumns].Checked))) {
        first = QStringLiteral("%s:\r\nPgUp, PgDn,\r\nHome, End, LMB\r\n");
        second = QStringLiteral("\r\n%s:\r\n↑←↓→,\r\nIns, Del, RMB\r\n");
    }
    const auto append = [&text](const QString& Caption, bool FirstHere) {
        if (!FirstHere)
            text += Separator;
        text += Caption + Separator;
    };
    if (FViewMode != 5 && FViewMode != 6) {
        // One group of advice wins over the others. Any of bits 4 to 7 hides the lower bits, and
        // bit 3 hides bits 0 to 2: 0x14 reports bit 4 alone, and 0x09 shows the temperature
        // message alone.
        const int low = FAdviceFlags & 0xFF;
        if (low < 16 && (low & 8)) {
            Background = 0xB7FFFF;
            Border = 0x4080FF;
            if (!FTexts[38].isEmpty() && !FTexts[39].isEmpty())
                text = Format(QStringLiteral("%s 50°C\r\n\r\n%s %i°C\r\n"),
                    { FTexts[38], FTexts[39], std::int64_t(FLiveTemperature) });
        } else if (low < 16 && (low & 7)) {
            Background = 0xE0FFE0;
            Border = 0x008000;
            bool firstHere = true;
            for (int bit = 0; bit < 3; ++bit)
                if ((low >> bit & 1) && !FTexts[40 + bit].isEmpty()) {
                    const int start = static_cast<int>(text.size());
                    append(FTexts[40 + bit], firstHere);
                    if (bit == 0) {
                        // Bit 0 is handled first while the text is still empty, so the marked
                        // range starts at 0 and includes the closing line break.
                        MarkStart = start;
                        MarkLength = static_cast<int>(text.size()) - start;
                    }
                    firstHere = false;
                }
        } else if (low >= 16) {
            Background = 0xD0D0FF;
            Border = 0x0000FF;
            bool firstHere = true;
            // Bits 4 to 7 select texts 34 to 37.
            for (int bit = 4; bit < 8; ++bit)
                if ((low >> bit & 1) && !FTexts[30 + bit].isEmpty()) {
                    append(FTexts[30 + bit], firstHere);
                    firstHere = false;
                }
        }
    }
    if ((FViewMode == 4 || FViewMode == 6 || table5) && !FTexts[OwnerCaption].isEmpty()) {
        const bool tableView
            = FViewMode == 4 || FViewMode == 6 || (table5 && (FOptions[coTable].Checked || FOptions[coObd].Checked));
        // F2 is offered only where a table is on display and at least one map is shown.
        const QString keys = tableView && ShownMaps() != 0 ? QStringLiteral("F2, RMB") : QStringLiteral("RMB");
        if (!text.isEmpty())
            text += Separator;
        text += Format(QStringLiteral("%s: %s\r\n"), { FTexts[OwnerCaption], keys });
    }
    if (!first.isEmpty() && !FTexts[44].isEmpty()) {
        if (!text.isEmpty())
            text += Separator;
        text += Format(first, { FTexts[44] });
        if (!FTexts[45].isEmpty())
            text += Format(second, { FTexts[45] });
    }
    return text;
}

// Text and highlight are written together, and only when the text differs, so an ordinary repaint
// leaves the content of the control alone.
void TWykres3D::UpdateStatusBox(TCanvas* Canvas, int StatusTop, int StatusLimit)
{
    TColor background, border;
    int markStart, markLength;
    const QString text = StatusText(background, border, markStart, markLength);
    if (text != FHintEdit->Text()) {
        FHintEdit->SetText(text);
        if (markStart >= 0)
            FHintEdit->ColorRange(markStart, markLength, 0x0000FF);
    }
    if (text.isEmpty())
        return;
    // The width is set before the lines are counted, so that the count belongs to the width the
    // box will have.
    FHintEdit->SetBounds(9, StatusTop, 100, FHintEdit->Height());
    // Allows 17 pixels per line: six lines from 200 end at 302, unless StatusLimit cuts them off
    // sooner.
    const int bottom = std::min(StatusTop + 17 * FHintEdit->LineCount(), StatusLimit);
    Canvas->Brush()->SetColor(background);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Pen()->SetColor(border);
    Canvas->Pen()->SetWidth(1);
    Canvas->RoundRect(4, StatusTop - 5, 114, bottom + 5, 10, 10);
    // In a low window the limit can lie above the start of the box; the height then becomes 0
    // rather than negative.
    FHintEdit->SetBounds(9, StatusTop, 100, std::max(bottom - StatusTop, 0));
    FHintEdit->SetBackground(background);
}

// Chooses the geometry by view: a plot rectangle for views 0 to 2 and the correction curve, table
// cells for views 4, 6 and the correction table, and the projection for view 3.
void TWykres3D::LayoutPlot()
{
    FMixtureScale.Visible = FIdleScale.Visible = false;
    FStripLeft = 118;
    FStripRight = Width() - 4;
    const bool rpmTable = FViewMode == 5 && FOptions[coRpmCorrection].Checked;
    if (FViewMode <= 2 || (FViewMode == 5 && !rpmTable)) {
        FPlotWidth = Width() - 178;
        FPlotHeight = static_cast<int>(Height() - 62.5 - FStripHeight);
        FPlotLeft = 143;
        FPlotBottom = FPlotHeight + 25;
        if (Advanced() && FViewMode != 5) {
            // Makes room for side scales of 68 pixels. At a width of 800 the plot is 622 wide from
            // 143; mode 0 with the idle scale offered reserves both sides and leaves 486 from 211,
            // while a single scale on the right leaves 554 from 143.
            if (FScaleMode != 1 && IdleScaleOffered()) {
                if (FScaleMode == 0) {
                    FPlotWidth -= 136;
                    FPlotLeft += 68;
                }
            } else {
                FPlotWidth -= 68;
            }
        }
        // The strip starts level with the plot in these views; elsewhere it starts right after the
        // panel.
        FStripLeft = FPlotLeft;
    } else if (FViewMode == 4 || FViewMode == 6 || rpmTable) {
        LayoutTableCells();
    } else if (FViewMode == 3) {
        Layout3D();
    }
}

void TWykres3D::LayoutTableCells()
{
    const int w = Advanced() && FViewMode != 5 ? Width() - 198 : Width() - 122;
    const int t = 4 + (HasStatusLine() ? 16 : 0);
    // The height the table's 26 rows share, below its top.
    int shared = Height() - t - FStripHeight - 4;
    int top = t;
    FCellWidth = w / 21;
    FCellLeft = 118;
    if (FViewMode == 4 && FOptions[coColumns].Checked) {
        // The table takes the upper half here, and the bars get a plot of their own in the lower
        // half.
        shared = (Height() - t - 25) / 2;
        FPlotWidth = Advanced() ? Width() - 246 : Width() - 178;
        FPlotHeight = Height() / 2 - FStripHeight - 58;
        FPlotLeft = 143;
        FPlotBottom = static_cast<int>(Height() - 37.5 - FStripHeight);
    } else if (FViewMode == 5) {
        shared = Height() - FStripHeight - 8;
        if (FOptions[coTable].Checked || FOptions[coObd].Checked)
            shared /= 2;
        top = 4;
    }
    // The division drops the remainder: 500 shared pixels give rows of 19, and the 6 left over
    // stay empty below the table.
    FCellHeight = shared / 26;
    FHeadingHeight = FCellHeight;
    // Rows lower than a readable heading: the heading row takes the height
    // it needs, the other rows share the rest. The corrections view selects
    // its cells by rows of equal height, and keeps them.
    if (FViewMode != 5 && FCellHeight < MapTableText::HeadingRowHeight
        && shared >= MapTableText::HeadingRowHeight + 25) {
        FHeadingHeight = MapTableText::HeadingRowHeight;
        // The test above guarantees at least 25 pixels after the heading, so no row shrinks to
        // zero height.
        FCellHeight = (shared - FHeadingHeight) / 25;
    }
    FCellBottom = top + FHeadingHeight + 25 * FCellHeight;
}

void TWykres3D::Layout3D()
{
    const int limit = Limit();
    FViewSize = std::min(Height(), Width() - 228);
    FBoxDepth = limit;
    const int r = std::clamp(FRotation, 0, 100), e = FElevation;
    FAxisAngle1 = Radians(AngleA(r));
    // Between rotations 20 and 39 the tilt away from 180 degrees grows with elevation: rotation 30
    // gives 204 degrees at elevation 100 but 192 at elevation 50.
    FAxisAngle2 = r >= 20 && r < 40 ? Radians((AngleB(r) - 180) * e / 100 + 180) : Radians(AngleB(r));
    FAxisAngle3 = r >= 60 ? Radians(AngleC(r) * e * 0.01) : Radians(AngleC(r));
    // The speed axis is 256 units long, so it covers FViewSize / 2 - 50 pixels at elevation 100.
    // At elevation 0 its scale is zero and the box looks flat.
    FAxisScale1 = (FViewSize * 0.5 - 50) / 256 * e * 0.01;
    // q is the pixel length shared by the load and time axes, and it shrinks as elevation rises.
    // With a view size of 600 and no strip it is 275 at elevation 100 and about 520 at elevation
    // 0.
    const double q = FViewSize / (e * 0.009 + 1.1) - 25 - FStripHeight / 3;
    FAxisScale2 = q * 0.01;
    FAxisScale3 = q / limit;
    FPlotBottom = FPlotHeight = Height() - FStripHeight;
    FPlotLeft = 143;
    FPlotWidth = Width() - 143;
}
