#include "mainwindow/TMapChart.h"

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

namespace {

constexpr int ControlAlgorithmAddress = 63;
// The correction curves and the rpm corrections, and the colour of their
// tab while any of them holds data.
constexpr int CorrectionsMask = 240;
constexpr TColor CorrectionsColour = 5460991;
constexpr int TableDetailsTag = 15;

} // namespace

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
    FChart->SetViewMode(page->PageIndex());
    FChart->SetParent(page);
    FChart->SetAlign(alClient);
    // Aligned to the client already, the chart is laid out by its new page.
    page->Realign();
}

void TMapChart::DrawTab(TPageControl* Control, TCanvas* Canvas, int Tab, const TRect& Rect, bool Active)
{
    const int index = TPageViews::TabToPageIndex(Control, Tab);
    if (index < 0 || index >= Control->PageCount())
        return;
    const TTabSheet* page = Control->Pages(index);
    TColor colour = Active ? clWindow : Control->Color();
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

void TMapChart::DeleteMap(int Key, bool AlwaysAsk, bool (TControllerMaps::*Delete)())
{
    if (!FHost.RequireOnline())
        return;
    if ((AlwaysAsk || !FHost.DeleteWithoutAsking()) && !FHost.Confirm(Key, MB_ICONWARNING))
        return;
    (FModel.Maps().*Delete)();
}

void TMapChart::Command(TObject* Sender, int Code, int Argument1, int Argument2)
{
    if (FHost.Connecting())
        return;
    const auto offset = static_cast<std::uint32_t>(Argument1), length = static_cast<std::uint32_t>(Argument2);
    // The chart's table cells as the controller lays them out.
    const TControllerMaps::TMapWindow cells = FModel.Maps().RpmCorrectionWindow(offset, length);
    switch (Code) {
    case 0:
        FModel.WriteSettingsRange(offset, length);
        break;
    case 1:
        DeleteMap(15, false, &TControllerMaps::SendDeletePetrolMap);
        break;
    case 2:
        DeleteMap(16, false, &TControllerMaps::SendDeleteGasMap);
        break;
    case 3:
        FModel.Maps().WriteMultiplierBlock();
        break;
    case 4:
        FModel.Maps().WriteRpmCorrectionBank1(cells.Offset, cells.Length);
        break;
    case 5:
        FModel.Maps().WritePetrolMap();
        break;
    case 6:
        FModel.Maps().WriteGasMap();
        break;
    case 8:
        if (FModel.Identified() && Argument1 != FModel.Settings[ControlAlgorithmAddress])
            FHost.ChangeAlgorithm(Argument1);
        break;
    case 9:
        if (FHost.Confirm(17, MB_ICONWARNING))
            FChart->ResetCorrectionCurve();
        break;
    case 10:
        if (FHost.Confirm(18, MB_ICONWARNING)) {
            FModel.Maps().ClearRpmCorrection();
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
        FModel.Maps().WriteCorrectionTable(offset);
        break;
    case 14:
        FModel.Maps().SetFlatMultiplier(static_cast<std::uint8_t>(Argument1));
        break;
    case 15:
        DeleteMap(19, true, &TControllerMaps::SendDeleteGasMap);
        break;
    case 16:
        FHost.ShowAdaptation();
        break;
    case 17:
        DeleteMap(21, false, &TControllerMaps::SendDeleteObdPetrolMap);
        break;
    case 18:
        DeleteMap(22, false, &TControllerMaps::SendDeleteObdGasMap);
        break;
    case 20:
        FModel.Maps().WriteRpmCorrectionBank2(cells.Offset, cells.Length);
        break;
    case 21:
        if (FHost.Confirm(89, MB_ICONQUESTION)) {
            FModel.Maps().CopyRpmCorrectionBank1To2();
            FChart->InvalidateTable();
        }
        break;
    case 22:
        if (FHost.Confirm(90, MB_ICONQUESTION)) {
            FModel.Maps().CopyRpmCorrectionBank2To1();
            FChart->InvalidateTable();
        }
        break;
    case 23:
        FModel.Maps().WriteRpmCorrection(cells.Offset, cells.Length);
        break;
    default:
        // 7, 19 and anything above 23 ask for nothing.
        break;
    }
}
