/*
 * Builds the map chart's control and keeps the state that painting and input rely on: options,
 * captions, colours, table layout, timers and outgoing commands. SetViewMode settles which options
 * a view offers, and the layout and the view predicates then read those option states. Settings
 * bytes are read through Img, which also answers without a controller. Commands pass through
 * SendMapCommands to the owner's handler at once, or wait in a queue while a paint runs until
 * FlushQueuedCommands sends them.
 */
#include "controls/TWykres3D.h"

#include "controller/CorrectionCurve.h"
#include "controller/TSterownik.h"
#include "foundation/TModulJezyka.h"
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TRichEdit.h"
#include "platform/vcl/TTimer.h"

#include <QCoreApplication>
#include <QScopedValueRollback>
#include <algorithm>

namespace {

// Rows must stand in the order of TOption, because the code indexes FOptions with those constants.
// A constant added without its row would leave a zeroed row at the end of the table, and its key 0
// would show "Advanced".
struct TOptionRow {
    int Kind;
    bool Checked;
    // The starting value; SetViewMode later moves the RPM and curve options between 1 and 2, and
    // coLambda between 0 and 1.
    int Availability;
    TColor Color;
    std::uint32_t ViewMask;
    // Caption key of the chart section; 0 for the fixed "Advanced", -1 and
    // -2 for the captions of the two drag scales.
    int Key;
};

// The option table: kind, state, availability, colour, views, caption.
constexpr TOptionRow OptionRows[TWykres3D::coOptionCount] = {
    { przycisk::Button, false, 1, 0, 0x5F, 10 },
    { przycisk::Button, false, 1, 0, 0x5F, 11 },
    { przycisk::Button, false, 1, 0, 0x5F, 44 },
    { przycisk::Label, false, 1, 0, 0x5F, 12 },
    { przycisk::CheckBox, true, 1, 0, 0x5F, 13 },
    { przycisk::CheckBox, false, 1, 0, 0x5F, 14 },
    { przycisk::Label, false, 1, 0, 0x58, 15 },
    { przycisk::ColourCheckBox, true, 1, 0, 0x58, 16 },
    { przycisk::ColourCheckBox, true, 1, 0, 0x58, 17 },
    { przycisk::ColourCheckBox, false, 1, 0x1891FE, 0x8000, 18 },
    { przycisk::ColourCheckBox, true, 1, 0x800080, 0x10, 51 },
    { przycisk::ColourCheckBox, false, 1, 0xBB00, 0x8000, 19 },
    { przycisk::ColourCheckBox, false, 1, 0x808000, 0x8000, 20 },
    { przycisk::ColourCheckBox, false, 1, 0xFF00FF, 0x8000, 21 },
    { przycisk::Label, false, 1, 0, 0x20, 55 },
    { przycisk::CheckBox, true, 1, 0, 0x20, 23 },
    { przycisk::Label, false, 1, 0, 0x20, 59 },
    { przycisk::Button, false, 0, 0, 0x20, 57 },
    { przycisk::Button, false, 0, 0, 0x20, 58 },
    { przycisk::Label, false, 1, 0, 0x20, 56 },
    { przycisk::ColourCheckBox, false, 1, 0xFF00, 0x8000, 24 },
    { przycisk::ColourCheckBox, false, 1, 0xFF00, 0x20, 25 },
    { przycisk::ColourCheckBox, false, 1, 0xFF00, 0x20, 26 },
    { przycisk::ColourCheckBox, false, 1, 0xFF00, 0x20, 27 },
    { przycisk::ColourCheckBox, false, 1, 0xFF00, 0x8000, 28 },
    { przycisk::ColourCheckBox, false, 1, 0xFF00, 0x8000, 29 },
    { przycisk::Label, false, 1, 0, 0x20, 34 },
    { przycisk::ThreeState, true, 1, 0, 0x20, 47 },
    { przycisk::CheckBox, false, 1, 0, 0x20, 48 },
    { przycisk::CheckBox, false, 1, 0, 0x20, 49 },
    { przycisk::Cycling, true, 1, 0, 0x60, 50 },
    { przycisk::Label, false, 1, 0, 0x5F, -1 },
    { przycisk::Stepper, false, 1, 0, 0x5F, -1 },
    { przycisk::Label, false, 1, 0, 0x5F, -2 },
    { przycisk::Stepper, false, 1, 0, 0x5F, -2 },
    { przycisk::Label, false, 1, 0, 0x7F, 30 },
    { przycisk::Swatch, false, 1, 0, 0x7F, 31 },
    { przycisk::Swatch, false, 1, 0, 0x7F, 32 },
    { przycisk::Swatch, false, 1, 0xFF, 0x20, 33 },
};

} // namespace

// The order matters: the options must be filled before LayoutTable and the colour setters run,
// since those index FOptions, and the grid must exist before it is laid out.
TWykres3D::TWykres3D(TComponent* AOwner) : TCustomControl(AOwner), FCanvas(std::make_unique<TCanvas>())
{
    SetDoubleBuffered(true);
    setFocusPolicy(Qt::StrongFocus);
    SetAlign(alClient);
    SetParentFont(false);
    FMixtureScale.Min = 0;
    FMixtureScale.Max = 200;
    FIdleScale.Min = -30;
    FIdleScale.Max = 30;
    FAnimationTimer = new TTimer(this);
    FAnimationTimer->SetInterval(35);
    FAnimationTimer->SetEnabled(false);
    FAnimationTimer->SetOnTimer(TNotifyEvent(this, &TWykres3D::AnimationTimerTick));
    FStatisticsTimer = new TTimer(this);
    FStatisticsTimer->SetInterval(2000);
    FStatisticsTimer->SetOnTimer(TNotifyEvent(this, &TWykres3D::StatisticsTimerTick));

    FTableGrid = new TMyStringGrid(this);
    FTableGrid->SetName(QStringLiteral("TableGrid"));
    FTableGrid->SetParent(this);
    FTableGrid->SetDoubleBuffered(true);
    FTableGrid->SetParentColor(false);
    FTableGrid->SetParentBackground(false);
    FTableGrid->SetColor(0xFFFFFF);
    FTableGrid->SetColCount(21);
    FTableGrid->SetRowCount(26);
    FTableGrid->SetSingleBorder();
    FTableGrid->SetVisible(false);
    FTableGrid->OnSelectionMoved = TGridSelectionMovedEvent(this, &TWykres3D::TableSelectionMoved);
    FTableGrid->OnKeyDown = TKeyEvent(this, &TWykres3D::TableKeyDown);
    FTableGrid->OnMouseDown = TMouseEvent(this, &TWykres3D::TableGridMouseDown);
    FTableGrid->OnNcPaint = TNotifyEvent(this, &TWykres3D::TableNcPaint);
    FTableGrid->OnPaintWindow = TNotifyEvent(this, &TWykres3D::TablePaint);

    FHintEdit = new TRichEdit(this);
    FHintEdit->SetName(QStringLiteral("HintEdit"));
    FHintEdit->SetParent(this);
    FHintEdit->SetTextFont(9, 0xFF0000);

    FOptions.reserve(coOptionCount);
    for (const TOptionRow& row : OptionRows) {
        przycisk option;
        option.Kind = row.Kind;
        option.Checked = row.Checked;
        option.Availability = row.Availability;
        option.Color = row.Color;
        option.ViewMask = row.ViewMask;
        // The option keeps a pointer to the caption, not a copy, so LoadTexts can change the
        // language without rebuilding the options. Key 10 points at FTexts[9]; -1 and -2 point at
        // the captions of the scales.
        option.Text = row.Key == -1 ? &FMixtureScale.Caption
            : row.Key == -2         ? &FIdleScale.Caption
                                    : &FTexts[row.Key == 0 ? 13 : row.Key - 1];
        FOptions.push_back(option);
    }
    LayoutTable();
    PushTableSelection();

    SetFaceColor(clBtnFace);
    SetPetrolColor(255);
    SetGasColor(0xFF0000);
    SetDifferenceColor(0xA600);
    FStripColor1 = 0x800080;
    FStripColor2 = 0xFF00FF;
    SetCursorColor(160);
}

// Works on the resolved RGB value one byte at a time, so an overflowing channel stops at 255 and
// never carries into its neighbour. Example: 0x0000FF with Delta 80 gives 0x5050FF, the low byte
// staying at 255 and the other two rising from 0 to 80.
TColor TWykres3D::ShadeColor(TColor Color, int Delta)
{
    const TColor rgb = ColorToRGB(Color);
    TColor shaded = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        shaded |= std::clamp(((rgb >> shift) & 0xFF) + Delta, 0, 255) << shift;
    return shaded;
}

// The handlers are detached first, so that a late tick cannot call into a chart that is already
// partly destroyed.
TWykres3D::~TWykres3D()
{
    FAnimationTimer->SetOnTimer(nullptr);
    FStatisticsTimer->SetOnTimer(nullptr);
}

// May be called again for another language, since the options point into FTexts. The two scale
// captions are copies, so they have to be refreshed here after the loop.
void TWykres3D::LoadTexts(const TModulJezyka& Language)
{
    const QString chart = QStringLiteral("19");
    // Keys 1 to 59 fill indexes 0 to 58; index 59, OwnerCaption, is filled last from another
    // section.
    for (int key = 1; key < OwnerCaption + 1; ++key) {
        QString text;
        Language.TryGetText(chart, QString::number(key), text);
        FTexts[key - 1] = text;
    }
    // Must follow the loop, which has just written key 14 to this same slot.
    FTexts[13] = QStringLiteral("Advanced");
    FMixtureScale.Caption = FTexts[8];
    FIdleScale.Caption = FTexts[52];
    QString caption;
    Language.TryGetText(QStringLiteral("5"), QStringLiteral("15"), caption);
    FTexts[OwnerCaption] = caption;
}

// The address wraps at 256, and without a controller every byte reads as 0. Callers therefore need
// no null check: Advanced() is then false, for example.
std::uint8_t TWykres3D::Img(int Address) const
{
    return FController ? FController->Settings[Address & 255] : 0;
}

int TWykres3D::Limit() const
{
    // The conditional binds last: either the extended range or bit 0 of byte 31 is enough to give
    // 255.
    return FExtendedRange || (Img(31) & 1) ? 255 : 200;
}

int TWykres3D::HardwareNumber() const
{
    // Without a controller the number is 0, which fails a test such as "greater than 12".
    return FController ? FController->ActiveBlock[TIdentyfikacjaSterownika::HardwareNumber] : 0;
}

bool TWykres3D::IdleScaleOffered() const
{
    return (Img(118) & 8) || (FController && (FController->ServiceOptions & 8));
}

// Unavailable options are switched off before a curve is chosen and before the grid is updated,
// since both steps go by the Checked flags. Without a controller the correction options keep their
// earlier state.
void TWykres3D::SetViewMode(int Mode)
{
    FViewMode = Mode;
    FOptions[coLambda].Availability = FController && FController->Capabilities().IsHardwareCode19To21() ? 0 : 1;
    // The timer stops itself once the view angles reach their targets, so entering the 3D view has
    // to start it again.
    if (Mode == 3)
        FAnimationTimer->SetEnabled(true);
    if (Mode == 5 && FController) {
        przycisk& rpm = FOptions[coRpmCorrection];
        if (Advanced() && HardwareNumber() < 13) {
            rpm.Availability = 2;
            rpm.Checked = false;
        } else {
            rpm.Availability = 1;
        }
        // Withdrawing an option also clears its check mark; otherwise a curve that is not offered
        // could still be selected below or count as shown.
        const auto offer = [this](int Index, bool Offered) {
            FOptions[Index].Availability = Offered ? 1 : 2;
            if (!Offered)
                FOptions[Index].Checked = false;
        };
        offer(coReducerTempCurve, Img(119) & 2);
        offer(coGasTempCurve, Img(119) & 4);
        offer(coGasPressureCurve, (Img(119) & 8) && HardwareNumber() > 12);
        // The first checked curve wins, in the order 1, 2, 0. Selecting it also sends a command to
        // the owner, so entering this view is not free of side effects.
        if (FOptions[coReducerTempCurve].Checked)
            SelectCorrectionCurve(1);
        else if (FOptions[coGasTempCurve].Checked)
            SelectCorrectionCurve(2);
        else if (FOptions[coGasPressureCurve].Checked)
            SelectCorrectionCurve(0);
    }
    UpdateTableGrid();
    Invalidate();
}

void TWykres3D::SetFeatureBits(int Bits)
{
    // Keeps the two low bits: 6 becomes 2. Zero removes the bottom strip, which changes the room
    // left for the table, hence the new layout.
    FFeatureBits = Bits & 3;
    LayoutTable();
}

void TWykres3D::SetMapTablesEnabled(bool On)
{
    FMapTablesEnabled = On;
    if (!On)
        FObdMapSet = 0;
    Invalidate();
}

void TWykres3D::SetOfflineMode(bool On)
{
    FOfflineMode = On;
    if (On)
        ClearLiveData();
}

void TWykres3D::SetPetrolColor(TColor Color)
{
    FPetrolColor = Color;
    FPetrolLight = ShadeColor(Color, 80);
    FPetrolLighter = ShadeColor(Color, 160);
    // The map's check box and its delete swatch share one colour. The setter does not repaint, so
    // the change shows at the next paint.
    FOptions[coShowPetrol].Color = FOptions[coDeletePetrolMap].Color = Color;
}

void TWykres3D::SetGasColor(TColor Color)
{
    FGasColor = Color;
    FGasLight = ShadeColor(Color, 80);
    FGasLighter = ShadeColor(Color, 160);
    FOptions[coShowGas].Color = FOptions[coDeleteGasMap].Color = Color;
}

void TWykres3D::SetDifferenceColor(TColor Color)
{
    FDifferenceColor = Color;
    FDifferenceLight = ShadeColor(Color, 80);
    FDifferenceLighter = ShadeColor(Color, 160);
}

void TWykres3D::SetCursorColor(TColor Color)
{
    FCursorColor = Color;
    // Color must be a plain RGB value from 0 to 0xFFFFFF, so that the subtraction inverts each
    // channel without a borrow: 0x0000A0 gives 0xFFFF5F.
    FCursorInverse = 0xFFFFFF - Color;
}

void TWykres3D::SetFaceColor(TColor Color)
{
    FFaceColor = ColorToRGB(Color);
    FFaceLight = ShadeColor(Color, 10);
    FFaceDark = ShadeColor(Color, -10);
}

void TWykres3D::InvalidateTable()
{
    FTableGrid->Invalidate();
}

void TWykres3D::Invalidate()
{
    FHintEdit->Invalidate();
    FTableGrid->Invalidate();
    // The qualified name is needed, because a plain Invalidate() would call this method again
    // without end.
    TCustomControl::Invalidate();
}

bool TWykres3D::IsCorrectionCurveShown() const
{
    return FViewMode == 5 && !FOptions[coRpmCorrection].Checked
        && (FOptions[coReducerTempCurve].Checked || FOptions[coGasTempCurve].Checked
            || FOptions[coGasPressureCurve].Checked);
}

// Returns bit 1 for petrol and bit 2 for gas, so gas alone gives 2 and neither gives 0. Where the
// view lacks one of the two check boxes, both maps count as shown, whatever the hidden box says.
int TWykres3D::ShownMaps() const
{
    const przycisk& petrol = FOptions[coShowPetrol];
    const przycisk& gas = FOptions[coShowGas];
    if (!petrol.ShownIn(FViewMode) || !gas.ShownIn(FViewMode))
        return 3;
    return (petrol.Checked ? 1 : 0) | (gas.Checked ? 2 : 0);
}

bool TWykres3D::HasStatusLine() const
{
    return FViewMode != 5 && Advanced() && (Img(119) & 0x20) && (Img(184) != 0 || Img(186) != 128 || Img(185) != 128);
}

bool TWykres3D::ToggleBank(bool WasOn)
{
    const bool before = FSecondBank;
    // The comparison is evaluated before the &&. WasOn true flips the bank and WasOn false keeps
    // it, but with bit 0x40 of byte 118 clear the result is the first bank in either case. The
    // return value tells whether the bank really changed.
    FSecondBank = WasOn != FSecondBank && (Img(118) & 0x40);
    FObdMapSet = FSecondBank ? 1 : 0;
    InvalidateTable();
    Invalidate();
    return FSecondBank != before;
}

// The first tick comes after 2000 ms and later ones 500 ms apart. Every third tick computes the
// statistics, so they first run about 3 seconds after the start and then about every 1.5 seconds.
void TWykres3D::StatisticsTimerTick(TObject*)
{
    FStatisticsTimer->SetEnabled(false);
    FStatisticsTimer->SetInterval(500);
    FStatisticsTimer->SetEnabled(true);
    if (++FTimerTicks > 2) {
        FTimerTicks = 0;
        ComputeMapStatistics();
    }
}

void TWykres3D::AnimationTimerTick(TObject*)
{
    if (FViewMode != 3)
        return;
    // Whoever sets new target angles after this point must enable the timer again.
    if (FElevation == FTargetElevation && FRotation == FTargetRotation) {
        FAnimationTimer->SetEnabled(false);
        return;
    }
    // Moves an index by one towards its target without overshooting. From the initial values the
    // elevation needs 100 ticks (0 to 100) and the rotation 65 (90 to 25), so the turn finishes
    // before the tilt.
    const auto step = [](int& Index, int Target) { Index += Index < Target ? 1 : Index > Target ? -1 : 0; };
    step(FElevation, FTargetElevation);
    step(FRotation, FTargetRotation);
    Invalidate();
}

// A curve whose base is 0 is ignored, and the previous curve and node stay selected.
void TWykres3D::SelectCorrectionCurve(int Curve)
{
    const int base = CorrectionCurve::Base(Curve);
    if (base == 0)
        return;
    FSelectedCorrectionNode = 0;
    FCorrectionCurveBase = base;
    // The buffer shows the chosen curve at once; the controller's own table
    // replaces it when the read is answered.
    if (FController)
        CorrectionCurve::Expand(FController->Settings.data(), base, FController->CorrectionBuffer.data());
    SendMapCommand(12, Curve, 0);
}

void TWykres3D::SendMapCommand(int Code, int Arg1, int Arg2)
{
    SendMapCommands({ { Code, Arg1, Arg2 } });
}

void TWykres3D::SendMapCommands(const std::vector<std::array<int, 3>>& Commands, const QString& Caption)
{
    // Sending runs the event loop, which must not happen in the middle of a paint. The queue holds
    // just the codes and arguments, so a caption given here is not kept with them.
    if (FPainting) {
        FQueuedCommands.insert(FQueuedCommands.end(), Commands.begin(), Commands.end());
        return;
    }
    Send(Commands, false, Caption);
}

void TWykres3D::FlushQueuedCommands()
{
    // The queue is emptied before sending, so commands raised meanwhile go into a fresh list and
    // not into the one being walked.
    const std::vector<std::array<int, 3>> queued = std::exchange(FQueuedCommands, {});
    if (!queued.empty())
        Send(queued, true);
}

void TWykres3D::Send(const std::vector<std::array<int, 3>>& Commands, bool OwnMends, const QString& Caption)
{
    if (FOnMapCommand) {
        // Both values hold only while the handler runs, where the owner can ask SendsOwnMends and
        // SendsCaption. They are restored before the events are processed, even if the handler
        // throws.
        const QScopedValueRollback<bool> own(FSendingOwnMends, OwnMends);
        const QScopedValueRollback<QString> named(FSendingCaption, Caption);
        for (const auto& [code, arg1, arg2] : Commands)
            FOnMapCommand(this, code, arg1, arg2);
    }
    // The events come after the whole edit: what it found is told once.
    QCoreApplication::processEvents();
}

// Reads the view mode, the feature bits and the options, so it must run again after any of them or
// the size changes.
void TWykres3D::LayoutTable()
{
    const bool stripShown = FFeatureBits != 0 && !(FViewMode == 5 && !FOptions[coLambda].Checked);
    FStripHeight = stripShown ? Height() / 12 : 0;
    const bool wide = FOptions[coTable].Checked || FOptions[coObd].Checked;
    const int w = std::max((Width() - 122) / 21, 1);
    // With the chart's own table on, the grid gets half the height. At height 632 with a 52-pixel
    // strip, 572 pixels remain: 22 per row for 26 rows, or 11 when divided by 52. The lower bound
    // of 1 keeps cells valid while the control is tiny.
    const int h = std::max((Height() - 8 - FStripHeight) / (wide ? 52 : 26), 1);
    FTableGrid->SetDefaultColWidth(std::max(w - 1, 0));
    FTableGrid->SetDefaultRowHeight(std::max(h - 1, 0));
    const int top = wide ? (Height() - FStripHeight) / 2 + 4 : 4;
    FTableGrid->SetBounds(118, top, 21 * w + 20, 26 * h + 4);
}

void TWykres3D::UpdateTableGrid()
{
    LayoutTable();
    FTableGrid->SetVisible(FViewMode == 5 && FOptions[coRpmCorrection].Checked);
}

void TWykres3D::PushTableSelection()
{
    // The handler is taken off so that the chart's own selection does not come back to it as a
    // move made in the grid. The local struct puts it back on every way out, exceptions included.
    const TGridSelectionMovedEvent saved = std::exchange(FTableGrid->OnSelectionMoved, nullptr);
    struct TRestore {
        TMyStringGrid* Grid;
        TGridSelectionMovedEvent Event;
        ~TRestore() { Grid->OnSelectionMoved = Event; }
    } restore{ FTableGrid, saved };
    FTableGrid->SetSelection(FTableSelection);
}

void TWykres3D::resizeEvent(QResizeEvent* Event)
{
    TCustomControl::resizeEvent(Event);
    LayoutTable();
}
