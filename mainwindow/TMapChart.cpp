/*
 * Keeps one chart control on whichever map tab is active and turns the chart's numbered commands
 * into calls on the controller's model or the host. A tab change moves the chart and picks its
 * view. A command first gets a name for its write, is dropped if it must wait for a connection,
 * and is then dispatched by code; deletions and RPM-correction writes go through shared helpers.
 * Clearing or copying the RPM correction alters the model behind the chart, so the table is
 * invalidated afterwards.
 */
#include "mainwindow/TMapChart.h"

#include "controller/CorrectionCurve.h"
#include "controller/TSterownik.h"
#include "controls/TWykres3D.h"
#include "mainwindow/TPageViews.h"
#include "mainwindow/TTabPainter.h"
#include "mainwindow/TWindowState.h"
#include "pages/FormParts.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTabSheet.h"

#include <QTabBar>

#include <algorithm>

namespace {

// Settings index that command 8 compares with the algorithm chosen.
constexpr int ControlAlgorithmAddress = 63;
// The correction curves and the rpm corrections, and the colour of their
// tab while any of them holds data.
constexpr int CorrectionsMask = 240;
constexpr TColor CorrectionsColour = 5460991;
constexpr int TableDetailsTag = 15;
// The message that some RPM-correction cells have no room in the controller.
constexpr int UnstoredCellsKey = 950;

} // namespace

// The chart is created with Owner, which frees it; this class holds a plain pointer. No view mode
// is set here: TabChanged does that, directly or through ShowTab.
TMapChart::TMapChart(TComponent* Owner, TSterownik& Model, TPageControl* Tabs, TTabSheet* CorrectionsTab,
    TMenuItem* Menu, THost Host)
    : menuSzczegolyTabeli(
        FormParts::MenuItem(Owner, Menu, "menuSzczegolyTabeli", QStringLiteral("Подробности таблицы"), TableDetailsTag))
    , FModel(Model)
    , FTabs(Tabs)
    , FCorrectionsTab(CorrectionsTab)
    , FHost(std::move(Host))
    , FChart(new TWykres3D(Owner))
{
    menuSzczegolyTabeli->SetShortCut(Qt::Key_F2);
    menuSzczegolyTabeli->OnClick = TNotifyEvent(this, &TMapChart::TableDetailsClick);
    FTabs->SetOwnerDraw(true);
    FTabs->OnDrawTab = TDrawTabEvent(this, &TMapChart::DrawTab);
    FChart->SetName(QStringLiteral("Wykres3D"));
    FChart->SetParent(FTabs->ActivePage());
    FChart->SetAlign(alClient);
    FChart->FController = &Model;
    FChart->FOnMapCommand = TWykres3D::TMapCommandEvent(this, &TMapChart::Command);
    FChart->UpdateLiveCursor();
    FChart->InvalidateTable();
    // Attached last, so that the setup above runs without TabChanged.
    FTabs->OnChange = TNotifyEvent(this, &TMapChart::TabChanged);
}

void TMapChart::ApplyColours(const TWindowState& State)
{
    FChart->SetPetrolColor(State.PetrolColour);
    FChart->SetGasColor(State.GasColour);
    FChart->SetDifferenceColor(State.DifferenceColour);
    FChart->SetCursorColor(State.CursorColour);
}

void TMapChart::TabChanged(TObject*)
{
    TTabSheet* page = FTabs->ActivePage();
    if (!page)
        return;
    // The page's index is the view mode, so the order of the tabs must match the chart's views:
    // the third page, index 2, shows view 2.
    FChart->SetViewMode(page->PageIndex());
    FChart->SetParent(page);
    FChart->SetAlign(alClient);
    // Aligned to the client already, the chart is laid out by its new page.
    page->Realign();
}

void TMapChart::ShowTab(TTabSheet* Tab)
{
    FTabs->SetActivePage(Tab);
    TabChanged(FTabs);
}

void TMapChart::DrawTab(TPageControl* Control, TCanvas* Canvas, int Tab, const TRect& Rect, bool Active)
{
    // The tab's number is translated to a page index first, and one that maps to no page is left
    // unpainted rather than used to index Pages.
    const int index = TPageViews::TabToPageIndex(Control, Tab);
    if (index < 0 || index >= Control->PageCount())
        return;
    const TTabSheet* page = Control->Pages(index);
    TColor colour = Active ? clWindow : Control->Color();
    // Overrides the active and the inactive colour alike. The mask 240 is binary 11110000, so bits
    // 4 to 7 are asked about.
    if (page == FCorrectionsTab && FChart->CurvesWithData(CorrectionsMask) != 0)
        colour = CorrectionsColour;
    QTabBar* row = Control->TabBar();
    TTabPainter::DrawPageTab(Canvas, row->width(), row->height(), colour, Control->Color(), page->Caption(), Active,
        Active && row->hasFocus(), Rect);
}

void TMapChart::TableDetailsClick(TObject*)
{
    FChart->ToggleTableDetails();
}

void TMapChart::DeleteMap(int Key, bool AlwaysAsk, bool (TControllerMaps::*Delete)(const TWriteName&),
    const TWriteName& Name)
{
    // Online is checked first, so no question is asked for a deletion that cannot be sent. The
    // host's setting can skip the question unless AlwaysAsk is set: commands 2 and 15 send the
    // same gas map deletion, but 15 asks in any case.
    if (!FHost.RequireOnline())
        return;
    if ((AlwaysAsk || !FHost.DeleteWithoutAsking()) && !FHost.Confirm(Key, MB_ICONWARNING))
        return;
    (FModel.Maps().*Delete)(Name);
}

void TMapChart::WriteRpmCorrection(bool (TControllerMaps::*Write)(std::uint32_t, std::uint32_t, const TWriteName&),
    std::uint32_t FirstCell, std::uint32_t CellCount, const TWriteName& Name)
{
    TControllerMaps& maps = FModel.Maps();
    // The chart counts its cells 25 to a column, the controller in its own
    // row width.
    const TControllerMaps::TMapWindow window = maps.RpmCorrectionWindow(FirstCell, CellCount);
    // A window without length sends nothing, yet the check below still runs, so an edit wholly
    // outside the controller's table is undone and explained too.
    if (window.Length > 0)
        (maps.*Write)(window.Offset, window.Length, Name);
    // Without an identified controller nothing is restored or warned about.
    if (window.AllStored || !FModel.Identified())
        return;
    // An edit the controller has no room for would be gone at the next
    // read: the cells show the controller's value again, and the user learns
    // why.
    maps.RestoreUnstoredRpmCorrection();
    FChart->InvalidateTable();
    FHost.Warn(UnstoredCellsKey);
}

// Names a write by its command code. For code 0 Offset is a settings address, for 13 the number of
// a correction table, and elsewhere it is ignored. CurveCaptions is indexed by curve number, so
// its order must match CorrectionCurve::Base.
TWriteName TMapChart::NameOf(int Code, std::uint32_t Offset) const
{
    // The chart's names: of the maps, the corrections and the curves.
    constexpr std::uint32_t PetrolMapCaption = 160, GasMapCaption = 161, RpmCorrectionCaption = 162,
                            ReducerCorrectionCaption = 163, GasTemperatureCorrectionCaption = 164,
                            PressureCorrectionCaption = 165, ObdMapCaption = 914;
    constexpr std::uint32_t CurveCaptions[]
        = { PressureCorrectionCaption, ReducerCorrectionCaption, GasTemperatureCorrectionCaption };
    constexpr std::uint32_t CurveNodesSize = 16;
    const auto caption = [this](std::uint32_t Caption) { return TWriteName(FHost.Caption(Caption)); };
    switch (Code) {
    case 0:
        for (int curve = 0; curve < 3; ++curve) {
            const auto base = static_cast<std::uint32_t>(CorrectionCurve::Base(curve));
            // The start of the range alone decides: with a base of 100, offsets 100 to 115 belong
            // to the curve and 116 does not.
            if (Offset >= base && Offset < base + CurveNodesSize)
                return caption(CurveCaptions[curve]);
        }
        // A settings write that starts outside the three curves takes the multiplier's name.
        return TWriteName(FHost.MultiplierName());
    case 3:
    case 14:
        return TWriteName(FHost.MultiplierName());
    case 1:
    case 5:
        return caption(PetrolMapCaption);
    case 2:
    case 6:
    case 15:
        return caption(GasMapCaption);
    case 13:
        // Offsets 0 to 2 pick a caption; a larger one falls back to the pressure correction.
        return caption(Offset < std::size(CurveCaptions) ? CurveCaptions[Offset] : PressureCorrectionCaption);
    case 17:
    case 18:
        return caption(ObdMapCaption);
    default:
        return caption(RpmCorrectionCaption);
    }
}

void TMapChart::Command(TObject* Sender, int Code, int Argument1, int Argument2)
{
    // Not every command carries a range: Argument1 is the algorithm for 8, a page for 12, a table
    // number for 13 and a value for 14.
    const auto offset = static_cast<std::uint32_t>(Argument1), length = static_cast<std::uint32_t>(Argument2);
    // What the chart mends of its own while drawing is no edit to tell; a
    // scale's edit is told by the scale's caption.
    const TWriteName name = FChart->SendsOwnMends() ? TWriteName::OfModel()
        : FChart->SendsCaption().isEmpty()          ? NameOf(Code, offset)
                                                    : TWriteName(FChart->SendsCaption());
    // While connecting, a calibration, a page read and the adaptation wait
    // for the connection; every write goes on, to be refused and named by
    // the model, and the chart keeps the edit until the next read.
    constexpr int Waiting[] = { 11, 12, 16 };
    if (FHost.Connecting() && std::find(std::begin(Waiting), std::end(Waiting), Code) != std::end(Waiting))
        return;
    switch (Code) {
    case 0:
        FModel.WriteSettingsRange(offset, length, name);
        break;
    case 1:
        DeleteMap(15, false, &TControllerMaps::SendDeletePetrolMap, name);
        break;
    case 2:
        DeleteMap(16, false, &TControllerMaps::SendDeleteGasMap, name);
        break;
    case 3:
        FModel.Maps().WriteMultiplierBlock(name);
        break;
    case 4:
        WriteRpmCorrection(&TControllerMaps::WriteRpmCorrectionBank1, offset, length, name);
        break;
    case 5:
        FModel.Maps().WritePetrolMap(name);
        break;
    case 6:
        FModel.Maps().WriteGasMap(name);
        break;
    case 8:
        // Choosing the algorithm already set does nothing.
        if (Argument1 != FModel.Settings[ControlAlgorithmAddress])
            FHost.ChangeAlgorithm(Argument1);
        break;
    case 9:
        // Asked even when deletions run without asking, since DeleteWithoutAsking is consulted by
        // DeleteMap alone; the same holds for 10, 21 and 22.
        if (FHost.Confirm(17, MB_ICONWARNING))
            FChart->ResetCorrectionCurve();
        break;
    case 10:
        if (FHost.Confirm(18, MB_ICONWARNING)) {
            FModel.Maps().ClearRpmCorrection(name);
            FChart->InvalidateTable();
        }
        break;
    case 11:
        FHost.StartCalibration(Sender);
        break;
    case 12:
        FModel.RequestArea9Page(static_cast<std::uint8_t>(Argument1));
        break;
    case 13:
        FModel.Maps().WriteCorrectionTable(offset, name);
        break;
    case 14:
        FModel.Maps().SetFlatMultiplier(static_cast<std::uint8_t>(Argument1), name);
        break;
    case 15:
        DeleteMap(19, true, &TControllerMaps::SendDeleteGasMap, name);
        break;
    case 16:
        FHost.ShowAdaptation();
        break;
    case 17:
        DeleteMap(21, false, &TControllerMaps::SendDeleteObdPetrolMap, name);
        break;
    case 18:
        DeleteMap(22, false, &TControllerMaps::SendDeleteObdGasMap, name);
        break;
    case 20:
        WriteRpmCorrection(&TControllerMaps::WriteRpmCorrectionBank2, offset, length, name);
        break;
    case 21:
        if (FHost.Confirm(89, MB_ICONQUESTION)) {
            FModel.Maps().CopyRpmCorrectionBank1To2(name);
            FChart->InvalidateTable();
        }
        break;
    case 22:
        if (FHost.Confirm(90, MB_ICONQUESTION)) {
            FModel.Maps().CopyRpmCorrectionBank2To1(name);
            FChart->InvalidateTable();
        }
        break;
    case 23:
        WriteRpmCorrection(&TControllerMaps::WriteRpmCorrection, offset, length, name);
        break;
    default:
        // 7, 19 and anything above 23 ask for nothing.
        break;
    }
}
