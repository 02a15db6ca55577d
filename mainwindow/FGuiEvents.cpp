// What the main window does with each event of the controller model.
#include "controller/TLinkClosedInfo.h"
#include "controller/TRekordZmiana.h"
#include "controller/TSterownik.h"
#include "controls/TScope.h"
#include "controls/TSpinner.h"
#include "controls/TWykres3D.h"
#include "foundation/LanguageKeys.h"
#include "foundation/TModulJezyka.h"
#include "link/TMorvConnection.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TArchiveDialogs.h"
#include "mainwindow/TChangeHistoryView.h"
#include "mainwindow/TDtcReactionList.h"
#include "mainwindow/TErrorsPage.h"
#include "mainwindow/TFirmwareLists.h"
#include "mainwindow/TFirmwareUploadStart.h"
#include "mainwindow/TFreezeFrameView.h"
#include "mainwindow/TGasInjectorView.h"
#include "mainwindow/TLiveScopes.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TMapChart.h"
#include "mainwindow/TObdHandling.h"
#include "mainwindow/TObdPage.h"
#include "mainwindow/TObdTroubleCodes.h"
#include "mainwindow/TOperatingLog.h"
#include "mainwindow/TPageViews.h"
#include "mainwindow/TReadingsPanel.h"
#include "mainwindow/TScopePage.h"
#include "mainwindow/TScopeRecordingKeeper.h"
#include "mainwindow/TServiceWindow.h"
#include "mainwindow/TSettingEditInput.h"
#include "mainwindow/TSettingEditors.h"
#include "mainwindow/TSupportReport.h"
#include "mainwindow/TSwitchPanelViews.h"
#include "mainwindow/TVehicleRecordEditing.h"
#include "mainwindow/TWizardDetectedValues.h"
#include "pages/TEventTexts.h"
#include "pages/TFrmDzwiekPrzelaczenia.h"
#include "pages/TFrmKalibracjaStart.h"
#include "pages/TFrmWgrywanieUstawienPostep.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TDialogs.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TMemo.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TProgressBar.h"
#include "platform/vcl/TSpeedButton.h"
#include "platform/vcl/TTabSheet.h"
#include "platform/vcl/TTimer.h"

#include <QApplication>

using LanguageKeys::PackTag;

// A recording the model kept is handed to the oscilloscope by the length
// loaded: the two must hold the same most.
static_assert(TControllerImages::ScopeBufferSize == TScopeStore::Capacity);

namespace {

// A text key of section 10, shown in the memo while blocks go out, for the controller's firmware
// and the OBD module's alike.
constexpr int FirmwareReplacing = 67;
// This key belongs to section 11, while UploadFailed belongs to section 10. OnUploadEnded pairs
// each key with its section, so swapping only the numbers would pick an unrelated text.
constexpr int ReplacedSuccessfully = 8;
// "Error while uploading": an upload that did not reach its end.
constexpr int UploadFailed = 41;
// Live frames in a row without a wait reason after which the message line clears.
constexpr int QuietFramesToClear = 50;
// The controller's count of emergency starts.
constexpr int EmergencyStartsAddress = 126;
// Kinds of change-history records the wizard check reads.
constexpr int DefaultSettingsRecord = 3;
// CheckWizardAfterHistory stops at such a record only when it is at most one day old; an older one
// is passed over.
constexpr int FirmwareChangeRecord = 4;
constexpr int CalibrationRecord = 6;
// The operating-state log's event of a change of the active gas injectors.
constexpr int ActiveInjectorsChanged = 13;

// Sets the font back to black before the text, so a colour left by an earlier message does not
// carry over to the new one.
void SetMemoByTag(TModulJezyka& Language, TMemo* Memo, std::int32_t Tag)
{
    Memo->Font()->SetColor(0);
    Language.SetControlTextByTag(Memo, Tag);
}

} // namespace

// Routes each model event to the view that shows it. The meaning of Data depends on the code: a
// flag for live data, a pointer for a closed link, a state for the upload events and an event
// number for status information. A new case must therefore read Data as the sender of that very
// code fills it.
void TFrmGui::OnControllerEvent(TControllerEvent Code, std::intptr_t Data, std::intptr_t)
{
    // A calibration or an upload keeps the system from shutting down.
    FollowWorkInProgress();
    // The switch panel views hear of every event before the window's own handling, including codes
    // that the switch below passes over.
    FSwitchPanelViews->OnControllerEvent(Code);
    switch (Code) {
    case ceArchiveLoaded:
        ApplyFileModeToControls();
        // The recording made so far stays, read as it was made: its keeper
        // heard of the file as the file's identification came.
        FLiveViews->Scopes().ClearCalibration();
        ClearInfoMessage();
        FLiveViews->Readings().Lay(false);
        break;
    case ceImagesToBeReplaced:
        FLiveViews->Scopes().ModelImagesLeaving();
        break;
    // Settings read from a controller and settings loaded from a file take the same path. Only the
    // last call tells them apart: it receives true for a file.
    case ceSettingsRead:
    case ceArchiveSettings1:
        FGasInjectors->ShowInjectorBanks();
        FFreezeFrames->EnableButton();
        FGasInjectors->UpdateIndicators();
        FGasInjectors->RefreshInjectorIcons();
        OnSettingsReadForEditors(Code);
        OnSettingsReadForLiveViews(Code);
        edtLicznikAwaryjnych->SetText(QString::number(FController->Settings[EmergencyStartsAddress]));
        ShowServiceReminder(FController->IsServiceReminderOn(), true);
        FObdPage->SettingsRead();
        FServiceWindow->RefreshPressureOptions();
        OnSettingsReported(Code == ceArchiveSettings1);
        break;
    case ceMapsChanged:
    case ceArchiveMapsLoaded:
        MapChart().Chart()->InvalidateTable();
        MapChart().Chart()->RefreshMapData();
        break;
    case ceRecordingLoaded:
        FScopePage->Recording().RecordingOpened();
        FArchiveDialogs->ForgetLastMode();
        ActivatePage(tbsOscyloskop);
        break;
    case ceIdentified:
    case ceArchiveIdentityLoaded:
        OnIdentification(Code);
        break;
    case ceLiveData:
        // A live-data event whose Data is zero is not treated as a frame, so neither the
        // quiet-frame count nor the scopes move on.
        if (Data)
            OnLiveFrame();
        break;
    case ceLinkClosed:
        OnLinkClosed(Data);
        break;
    case ceSettingsNotWritten:
        FSettingEditInput->Notice().Lost(FController->TakeUnwrittenWrites());
        FSettingEditInput->Notice().NotSent(FController->TakeRefusedWrites());
        break;
    case ceLinkResult:
        HandleLinkResult();
        break;
    case ceHistoryRead:
        FChangeHistory->Fill();
        // Stage 10 is the same bound at which OnIdentification returns early: a history read at
        // that stage or later refills the view but does not bring up the wizard.
        if (FController->ConnectStage() < 10)
            CheckWizardAfterHistory();
        break;
    case ceErrorListsRead:
        CountErrors();
        FErrorsPage->RefreshErrorGrids();
        break;
    case ceLiveStatusChanged:
        FGasInjectors->RefreshInjectorIndicators();
        break;
    case ceFreezeFrames:
        FFreezeFrames->FramesArrived();
        break;
    case ceOperatingLogLoaded:
        FOperatingLog->Refresh();
        break;
    case ceStatusInformation:
        FOperatingLog->Add(static_cast<int>(Data));
        break;
    case ceOldOperatingLogLoaded:
        FOperatingLog->ShowOld();
        break;
    case ceInjectorMaskAcknowledged:
        FOperatingLog->Add(ActiveInjectorsChanged);
        break;
    case ceVehicleInfoRead:
        FVehicleRecord->Show(TVehicleRecordEditing::Both, true);
        break;
    case ceSettingsAvailability:
        RefreshSettingControls();
        RefreshLiveValueNames();
        FPageViews->RefreshTileMenu();
        UpdateWizardPages();
        break;
    case ceFirmwareBlockSent:
        pbarAktualizacja->SetPosition(static_cast<int>(FController->Upload().Position()));
        SetMemoByTag(*FLanguageModule, memoInfoBoot, PackTag(10, FirmwareReplacing, 3));
        break;
    case ceFirmwareUploadEnded:
        // The list first: its refill clears the memo the outcome goes to.
        FFirmwareLists->FillControllerFirmwareList(false);
        OnUploadEnded(Data, memoInfoBoot, pbarAktualizacja);
        break;
    case ceSettingsAfterRestart:
        // The timer was built disabled with an interval of 1 ms, so its handler runs just after
        // this event has been dealt with, not inside it.
        tmrNastawyDomyslne->SetEnabled(true);
        break;
    case ceArchiveBlockConfirmed:
        OnArchiveBlockConfirmed(Data);
        break;
    case ceCalibrationFailed:
        OnCalibrationFailed();
        break;
    case ceCalibrationLastStep:
        OnCalibrationSucceeded();
        break;
    case ceCalibrationProgress:
        OnCalibrationProgress();
        break;
    case ceCalibrationQuestion:
        OnCalibrationQuestion();
        break;
    case ceArchiveUploadStarted:
        OnArchiveUploadStarted();
        break;
    case ceArchiveRefusedOnGas:
        FArchiveDialogs->RefusedOnGas();
        break;
    case ceArchiveUnreadable:
        Warn(34);
        // Remembers the warning only while an archive is being loaded. In that case a following
        // ceArchiveInvalid stays silent, and the user gets one message instead of two; outside a
        // load the flag becomes false and message 46 can appear.
        FArchiveUnreadableShown = FLoadingArchive;
        break;
    case ceArchiveInvalid:
        if (!FArchiveUnreadableShown)
            Warn(46);
        break;
    case cePortOpening:
        menuPolaczRozlaczCaption(true);
        break;
    case ceObdModuleIdentified:
    case ceArchiveObdIdentity:
        FLanguageModule->SetControlTextByTag(memModulOBDInfo, 0);
        FFirmwareLists->FillObdModuleFirmwareList(true);
        ApplyTabVisibility(true);
        ReportVisiblePanels();
        break;
    case ceObdFirmwareBlockSent:
        pbarAktualizacjaObd->SetPosition(static_cast<int>(FController->Upload().Position()));
        FLanguageModule->SetControlTextByTag(memModulOBDInfo, PackTag(10, FirmwareReplacing, 3));
        break;
    case ceObdFirmwareUploadEnded:
        // Enabled however the upload ended, since Data is looked at only in OnUploadEnded below.
        tmrObslugaOBD->SetEnabled(true);
        FFirmwareLists->FillObdModuleFirmwareList(false);
        OnUploadEnded(Data, memModulOBDInfo, pbarAktualizacjaObd);
        break;
    case cePanelFirmwareBlock:
        // Every state other than usConfirmed counts as a failure for the first argument; the state
        // itself goes along as the second.
        FFirmwareUpload->OnSwitchPanelStep(Data != usConfirmed, static_cast<int>(Data));
        break;
    case cePanelState:
    case cePanelData:
        OnSwitchPanelData(Code);
        break;
    case ceObdSupportInfo:
    case ceObdPidSelection:
    case ceArchiveObdCodes:
        FObdPage->RefreshPidGrid();
        break;
    case ceObdStoredCodes:
        FObdPage->TroubleCodes().List(TBladObd::Stored, true);
        break;
    case ceObdPendingCodes:
        FObdPage->TroubleCodes().List(TBladObd::Pending, false);
        break;
    case ceObdMessage10:
        FObdPage->TroubleCodes().List(TBladObd::Permanent, false);
        break;
    case ceObdCodeRead:
        FObdPage->TroubleCodes().ListAll();
        break;
    case ceDtcReactionListChanged:
        // The module's block came: its erase counter too.
        FObdPage->SettingsRead();
        break;
    case ceObdStatusFrame:
        FObdPage->ShowStatus(true);
        FObdPage->UpdateControls(false);
        break;
    case ceObdModuleOnly:
        // With only the OBD module present, its settings page is brought up and connecting mode
        // ends here, without a controller's identification.
        pgctrlObd->SetActivePage(tbsObdUstawienia);
        SetConnectingMode(false);
        break;
    case ceActiveBlockSet:
        OnDeviceMenus();
        break;
    case ceMasterOrSlave:
        menuMasterSlave->SetVisible(true);
        // BuildMenus creates this item hidden, so it shows only after this event, until
        // ceSingleController hides it again.
        break;
    case ceSingleController:
        menuMasterSlave->SetVisible(false);
        break;
    case ceArchiveNewerLayout:
        Warn(73);
        break;
    case ceSwitchTestNeedsFirmware:
        // The second argument is a pattern, not a tail: the message takes the place of %1, so a
        // text "X" is shown as "X 54".
        Warn(82, QStringLiteral("%1 54"));
        break;
    case ceSwitchTestImpossible:
        Warn(83);
        break;
    case ceSettingsWrittenOnce:
        tmrKomunikatRIRUDAZ->SetEnabled(true);
        break;
    case ceArchiveWritten:
        FSupportReport->OnArchiveWritten();
        break;
    default:
        // Among them 44 and 64: no sender of the model raises either, and
        // the window has nothing to show for them.
        break;
    }
}

// Shows a text of section 11 in a warning box. A non-empty Suffix must contain %1, because the
// message is put in there; with an empty one the text is shown as it is.
void TFrmGui::Warn(int MessageKey, const QString& Suffix)
{
    QString text = Text(11, MessageKey);
    if (!Suffix.isEmpty())
        text = Suffix.arg(text);
    // The box belongs to the active window, so it opens over a dialog that is in front; the main
    // window is the owner only when the application has no active window.
    Dialogs().MessageBox(QApplication::activeWindow() ? QApplication::activeWindow() : this, text,
        QStringLiteral("PELM VUSK"), MB_OK | MB_ICONWARNING);
}

// Ends the upload display for the controller and for the OBD module alike; the caller says which
// memo and which bar are meant.
void TFrmGui::OnUploadEnded(std::intptr_t State, TMemo* Memo, TProgressBar* Bar)
{
    // Goes back to the minimum on success and on failure, so the next upload starts from an empty
    // bar.
    Bar->SetPosition(Bar->Min());
    // The same event ends an upload that a closed link or a wrong reply broke
    // off: only a finished one is reported as a success, any other says it
    // failed.
    const std::int32_t tag = State == usFinished ? PackTag(11, ReplacedSuccessfully, 3) : PackTag(10, UploadFailed, 3);
    SetMemoByTag(*FLanguageModule, Memo, tag);
    // Only the controller's outcome is repeated in the message line; that of the OBD module stays
    // in its own memo.
    if (Memo == memoInfoBoot)
        ShowInfoMessage(tag);
    ReportVisiblePanels();
}

// Runs for each confirmed block of an archive upload and once more when the upload is broken off.
// It moves the progress on and ends the upload when the confirmed count reaches the queued count.
void TFrmGui::OnArchiveBlockConfirmed(std::intptr_t State)
{
    // A closed link broke the upload off: its counts are cleared already, and
    // the progress gives way to the failure, told once with the parts the
    // cut left unconfirmed when the link's close has run its course.
    if (State == usBrokenOff) {
        FrmWgrywanieUstawienPostep->Close();
        AddMessageHistory(Text(10, UploadFailed));
        FSettingEditInput->Notice().UploadBrokenOff();
        return;
    }
    // The counts are the model's own at this moment: writes confirmed after
    // the upload started count too.
    TProgressBar* bar = FrmWgrywanieUstawienPostep->pbarWgrywanie;
    bar->SetPosition(bar->Position() + 1);
    const int queued = FController->Archives().GetUploadBlockCount();
    // With 5 blocks queued, a count of 4 returns here and a count of 5 goes on to finish. The test
    // for zero is needed because 0 confirmed of 0 queued would otherwise pass for a finished
    // upload.
    if (queued == 0 || FController->Archives().GetUploadedBlockCount() != queued)
        return;
    FrmWgrywanieUstawienPostep->Close();
    ShowInfoMessage(PackTag(11, 27, 3));
    FController->Archives().FinishArchiveUpload();
}

// Data carries a pointer to the closing details and may be null; then only the port icons are
// refreshed.
void TFrmGui::OnLinkClosed(std::intptr_t Data)
{
    const auto* info = reinterpret_cast<const TLinkClosedInfo*>(Data);
    // When the link closes just to be opened again, the caption and the port list are left alone.
    if (info && info->Reason != ccReasonReOpen) {
        menuPolaczRozlaczCaption(MorvConnection1->IsValid());
        RescanPorts();
    }
    UpdatePortMenuIcons(false);
}

// Counts afresh from zero over both error lists, so an error that stands in both is counted twice.
void TFrmGui::CountErrors()
{
    FErrorCount = 0;
    FWarningCount = 0;
    for (const auto* list : { &FController->ControllerErrors, &FController->CountedControllerErrors })
        for (const TBladSterownika& error : *list) {
            // Kind 0 is an error and kind 1 a warning; an entry of another kind enters neither
            // count.
            const int kind = error.IsWarning();
            if (kind == 0)
                ++FErrorCount;
            else if (kind == 1)
                ++FWarningCount;
        }
    // The tabs are repainted only while another page is in front.
    if (PageControlMain->ActivePage() != tbsBledy)
        PageControlMain->RepaintTabs();
}

// Fills the window from the identity block, for a live controller and for a loaded archive. A
// controller in its boot loader gets the firmware page's fields and list and then leaves early,
// while one running its program also gets the map tab, the scope layout and the information page.
void TFrmGui::OnIdentification(TControllerEvent Code)
{
    ShowOperatingTimes();
    // From stage 10 on, a repeated identification refreshes the operating times only, so the
    // caption, the lists and the editor positions are not reset during work.
    if (FController->ConnectStage() >= 10)
        return;
    const TIdentyfikacjaSterownika& block = FController->ActiveBlock;
    const QString model = TSterownik::ModelName(block);
    FObdHandling->ControllerIdentified();
    ApplyTabVisibility(false);
    FLanguageModule->SetControlTextByTag(memoInfoBoot, 0);
    pbarAktualizacja->SetPosition(pbarAktualizacja->Min());
    ClearInfoMessage();
    edtInfoBSterownik->SetText(model);
    edtInfoBNumerSeryjny->SetText(FController->IdentityText());
    FFirmwareLists->EnableControllerFirmwareControls(true);
    SettingEditors().ResetPositions();
    FLiveViews->Scopes().RestartCalibration();
    // A loaded archive's recording is there to be browsed; a controller's
    // recording goes on or waits as its keeper decides.
    if (Code == ceArchiveIdentityLoaded)
        FScopePage->Recording().FileShown();
    // A boot loader has a model and a serial number to show but no program version, hence the
    // dash. Leaving here also keeps the scopes from being laid out for it.
    if (block.IsBootLoader()) {
        edtInfoBWersjaOprogramowania->SetText(QStringLiteral(" - "));
        SetCaption(QStringLiteral("%1  -  %2").arg(ProductCaption(0), model));
        FFirmwareLists->SelectFirmwareVariant();
        FFirmwareLists->FillControllerFirmwareList(true);
        return;
    }
    MapChart().ShowTab(tbsMapaTabela);
    // What was recorded goes on, or waits for the user, before the channels'
    // places in the record follow the controller's layout.
    if (Code == ceIdentified)
        FScopePage->Recording().ControllerIdentified();
    FLiveViews->Scopes().ConfigureBoth();
    // Three bytes hold year, month and day, the year counted from 2000: 24, 3, 7 are shown as
    // 2024-03-07 in brackets after the version.
    const std::uint8_t* stamp = block.Data() + TIdentyfikacjaSterownika::BuildStamp;
    edtInfoNazwaSterownika->SetText(model);
    edtInfWersjaFirmware->SetText(QString::asprintf("%s  (20%02u-%02u-%02u)",
        qUtf8Printable(FController->VersionText()), unsigned(stamp[0]), unsigned(stamp[1]), unsigned(stamp[2])));
    edtInfoNumerSeryjny->SetText(FController->IdentityText());
    edtInfoBWersjaOprogramowania->SetText(FFirmwareLists->DescribeControllerFirmware());
    // The hints copy what the fields hold at this moment, so they have to follow the SetText calls
    // above.
    edtInfoNumerSeryjny->SetHint(edtInfoNumerSeryjny->Text());
    edtInfWersjaFirmware->SetHint(edtInfWersjaFirmware->Text());
    // Two independent bits: a value of 1 adds MASTER, 2 adds SLAVE, 3 adds both and 0 leaves the
    // caption without a role.
    const std::uint8_t bits = block[TIdentyfikacjaSterownika::MasterBits];
    QString suffix;
    if (bits & 1)
        suffix += QStringLiteral(" MASTER");
    if (bits & 2)
        suffix += QStringLiteral(" SLAVE");
    SetCaption(QStringLiteral("%1  -  %2   %3").arg(ProductCaption(0), model, FController->VersionText()) + suffix);
    memoInfoBoot->Font()->SetColor(0);
    FFirmwareLists->SelectFirmwareVariant();
    FFirmwareLists->FillControllerFirmwareList(true);
}

// Spreads one live record over the views. The firmware upload and the OBD page are served first,
// in every mode; the rest runs only with a controller in its normal program.
void TFrmGui::OnLiveFrame()
{
    TSterownik& model = *FController;
    FFirmwareUpload->OnLiveFrame();
    FObdPage->ShowStatus(false);
    FObdPage->UpdateControls(false);
    // Leaves before the record reaches the scopes and the map, so nothing is recorded while
    // firmware is handled, a connection is being made or a boot loader answers.
    if (FFirmwareMode || FConnectingMode || model.ActiveBlock.IsBootLoader())
        return;
    FLiveViews->Scopes().AddRecord(model.LiveRecord.data());
    FServiceWindow->ShowCalibration();
    ShowWorkState(model.FuelState, model.StatusLevel != 0);
    ShowIgnitionState(model.GetIgnitionState() != 0, false);
    FSwitchPanelViews->OnLiveFrame();
    // Zero reasons make a quiet frame. After 49 quiet frames a single frame with a reason sets the
    // count back to 0, and a full 50 are needed again before the line clears; this keeps a message
    // readable when its reason vanishes at once.
    if (ShowSwitchWaitReasons() == 0) {
        if (++FQuietFrames >= QuietFramesToClear)
            ClearInfoMessage();
    } else {
        FQuietFrames = 0;
    }
    RefreshLiveValues();
    // The indicators are redrawn only when this status bit has changed, not with each frame.
    if (model.StatusBit13Changed())
        FGasInjectors->RefreshInjectorIndicators();
    FObdPage->RefreshValuesWindow();
    FWizardDetected->Refresh();
    MapChart().Chart()->AddLiveData(model.LiveRecord.data(), model.LiveRecordLength);
    if (FrmKalibracjaStart->isVisible())
        FrmKalibracjaStart->ShowEngineSpeed();
    ReportCalibrationViewShown();
}

// The sign of Item tells two kinds of reason apart: 4 gives wait text 4 and a tag of section 15,
// while -4 gives event text 4, with a tag of section 20 unless the code is a switch code. Tag is
// overwritten on every call.
QString TFrmGui::WaitReasonText(int Item, std::int32_t& Tag) const
{
    if (Item >= 0) {
        Tag = PackTag(15, Item, 1);
        return FLanguageModule->GetSwitchWaitText(Item);
    }
    const int code = -Item;
    // Both ends of the range belong to it. Such a code gets tag 0, which makes
    // ShowSwitchWaitReasons pass on the finished text instead of a language key.
    const bool switchToPetrol = code >= TEventTexts::FirstSwitchCode && code <= TEventTexts::LastSwitchCode;
    Tag = switchToPetrol ? 0 : PackTag(20, code, 1);
    return GetErrorText(code);
}

// Joins the current reasons into one line and returns their number, also when the line has not
// changed, because OnLiveFrame counts its quiet frames by it.
int TFrmGui::ShowSwitchWaitReasons()
{
    const TZdarzeniaList& reasons = FController->CurrentEvents;
    QStringList texts;
    std::int32_t tag = 0;
    for (const TZdarzenia item : reasons)
        texts << WaitReasonText(item, tag);
    const QString line = texts.join(QStringLiteral(" / "));
    // Only a changed line is shown, so the same reason does not overwrite other messages with
    // every frame. An empty line is remembered too: a reason that goes away and comes back is
    // therefore shown again.
    if (line != FWaitReasonLine) {
        FWaitReasonLine = line;
        // After the loop tag belongs to the last reason, so it may stand for the whole line only
        // when there is just one. An empty line shows nothing here; clearing is left to the
        // quiet-frame count.
        if (reasons.size() == 1 && tag != 0)
            ShowInfoMessage(tag);
        else if (!line.isEmpty())
            ShowInfoText(line);
    }
    return static_cast<int>(reasons.size());
}

// Decides from the change history whether the setup wizard is to open at the start. The answer is
// yes unless the scan meets a calibration that still counts.
void TFrmGui::CheckWizardAfterHistory()
{
    const QDateTime now = Clock();
    // A date here is a number of days with the time as its fraction: 12:00 is 43200000 ms of
    // 86400000 and adds 0.5.
    const TDateTime today = TRekordZmiana::DateOf(now.date()) + now.time().msecsSinceStartOfDay() / 86400000.0;
    const TDateTime firstDay = TRekordZmiana::DateOf(QDate(2022, 3, 24));
    const std::list<TRekordZmiana>& history = FController->History().HistoryList;
    bool wizard = true;
    // An empty history, or one whose last record is older than 24 March 2022, skips the scan and
    // leaves the wizard on.
    if (!history.empty() && history.back().Date >= firstDay) {
        for (auto record = history.rbegin(); record != history.rend(); ++record) {
            // The scan runs from the end of the list backwards, so calibrations made before the
            // defaults were restored are not reached and do not count.
            if (record->Kind == DefaultSettingsRecord)
                break;
            // Must come before the next test: a calibration from today first turns the wizard off
            // and only then ends the scan.
            if (record->Kind == CalibrationRecord)
                wizard = false;
            // A firmware change two hours ago ends the scan, so a calibration ten days old before
            // it is not seen and the wizard opens. Had the change been three days ago, the scan
            // would go on to that calibration and turn the wizard off.
            if ((record->Kind == FirmwareChangeRecord || record->Kind == CalibrationRecord)
                && today - record->Date <= 1.0)
                break;
        }
    }
    // Adds one bit at the place of the wizard's tab and leaves the other pending pages set, so the
    // bit depends on the order in which the pages were made.
    if (wizard)
        FPendingStartPages |= 1u << PageControlMain->IndexOfPage(tbsWizard);
}

// Sets the controller's menu commands by its capabilities. In archive mode only the connection
// caption changes here, and the commands stay as ApplyFileModeToControls left them.
void TFrmGui::OnDeviceMenus()
{
    TSterownik& model = *FController;
    const bool live = !model.ArchiveMode();
    menuPolaczRozlaczCaption(live);
    if (!live)
        return;
    menuTestCentralki->SetEnabled(
        model.Capabilities().SupportsDigitalPanel() || model.Capabilities().SupportsSwitchTestCommand());
    menuSzybkiGaz->SetEnabled(model.Capabilities().SupportsForcedFuelSwitch());
    menuSzybkaBenzyna->SetEnabled(model.Capabilities().SupportsForcedFuelSwitch());
    menuTestSzczelnosci->SetEnabled(model.Capabilities().SupportsTightnessTest());
    EnableBeeperTest(true);
}

void TFrmGui::EnableBeeperTest(bool Enabled)
{
    menuTestBeepera->SetEnabled(Enabled);
    // The window comes with the settings' windows, after the menus.
    if (FrmDzwiekPrzelaczenia)
        FrmDzwiekPrzelaczenia->btnTestBuzzera->SetEnabled(Enabled);
}

// Switches the controls between a file and a live controller. The menu conditions are those of
// OnDeviceMenus with live added, so a new capability test has to go into both.
void TFrmGui::ApplyFileModeToControls()
{
    TSterownik& model = *FController;
    const bool live = !model.ArchiveMode();
    for (TEdit* field : { edtImieNazwisko, edtEmail, edtTelefon })
        field->SetEnabled(live);
    EnableServiceReminder();
    FVehicleRecord->SetEnabled(live);
    EnableBeeperTest(live);
    menuTestCentralki->SetEnabled(
        live && (model.Capabilities().SupportsDigitalPanel() || model.Capabilities().SupportsSwitchTestCommand()));
    menuSzybkiGaz->SetEnabled(live && model.Capabilities().SupportsForcedFuelSwitch());
    menuSzybkaBenzyna->SetEnabled(live && model.Capabilities().SupportsForcedFuelSwitch());
    menuTestSzczelnosci->SetEnabled(live && model.Capabilities().SupportsTightnessTest());
    FObdPage->UpdateControls(true);
    FObdPage->ReactionList().EnableRows();
    // A live controller's caption names it: only a file's name goes away.
    if (!live)
        SetCaption(QStringLiteral("%1 [%2]").arg(ProductCaption(0), model.Archives().LastArchiveName));
    else if (FCaptionShowsFile)
        SetCaption(ProductCaption(0));
    // Kept for the next call: going from a file to a live controller puts the bare product caption
    // back, while going from live to live leaves the caption that OnIdentification gave.
    FCaptionShowsFile = !live;
}

// Does nothing in firmware or connecting mode, with a link result other than 3, or during a
// calibration, so a click on the panel at such a time is lost and not kept for later.
void TFrmGui::RequestFuelSwitch()
{
    if (FFirmwareMode || FConnectingMode || FController->LinkResult() != 3 || FController->Calibration.Calibrating)
        return;
    FController->RequestFuelSwitchWhenIdle();
}

void TFrmGui::pnlTrybPracyClick(TObject*)
{
    RequestFuelSwitch();
}
