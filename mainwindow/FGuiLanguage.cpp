// The language menu and the re-translation of everything the form's Tags
// cannot reach: text caches, composite and explicit texts, list items, the
// secondary windows and the wizard's pages.
#include "controller/TSterownik.h"
#include "controls/TWykres3D.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TArchiveDialogs.h"
#include "mainwindow/TChangeHistoryView.h"
#include "mainwindow/TControllerLock.h"
#include "mainwindow/TErrorsPage.h"
#include "mainwindow/TFirmwareLists.h"
#include "mainwindow/TFirmwareUploadStart.h"
#include "mainwindow/TFreezeFrameView.h"
#include "mainwindow/TGasInjectorView.h"
#include "mainwindow/TGasLevelWindow.h"
#include "mainwindow/TGaugeWindows.h"
#include "mainwindow/TLanguageMenu.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TMapChart.h"
#include "mainwindow/TNozzleCalcLink.h"
#include "mainwindow/TObdPage.h"
#include "mainwindow/TOperatingLog.h"
#include "mainwindow/TScopePage.h"
#include "mainwindow/TScopeTraces.h"
#include "mainwindow/TSupportReport.h"
#include "mainwindow/TSwitchPanelViews.h"
#include "mainwindow/TWizardNavigator.h"
#include "mainwindow/TWizardPages.h"
#include "mainwindow/TWizardView.h"
#include "pages/ObdModuleName.h"
#include "pages/TFrmAdaptacja.h"
#include "pages/TFrmDotryskiBenzynowe.h"
#include "pages/TFrmDzwiekPrzelaczenia.h"
#include "pages/TFrmFiltrObrotow.h"
#include "pages/TFrmHistoriaZmianSterownik.h"
#include "pages/TFrmKalibracjaPomijanie.h"
#include "pages/TFrmKalibracjaStart.h"
#include "pages/TFrmNastawaPomoc.h"
#include "pages/TFrmOdczytWgrywanieUstawien.h"
#include "pages/TFrmOpcjePrzyspieszenia.h"
#include "pages/TFrmOpoznieniePrzelaczenia.h"
#include "pages/TFrmOscyloskop.h"
#include "pages/TFrmPGKomunikaty.h"
#include "pages/TFrmPobieranieAktualizacji.h"
#include "pages/TFrmPodrzewanieWtryskiwaczy.h"
#include "pages/TFrmProtokolOBD.h"
#include "pages/TFrmRamkiZamrozone.h"
#include "pages/TFrmRejestrStanuPracy.h"
#include "pages/TFrmRejestrTankowania.h"
#include "pages/TFrmSposobObslugiObd.h"
#include "pages/TFrmSzybkiStart.h"
#include "pages/TFrmTypSilnika.h"
#include "pages/TFrmTypWtrysku.h"
#include "pages/TFrmUstawieniaWykresu.h"
#include "pages/TFrmWartosciOBD.h"
#include "pages/TFrmWskaznikPoziomuGazu.h"
#include "pages/TFrmWtryskiwaczGazowy.h"
#include "pages/TFrmWysylanieZgloszenia.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TMemo.h"
#include "platform/vcl/TSpeedButton.h"
#include "platform/vcl/TTabSheet.h"
#include "platform/vcl/TWindowUpdateLock.h"

namespace {

// Entry numbers within section 10 of the language texts, as are the four file dialog texts below.
constexpr int GasTimeHint = 1, InjectorHint = 2, OffText = 5, WorkStateHint = 3, ConnectionHint = 4,
              InjectionTypeNote = 6;
constexpr int SettingsFiles = 16, RecordingFiles = 17, OpenFile = 18, SaveFile = 19;
// These two are looked up in section 11, not 10, so they must not be passed to Text together with
// the section of the constants above.
constexpr int EngineTypeNote = 48, QuickStartNote = 43;
// The status bar's "..." button names the window it opens.
constexpr int MessageHistoryTitle = 15;

} // namespace

void TFrmGui::BuildLanguageMenu()
{
    FLanguageMenu = std::make_unique<TLanguageMenu>(menuJezyk, *FLanguageModule, this, FSystemSettings.Language);
    // The captions name each language in English and in its own words; the
    // first letter in the brackets is a Latin P.
    FLanguageMenu->AddLanguage(TModulJezyka::LanguageRussian, QStringLiteral("Russian (Pусский)"));
    FLanguageMenu->AddLanguage(TModulJezyka::LanguageUkrainian, QStringLiteral("Ukrainian (Українська)"));
}

// Uses the menu object without a null test, so BuildLanguageMenu has to have run first.
void TFrmGui::UpdateLanguageMenu()
{
    FLanguageMenu->Update();
}

// The steps run in this order: the caches first, as the texts below are
// built from them, and the windows of their own last.
void TFrmGui::TranslateMainWindow(TForm* Form)
{
    // A call for another form ends here, so translating a secondary window does not start the
    // whole pass again.
    if (Form != this)
        return;
    WriteLogText(QStringLiteral("Zmiana języka"), 0);
    {
        // The lock is held until the closing brace of this block. The nozzle and lock parts at the
        // end stand outside it and are translated after its release.
        TWindowUpdateLock lock(this);
        RefreshLanguageCaches();
        TranslateStatusTexts();
        RefreshSettingControls();
        ShowConnectionState();
        FSwitchPanelViews->Translate();
        TranslateSecondaryWindows();
        // An empty list is left empty here; only one that was filled before has its rows written
        // again.
        if (cbxInfoCzasDoPrzegladu->ItemCount() > 0)
            FillServiceIntervalList();
        FErrorsPage->RefreshErrorGrids();
        FFirmwareLists->Translate();
        FLiveViews->Gauges().TranslateMenu();
        // The order of the four texts matters: settings files, recording files, the open title,
        // the save title.
        FController->Archives().SetFileDialogFilters(
            { Text(10, SettingsFiles), Text(10, RecordingFiles), Text(10, OpenFile), Text(10, SaveFile) });
        FChangeHistory->Fill();
        ShowProgramState();
        ShowObdModuleProgramState();
        // The texts are loaded before the map data is refreshed, so the refresh already works with
        // the new language.
        FMapChart->Chart()->LoadTexts(*FLanguageModule);
        FMapChart->Chart()->RefreshMapData();
        RequestLayout();
        // The rows are rebuilt only while the window is on screen; the window has to exist by now,
        // as the pointer is not tested.
        if (FFreezeFrames->Window()->isVisible())
            FFreezeFrames->Fill();
        RefreshLiveValueNames();
        FOperatingLog->Refresh();
        RefreshMessageHistoryGrid();
        FArchiveDialogs->TranslateModes();
        FObdPage->Translate();
        if (FArchiveDialogs->Window())
            FLanguageModule->TranslateForm(FArchiveDialogs->Window());
        FGasInjectors->LabelInjectorPanels();
        // A hint of the other language would stand beside the new texts.
        FWizardView->ClearSettingHint();
        // The pages get their new texts before the current page is shown again below. The page
        // number passed there is the wizard's own, so a language change does not move the user to
        // another step.
        if (FWizardPages)
            FWizardPages->Translate(*FLanguageModule);
        ShowWizardPage(FWizard->Page(), 0);
        ShowSwitchWaitReasons();
    }
    // The nozzle part and the lock part may both be absent, and are skipped then.
    if (FNozzle)
        FNozzle->Translate(*FLanguageModule);
    if (FLock)
        FLock->Translate(*FLanguageModule);
}

// Copies the unit names into the controller, then has it apply its own language texts. Entry 0 is
// never written: with a size of 4, units 1, 2 and 3 are fetched, and with a size of 0 or 1 none
// are.
void TFrmGui::RefreshLanguageCaches()
{
    for (std::size_t unit = 1; unit < FController->UnitTexts.size(); ++unit)
        FController->UnitTexts[unit] = FLanguageModule->GetUnitText(static_cast<int>(unit));
    FController->ApplyLanguageTexts();
}

void TFrmGui::TranslateStatusTexts()
{
    // The module's own name stays the same in every language.
    tbsModulOBD->SetCaption(ObdModuleName::Text);
    // The panel's Tag holds the number of the state on display, which lets the caption be rebuilt
    // without asking the controller. With Tag 3 the text of work state 3 is fetched; with 0 or
    // less the caption is left alone. Code that changes the state has to keep Tag and caption in
    // step.
    if (pnlTrybPracy->Tag() > 0)
        pnlTrybPracy->SetCaption(FLanguageModule->GetWorkStateText(static_cast<int>(pnlTrybPracy->Tag())));
    // Works like the work state above, but the number selects an ignition state text.
    if (pnlStanStacyjki->Tag() > 0)
        pnlStanStacyjki->SetCaption(FLanguageModule->GetIgnitionStateText(static_cast<int>(pnlStanStacyjki->Tag())));
    pnlTrybPracy->SetHint(Text(10, WorkStateHint));
    pnlStanPolaczenia->SetHint(Text(10, ConnectionHint));
    spdbtnUstawieniePrzegladu->SetHint(FLanguageModule->GetTextOrMark(QStringLiteral("6"), QStringLiteral("017001")));
    btnHistoriaKomunikatow->SetHint(FLanguageModule->GetWindowTitle(MessageHistoryTitle));
    FFirmwareUpload->TranslateFilter(FLanguageModule->GetText(QStringLiteral("6"), QStringLiteral("039000")),
        FLanguageModule->GetText(QStringLiteral("6"), QStringLiteral("039100")));
    FGasInjectors->SetPanelHints(Text(10, GasTimeHint), Text(10, InjectorHint));
}

void TFrmGui::TranslateSecondaryWindows()
{
    // Entries may be null and are skipped by the loop. The windows tested with isVisible further
    // down are used without such a check, so those must exist before a language change. The About
    // window is not listed because ShowAboutWindow translates it at each opening. A new window
    // with translated texts has to be added here unless it does the same.
    TForm* windows[] = { FrmFiltrObrotow, FrmTypWtrysku, FGasInjectors->Window(),
        FSwitchPanelViews->GasLevel().Window(), FrmDzwiekPrzelaczenia, FrmOpoznieniePrzelaczenia, FrmAdaptacja,
        FrmKalibracjaStart, FChangeHistory->Window(), FrmKalibracjaPomijanie, FrmOscyloskop, FOperatingLog->Window(),
        FHistoryWindow, &FSupportReport->Form(), FrmPodrzewanieWtryskiwaczy, FrmOpcjePrzyspieszenia, FrmWartosciOBD,
        FrmRejestrTankowania, FrmPobieranieAktualizacji, FrmSposobObslugiObd, FrmTypSilnika, FrmUstawieniaWykresu,
        FrmSzybkiStart, FrmProtokolOBD, FrmDotryskiBenzynowe };
    // Hidden ones too: one opened later would show the language it last had.
    for (TForm* window : windows)
        if (window)
            FLanguageModule->TranslateForm(window);
    // A setting's help would stay in the language it was opened in.
    if (FrmNastawaPomoc->isVisible())
        FrmNastawaPomoc->Close();
    // The texts from here on are put in by code, so they are written again after the loop has
    // translated the forms. This happens only for windows on screen; a hidden window keeps its old
    // note at this point.
    if (FrmUstawieniaWykresu->isVisible())
        FScopePage->Traces().FillWindow();
    if (FrmTypWtrysku->isVisible())
        FrmTypWtrysku->Memo->SetText(Text(10, InjectionTypeNote));
    if (FrmTypSilnika->isVisible())
        FrmTypSilnika->rchedtKomunikat->SetText(Text(11, EngineTypeNote));
    if (FrmSzybkiStart->isVisible())
        FrmSzybkiStart->rchedtKomunikat->SetText(Text(11, QuickStartNote));
}

// Rebuilds the rows and restores the selection by position, not by value. That works because the
// rows always come in the same number and order: position 3 is 5000 both before and after. A
// change to the distances shifts what a position means.
void TFrmGui::FillServiceIntervalList()
{
    // Has to be read before the rows are cleared, since the selection goes with them.
    const int selected = cbxInfoCzasDoPrzegladu->ItemIndex();
    cbxInfoCzasDoPrzegladu->ClearItems();
    // The only row whose caption depends on the language; it carries the value 0.
    cbxInfoCzasDoPrzegladu->AddItem(Text(10, OffText), 0);
    // Each number is both the caption and the value stored with the row, so 5000 is shown as
    // "5000" and kept as 5000.
    for (const int distance : { 1000, 2000, 5000, 10000, 15000, 20000 })
        cbxInfoCzasDoPrzegladu->AddItem(QString::number(distance), distance);
    cbxInfoCzasDoPrzegladu->SetItemIndex(selected);
}
