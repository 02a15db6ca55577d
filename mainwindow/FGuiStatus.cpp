// The side panel's status panels, the window's modes, the visible pages and
// the message line with its history.
#include "controller/TSterownik.h"
#include "controls/TScope.h"
#include "controls/TSpinner.h"
#include "controls/TWykres3D.h"
#include "foundation/LanguageKeys.h"
#include "foundation/TModulJezyka.h"
#include "link/TMorvConnection.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TControllerLock.h"
#include "mainwindow/TDtcReactionList.h"
#include "mainwindow/TGasInjectorView.h"
#include "mainwindow/TGaugeWindows.h"
#include "mainwindow/TLiveScopes.h"
#include "mainwindow/TLiveValuePanels.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TMapChart.h"
#include "mainwindow/TNozzleCalcLink.h"
#include "mainwindow/TObdHandling.h"
#include "mainwindow/TObdPage.h"
#include "mainwindow/TOperatingLog.h"
#include "mainwindow/TPageViews.h"
#include "mainwindow/TScopePage.h"
#include "mainwindow/TServiceReminder.h"
#include "mainwindow/TSidePanel.h"
#include "mainwindow/TSwitchPanelViews.h"
#include "mainwindow/TWizardNavigator.h"
#include "pages/TFrmKalibracjaPomijanie.h"
#include "pages/TFrmPGKomunikaty.h"
#include "platform/vcl/TAdvStringGrid.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TMemo.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TProgressBar.h"
#include "platform/vcl/TTabSheet.h"
#include "platform/vcl/TWindowUpdateLock.h"

#include <cmath>
#include <limits>

using LanguageKeys::PackTag;

namespace {

// Blue is the high byte of a TColor, so this is red 242, green 121 and no blue.
constexpr TColor Amber = 0x79F2;
// Section 10's headings of the message history's columns.
constexpr int HistoryHeadings[] = { 9, 13, 7, 8 };
constexpr TColor Peach = 0x83D1FC;
// The operating-state log's events of the ignition.
constexpr int IgnitionAppeared = 1, IgnitionLost = 2;

// Petrol and gas time of an information block's counter.
int CounterSeconds(const std::uint8_t* Counter)
{
    // The first two bytes are hours, high byte first, then minutes and seconds. Bytes 1, 2, 30, 15
    // are 258 hours, 30 minutes and 15 seconds, or 930615 seconds. Even 65535 hours fit in an int.
    return (Counter[0] << 8 | Counter[1]) * 3600 + Counter[2] * 60 + Counter[3];
}

// Hours are padded to four places and the share to six, so the petrol and gas lines stand under
// each other.
QString CounterText(const std::uint8_t* Counter, int Share)
{
    return QString::asprintf("%4hu:%02hhu:%02hhu %6u%%", static_cast<unsigned short>(Counter[0] << 8 | Counter[1]),
        Counter[2], Counter[3], static_cast<unsigned>(Share));
}

void SetFontColour(TControl* Control, TColor Colour)
{
    Control->Font()->SetColor(Colour);
}

} // namespace

QString TFrmGui::Text(int Section, int Key) const
{
    return FLanguageModule->GetTagText(PackTag(Section, Key, 3));
}

void TFrmGui::SetPanel(TPanel* Panel, TColor Colour, const QString& Caption)
{
    Panel->SetColor(Colour);
    Panel->SetCaption(Caption);
}

// Besides the caption and colour, a connection in progress moves the progress bar: stage 7 of 10
// sets 0.7 and adds the stage and the total to the text.
void TFrmGui::ShowConnectionState()
{
    const int state = FController->LinkResult();
    QString text = FLanguageModule->GetConnectionStateText(state);
    if (state == 2) {
        const int stage = FController->ConnectStage();
        SetProgressPosition(stage * 0.1);
        text += QString::asprintf(" (%u\\%u)", static_cast<unsigned>(stage), 10u);
    }
    pnlStanPolaczenia->SetCaption(text);
    static constexpr TColor colours[] = { clRed, clSilver, 0xAAEEAA, clFuchsia, 0xFDDCBD, 0xF3D8D9 };
    // The colours belong to states 1 to 6 in order. Another state changes the caption and keeps
    // the last colour.
    if (state >= 1 && state <= 6)
        pnlStanPolaczenia->SetColor(colours[state - 1]);
}

// Moves the window from one link state to the next. The order inside a case matters, because the
// mode setters enable and disable some of the same controls.
void TFrmGui::HandleLinkResult()
{
    ShowConnectionState();
    const int state = FController->LinkResult();
    switch (state) {
    case 1:
        FConnectionParams.ConnectAtStart = 0;
        pbarAktualizacja->SetPosition(pbarAktualizacja->Min());
        // Ends a connection attempt that was still running; if there was none, the setter returns
        // at once.
        SetConnectingMode(false);
        menuPolaczRozlaczCaption(MorvConnection1->IsValid());
        // What was recorded before the line went stays to be browsed.
        FScopePage->PauseUnbrowsed();
        FrmKalibracjaPomijanie->Close();
        SetCalibrationRunning(false, false);
        FLiveViews->Gauges().SetEnabled(false);
        FObdPage->ReactionList().LinkClosed();
        // A closed link needs all that state 6 does as well, after its own steps.
        [[fallthrough]];
    case 6:
        // The controller is no longer heard: nothing it reported stands.
        ShowEngineStateUnknown();
        MapChart().Chart()->ClearLiveData();
        FLiveViews->SetLinked(false);
        FObdPage->ShowStatus(true);
        // Pages asked for before the link went are dropped, so the next connection does not open
        // them.
        FPendingStartPages = 0;
        // A broken-off upload leaves the window in firmware mode, with the
        // firmware page alone in view: it stays there with its failure text
        // until the boot loader answers again.
        if (!FFirmwareMode)
            FPageViews->BackToTileMenu();
        FSwitchPanelViews->SetStatusShown(false);
        break;
    case 2:
        // A new attempt starts clean: controls are locked, the wizard returns to its first page
        // and the PID panels of the last session go, which is why the layout is asked for again.
        if (FController->ConnectStage() == 1) {
            SetConnectingMode(true);
            ShowWizardPage(TWizardNavigator::FirstPage, 0);
            FLiveViews->RemovePidPanels();
            RequestLayout();
            UpdatePortMenuIcons(false);
        }
        // The chosen connection is remembered as good only from stage 3 on. An attempt that ends
        // earlier leaves the former one in place.
        if (FController->ConnectStage() == 3) {
            FOperatingLog->Add(TOperatingLog::ConnectionEvent);
            FConnectionParams.LastGood = FConnectionParams.Chosen;
        }
        break;
    case 3:
        FLiveViews->SetLinked(true);
        // Tabs are settled first and firmware mode is left before OpenPageOnConnected, since
        // leaving that mode changes the tile view and would disturb a page opened earlier.
        ApplyTabVisibility(false);
        FSwitchPanelViews->SetStatusShown(FController->Identified());
        FSwitchPanelViews->EnableButtons(true);
        SetFirmwareMode(false);
        // Forced makes a switched-on ignition read the digital switch panel's information at each
        // new connection, provided the panel is active and the displayed ignition state changes.
        ShowIgnitionState(FController->GetIgnitionState() != 0, true);
        FOperatingLog->Add(TOperatingLog::LinkConnectedEvent);
        SetConnectingMode(false);
        ApplyFileModeToControls();
        OpenPageOnConnected();
        if (FNozzle)
            FNozzle->UpdateInputs(TNozzleCalcLink::AllInputs);
        UpdatePortMenuIcons(false);
        FObdHandling->ConnectionUp();
        break;
    case 4:
        // A boot loader ends the connecting as well: its session needs the
        // menus that firmware mode leaves on.
        SetConnectingMode(false);
        FSwitchPanelViews->SetStatusShown(false);
        // Must follow the line that ends connecting: that one enables menuSterownik and the
        // injector check boxes, which firmware mode has to disable again.
        SetFirmwareMode(true);
        break;
    case 5:
        // A file is shown in place of the controller: nothing the controller
        // reported stands beside it. An upload's file goes to the controller,
        // whose values go on.
        if (FController->ArchiveMode()) {
            ShowEngineStateUnknown();
            FLiveViews->SetLinked(false);
        }
        break;
    default:
        break;
    }
}

// Chooses one page by priority: the page suspended earlier, then a pending OBD, firmware or wizard
// page, and otherwise the advanced settings.
void TFrmGui::OpenPageOnConnected()
{
    TTabSheet* page = tbsTrybZaawansowany;
    // Bit n of the mask stands for the page with index n. The shift is done before the &, so a
    // mask of 32 marks page 5: 32 >> 5 & 1 is 1.
    const auto pending
        = [this](TTabSheet* Page) { return (FPendingStartPages >> PageControlMain->IndexOfPage(Page) & 1) != 0; };
    // A negative index means that no page was suspended; one beyond the last page is ignored too.
    if (FSuspendedPageIndex >= 0 && FSuspendedPageIndex < PageControlMain->PageCount())
        page = PageControlMain->Pages(FSuspendedPageIndex);
    else if (pending(tbsOBD))
        page = tbsOBD;
    else if (pending(tbsFirmware))
        page = tbsFirmware;
    else if (pending(tbsWizard))
        page = tbsWizard;
    ActivatePage(page);
    // Both requests count for one connection only.
    FSuspendedPageIndex = -1;
    FPendingStartPages = 0;
}

// Calling it with the mode already set does nothing, so callers need not check. That also keeps
// the page from being changed again by repeated reports of the same state.
void TFrmGui::SetFirmwareMode(bool On)
{
    if (On == FFirmwareMode)
        return;
    FFirmwareMode = On;
    if (On) {
        FLiveViews->Panels().Blank();
        CloseChildWindows();
    }
    pnlInfo->SetVisible(!On);
    menuMasterSlave->SetEnabled(!On);
    menuSterownik->SetEnabled(!On);
    FGasInjectors->EnableInjectorCheckBoxes(!On);
    // A boot loader serves only its firmware: no other page may be reached.
    if (On) {
        FPageViews->ShowPageFullView(tbsFirmware, true);
        HandlePageShown(tbsFirmware);
    } else {
        FPageViews->SetTileView(FullScreen());
    }
    RequestLayout();
}

// Locks the window while a connection is built up and unlocks it afterwards. As with firmware
// mode, an unchanged value returns before anything is touched.
void TFrmGui::SetConnectingMode(bool On)
{
    if (On == FConnectingMode)
        return;
    FConnectingMode = On;
    if (On) {
        FWaitReasonLine.clear();
        SetCalibrationRunning(false, false);
        // Leaving firmware mode enables menuSterownik and the injector check boxes, so this comes
        // before the lines below that disable them for the connecting.
        SetFirmwareMode(false);
        ShowInfoMessage(PackTag(10, 34, 3));
        FrmKalibracjaPomijanie->Close();
        FLiveViews->Panels().Blank();
        CloseChildWindows();
    } else {
        // Only the line is emptied; the connecting message stays in the history.
        ClearInfoMessage();
    }
    ShowProgressBar(On);
    btnSchowajWtr->SetEnabled(!On);
    btnPokazWtr->SetEnabled(!On);
    FGasInjectors->EnableInjectorCheckBoxes(!On);
    menuObd->SetEnabled(!On);
    menuSterownik->SetEnabled(!On);
}

// Decides from the model alone what can be reached, so it may be called again whenever the model
// changes. The argument is not used.
void TFrmGui::ApplyTabVisibility(bool)
{
    // Only the side panel is held still, so that its panels appear together.
    TWindowUpdateLock lock(pnlBoczny);
    TSterownik& model = *FController;
    const bool controllerFound = model.Identified();
    const bool obdModuleFound = (model.Obd().AvailableModes() & 2) != 0;
    // False in one case: no controller was identified, but an OBD module is available and OBD mode
    // 2 is set. Then only the module's pages make sense.
    const bool controllerPages = !(!controllerFound && obdModuleFound && model.Obd().Mode == 2);
    // The block is asked about a boot loader only when a controller was identified.
    const bool notInBootLoader = !(controllerFound && model.ActiveBlock.IsBootLoader());
    const bool ordinary = controllerPages && notInBootLoader;
    pnlModulObdNumerSeryjny->SetCaption(model.Obd().Module().Name);
    pnlModulObdWersjaOprogramowania->SetCaption(model.Obd().Module().Version);
    tbsKasowanieBledowObd->SetTabVisible(model.Obd().DtcListCapacity() > 0);
    tbsModulOBD->SetTabVisible(model.Obd().Mode == 2);
    // A file shows this tab whatever the controller can do. With a controller it takes OBD maps,
    // or mode 2 on a model 42.
    tbsMapaOBD->SetTabVisible(model.ArchiveMode() || model.Capabilities().HasObdMaps()
        || (model.Obd().Mode == 2 && model.Capabilities().IsModel42()));
    for (TTabSheet* page :
        { tbsWizard, tbsInformacjeAuta, tbsTrybZaawansowany, tbsKalibracja, tbsMapa, tbsBledy, tbsSterownikInformacje })
        page->SetTabVisible(ordinary);
    tbsOBD->SetTabVisible(notInBootLoader && (model.Obd().Mode == 1 || model.Obd().Mode == 2));
    // Depends on controllerPages alone, so unlike the ordinary pages it stays within reach in a
    // boot loader.
    tbsFirmware->SetTabVisible(controllerPages);
    tbsCentralkaCyfrowa->SetTabVisible(ordinary && model.Switch().HasDigitalPanel());
    // Both ways of OBD handling answered: the user may choose between them.
    menuChooseOBDScanner->SetVisible(model.DeviceKind(TSterownik::dkWithObd) && model.Obd().Module().Present);
    menuSterownik->SetVisible(controllerPages);
    FSidePanel->SetChildVisible(pnlTrybPracy, controllerPages);
    FSidePanel->SetChildVisible(pnlStanStacyjki, controllerPages);
    ShowObdModuleProgramState();
    FObdPage->ApplyVisibility();
    pnlCzasWtrysku->SetVisible(controllerPages);
    FLiveViews->Panels().UpdateVisibility();
    // This page is sure to be visible here: no controller means no boot loader, and the OBD mode
    // is 2.
    if (!controllerPages)
        ActivatePage(tbsOBD);
}

void TFrmGui::ShowEngineStateUnknown()
{
    // As the window starts; the next reports of the engine are news again.
    for (TPanel* panel : { pnlTrybPracy, pnlStanStacyjki }) {
        panel->SetTag(0);
        panel->SetCaption(QString());
        panel->SetColor(clBtnFace);
    }
}

// The panel's tag remembers what is shown: 2 for on, 1 for off and 0 for unknown, as
// ShowEngineStateUnknown leaves it.
void TFrmGui::ShowIgnitionState(bool On, bool Forced)
{
    // Repeated reports stop here, even forced ones, so the operating log gets one event for each
    // change.
    if (pnlStanStacyjki->Tag() == (On ? 2 : 1))
        return;
    if (On && (Forced || FController->Switch().HasSwitchPanelReplyLoss())
        && FController->Switch().IsDigitalPanelActive())
        FSwitchPanelViews->ReadSwitchPanelInfo(false);
    ReportVisiblePanels();
    pnlStanStacyjki->SetTag(On ? 2 : 1);
    FOperatingLog->Add(On ? IgnitionAppeared : IgnitionLost);
    pnlStanStacyjki->SetCaption(FLanguageModule->GetIgnitionStateText(On ? 2 : 1));
    SetFontColour(pnlStanStacyjki, clBlack);
    pnlStanStacyjki->SetColor(On ? clLime : clSilver);
}

// State 1 gives text 3, but text 8 with secondary injection, which joins states 0 to 2 in one
// text. A state outside 0 to 3 gives text 1 either way.
int TFrmGui::WorkStateTextId(int State, bool SecondaryInjection)
{
    if (SecondaryInjection) {
        if (State >= 0 && State <= 2)
            return 8;
        return State == 3 ? 6 : 1;
    }
    static constexpr int keys[] = { 1, 3, 4, 2 };
    return State >= 0 && State <= 3 ? keys[State] : 1;
}

void TFrmGui::ShowWorkState(int State, bool SecondaryInjection)
{
    const int key = WorkStateTextId(State, SecondaryInjection);
    // Comparing texts instead of states is enough, because each text goes with one colour: states
    // 0 to 2 with secondary injection share text 8 and are all amber.
    if (key == pnlTrybPracy->Tag())
        return;
    pnlTrybPracy->SetTag(key);
    pnlTrybPracy->SetCaption(FLanguageModule->GetWorkStateText(key));
    // Black is set back for every state, as the purple panel below is the only one with white
    // letters.
    SetFontColour(pnlTrybPracy, clBlack);
    switch (State) {
    case 1:
        if (!SecondaryInjection)
            SetFontColour(pnlTrybPracy, clWhite);
        pnlTrybPracy->SetColor(SecondaryInjection ? Amber : clPurple);
        break;
    case 2:
        pnlTrybPracy->SetColor(SecondaryInjection ? Amber : clFuchsia);
        break;
    case 3:
        pnlTrybPracy->SetColor(SecondaryInjection ? Peach : clAqua);
        break;
    default:
        pnlTrybPracy->SetColor(Amber);
        break;
    }
}

// A byte of 0 is good and 255 leaves the panel white and empty. Other values are tested by bits,
// the 2 first: 3 shows text 41, 1 shows text 40 and 4 shows text 86.
void TFrmGui::ShowProgramState()
{
    const int state = FController->BootLoaderOptionByte();
    if (state == 0)
        SetPanel(pnlStanProgramu, clLime, Text(10, 39));
    else if (state == 255)
        SetPanel(pnlStanProgramu, clWhite, QString());
    else
        SetPanel(pnlStanProgramu, clRed, Text(10, state & 2 ? 41 : state & 1 ? 40 : 86));
}

// Unlike ShowProgramState, this compares the byte as a whole, with texts of its own for 1, 2 and
// 3. A value above those shows as a number on whatever colour the panel had.
void TFrmGui::ShowObdModuleProgramState()
{
    const int state = FController->Obd().Module().BootByte() == 255 ? -1 : FController->Obd().Module().BootByte();
    switch (state) {
    case -1:
        SetPanel(pnlModulObdStanProgramu, clWhite, QString());
        break;
    case 0:
        SetPanel(pnlModulObdStanProgramu, clLime, Text(10, 39));
        break;
    case 1:
        SetPanel(pnlModulObdStanProgramu, clRed, Text(10, 41));
        break;
    case 2:
        SetPanel(pnlModulObdStanProgramu, clRed, Text(10, 105));
        break;
    case 3:
        SetPanel(pnlModulObdStanProgramu, clRed, Text(10, 40));
        break;
    default:
        pnlModulObdStanProgramu->SetCaption(QString::number(state));
        break;
    }
}

// In a boot loader it stops after the program state, so the operating times keep what they showed
// before.
void TFrmGui::ShowOperatingTimes()
{
    ShowProgramState();
    const TIdentyfikacjaSterownika& block = FController->ActiveBlock;
    if (block.IsBootLoader())
        return;
    if (FLock)
        FLock->OnIdentified();
    const std::uint8_t* petrol = block.Data() + TIdentyfikacjaSterownika::FirstCounter;
    const std::uint8_t* gas = block.Data() + TIdentyfikacjaSterownika::SecondCounter;
    const long long petrolSeconds = CounterSeconds(petrol);
    const long long gasSeconds = CounterSeconds(gas);
    const long long total = petrolSeconds + gasSeconds;
    // Half the total is added to round to the nearest percent: 3600 s of petrol and 7200 s of gas
    // give 67. Petrol gets the remaining 33, so the two always make 100. Without any operating
    // time gas shows 0 and petrol 100. The sums are long long because gasSeconds * 100 can exceed
    // an int.
    const int gasShare = total == 0 ? 0 : static_cast<int>((gasSeconds * 100 + total / 2) / total);
    edtInfoCzasPracyBenzyna->SetText(CounterText(petrol, 100 - gasShare));
    edtInfoCzasPracyGaz->SetText(CounterText(gas, gasShare));
}

void TFrmGui::cbxInfoCzasDoPrzegladuChange(TObject*)
{
    SetServiceInterval(edtInfoKMH->Position());
}

// Turns the chosen distance into the operating hour at which service is due, at the given average
// speed. With no item selected nothing is written.
void TFrmGui::SetServiceInterval(int Speed)
{
    const int item = cbxInfoCzasDoPrzegladu->ItemIndex();
    if (item < 0)
        return;
    const long long distance = cbxInfoCzasDoPrzegladu->ItemObject(item);
    // A distance or speed of zero switches the reminder off, which also keeps the division below
    // from dividing by zero.
    const bool on = distance > 0 && Speed > 0;
    const TWriteName name(pnlInfoCzasDoPrzegladu->Caption());
    if (on) {
        const long long seconds = FController->OperatingSeconds();
        // Rounds up to a full hour. With 7200 s run, distance 10000 and speed 50, the quotient is
        // 719999, the sum 727199 and the result 201 + 1 = 202, exactly 2 + 200 hours. One second
        // more of running gives 203.
        const long long hours = (seconds + (distance * 3600 - 1) / Speed) / 3600 + 1;
        FController->WriteServiceReminder(1, static_cast<std::uint32_t>(hours), name);
    } else {
        FController->WriteServiceReminder(0, 0, name);
    }
    ShowServiceReminder(on, false);
    if (FLock)
        FLock->UpdateButton();
}

void TFrmGui::ShowServiceReminder(bool ShowHours, bool UpdateDistance)
{
    FServiceReminder->Show(ShowHours, UpdateDistance);
}

void TFrmGui::spdbtnUstawieniePrzegladuClick(TObject*)
{
    // The new state is the opposite of what the reminder shows now; nothing is written to the
    // controller here.
    ShowServiceReminder(!FServiceReminder->HoursShown(), false);
}

void TFrmGui::ShowInfoMessage(std::int32_t Tag)
{
    const QString text = FLanguageModule->GetTagText(Tag);
    FLanguageModule->SetControlText(edtpnlDolnyInfo, Tag, text);
    AddMessageHistory(text);
}

// For a text already composed, where ShowInfoMessage looks it up by its tag. Both record the
// message in the history.
void TFrmGui::SetInfoLine(std::int32_t Tag, const QString& Text)
{
    FLanguageModule->SetControlText(edtpnlDolnyInfo, Tag, Text);
    AddMessageHistory(Text);
}

void TFrmGui::ShowInfoText(const QString& Text)
{
    // Tag 0 goes with a text that has no language key.
    SetInfoLine(0, Text);
}

// Goes straight to the control instead of through SetInfoLine, which would add an empty entry to
// the history.
void TFrmGui::ClearInfoMessage()
{
    FLanguageModule->SetControlText(edtpnlDolnyInfo, 0, QString());
}

void TFrmGui::AddMessageHistory(const QString& Message)
{
    // The callback may be unset; the time is then 0. Its result is scaled to seconds for the
    // record, so 2500 becomes 2.5.
    const double duration = ScopeDuration ? ScopeDuration() : 0.0;
    FMessageHistory.push_back({ Clock(), duration * 0.001, Message });
    // The newest message goes on top and the rows below keep their texts;
    // the first message, or headings of another language, fill it anew.
    TAdvStringGrid& grid = *FHistoryWindow->sgridHistoriaKomunikatow;
    // The first heading alone serves to notice a changed language.
    if (FMessageHistory.size() == 1 || grid.Cells(0, 0) != Text(10, HistoryHeadings[0])) {
        RefreshMessageHistoryGrid();
        return;
    }
    // Row 0 holds the headings, so the new row goes in at 1. Older rows move down with their
    // numbers still right, since a number follows the message's place in the list, not its row.
    grid.InsertRow(1);
    ShowMessageHistoryRow(1, FMessageHistory.size() - 1);
}

// The messages stay, but their times no longer refer to anything on the oscilloscope. NaN marks
// that, and the row shows a dash for it.
void TFrmGui::ClearMessageScopeTimes()
{
    for (TZdarzeniaPG& record : FMessageHistory)
        record.ScopeTime = std::numeric_limits<double>::quiet_NaN();
    RefreshMessageHistoryGrid();
}

void TFrmGui::RefreshMessageHistoryGrid()
{
    TAdvStringGrid& grid = *FHistoryWindow->sgridHistoriaKomunikatow;
    TWindowUpdateLock lock(FHistoryWindow);
    const int count = static_cast<int>(FMessageHistory.size());
    // An empty history still gets one blank row below the headings.
    grid.SetRowCount(std::max(count, 1) + 1);
    for (int column = 0; column < 4; ++column)
        grid.SetCells(column, 0, Text(10, HistoryHeadings[column]));
    for (int row = 1; row < grid.RowCount(); ++row) {
        // Turns the order round: of three messages, row 1 shows index 2 and row 3 shows index 0.
        // With no messages row 1 gives -1 and is blanked.
        const int index = count - row;
        if (index < 0) {
            for (int column = 0; column < 4; ++column)
                grid.SetCells(column, row, QString());
            continue;
        }
        ShowMessageHistoryRow(row, static_cast<std::size_t>(index));
    }
}

// Index must be a valid place in the history, oldest first; the number shown is one higher. Row
// must exist in the grid already.
void TFrmGui::ShowMessageHistoryRow(int Row, std::size_t Index)
{
    TAdvStringGrid& grid = *FHistoryWindow->sgridHistoriaKomunikatow;
    const TZdarzeniaPG& record = FMessageHistory[Index];
    grid.SetCells(0, Row, QString::number(Index + 1));
    grid.SetCells(1, Row, record.Time.toString(QStringLiteral("dd.MM.yy HH:mm:ss")));
    grid.SetCells(2, Row, record.Text);
    grid.SetCells(3, Row, std::isnan(record.ScopeTime) ? QStringLiteral("-") : MessageScopeTimeText(record.ScopeTime));
}

QString TFrmGui::MessageScopeTimeText(double Seconds) const
{
    // The time as the main oscilloscope writes it, so that the two compare;
    // before the oscilloscope has its unit's text the seconds keep theirs.
    const TScope& scope = *FLiveViews->Scopes().Main();
    const QString text = scope.TimeText(Seconds).trimmed();
    return scope.TimeUnit().isEmpty() ? text + QStringLiteral(" s") : text;
}

void TFrmGui::btnHistoriaKomunikatowClick(TObject*)
{
    ShowChildWindow(FHistoryWindow, true, poOwnerFormCenter, true);
}

void TFrmGui::menuPolaczRozlaczCaption(bool Connected)
{
    // The tag is changed together with the caption, so a later lookup by tag finds the text for
    // the present state.
    menuPolaczRozlacz->SetTag(PackTag(10, Connected ? 21 : 20, 3));
    menuPolaczRozlacz->SetCaption(FLanguageModule->GetTagText(static_cast<std::int32_t>(menuPolaczRozlacz->Tag())));
}

void TFrmGui::ReportVisiblePanels()
{
    FSwitchPanelViews->ReportVisiblePanels();
}
