// The windows beside the main window: the controller lock, the AFR
// settings and the nozzle calculator, which the program creates beside it
// and the first show binds; the options dialog; and the unit system the
// live values are shown in.
#include "controller/TSterownik.h"
#include "controls/TKontrolkaNastaw.h"
#include "controls/TSpinner.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TAfrDisplay.h"
#include "mainwindow/TControllerLock.h"
#include "mainwindow/TLiveScopes.h"
#include "mainwindow/TLiveValueTexts.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TNozzleCalcLink.h"
#include "mainwindow/TOptionsDialogLink.h"
#include "mainwindow/TSettingEditors.h"
#include "mainwindow/TTabImages.h"
#include "mainwindow/TUnitSystemMenu.h"
#include "pages/TFrmUstawieniaAFR.h"
#include "pages/TWndNozzleCalc.h"
#include "pages/TWndPasswordLock.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TDialogs.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TSpeedButton.h"
#include "platform/vcl/TTabSheet.h"

using Vcl::Morvctrls::TKontrolkaNastaw;

namespace {

constexpr int NozzleDiameterSetting = 11;

} // namespace

void TFrmGui::BindSideWindows()
{
    if (FrmUstawieniaAFR)
        FAfr->BindWindow(*FrmUstawieniaAFR);
    if (WndNozzleCalc && !FNozzle) {
        FNozzle = std::make_unique<TNozzleCalcLink>(*FController, *WndNozzleCalc);
        FNozzle->WriteSetting = [this](int Address, int Value) {
            SetSettingClamped(Address, Value, TWriteName(WndNozzleCalc->Caption()));
        };
        FNozzle->FocusNozzleEditor = [this] { FocusNozzleEditor(); };
        FNozzle->Translate(*FLanguageModule);
        FNozzle->FillInjectorList();
        FNozzle->UpdateInputs(TNozzleCalcLink::AllInputs);
    }
    if (WndPasswordLock && !FLock) {
        FLock = std::make_unique<TControllerLock>(*FController, *WndPasswordLock, *Button10, *FTabImages);
        FLock->Refuse = [this](int Key) {
            Dialogs().MessageBox(WndPasswordLock, Text(11, Key), QStringLiteral("PELM VUSK"), MB_OK | MB_ICONWARNING);
        };
        FLock->FitImage();
    }
}

void TFrmGui::Button10Click(TObject*)
{
    if (!FLock)
        return;
    FLock->Translate(*FLanguageModule);
    FLock->ShowWindow();
}

void TFrmGui::OnSettingsReported(bool FromArchive)
{
    if (FNozzle)
        FNozzle->FillInjectorList();
    if (FLock)
        FLock->OnSettingsReported(FromArchive);
    EnableServiceReminder();
}

void TFrmGui::EnableServiceReminder()
{
    // A locked controller keeps its service reminder as the installer set
    // it; a file's reminder is no controller's to change.
    const bool editable = !FController->ArchiveMode() && !(FLock && FLock->Locked());
    for (TControl* control : std::initializer_list<TControl*>{ spdbtnUstawieniePrzegladu, edtInfoCzasDoPrzegladu,
             cbxInfoCzasDoPrzegladu, pnlInfoCzasDoPrzegladu, edtInfoKMH })
        control->SetEnabled(editable);
}

void TFrmGui::BuildSideWindowParts()
{
    FAfr = std::make_unique<TAfrDisplay>(*FController, std::array{ menuAFRWylacz, menuAFRL1, menuAFRL2 });
    FLiveViews->Texts().AfrSelection = [this] { return FAfr->AfrInputMode(); };
    FAfr->Applied = [this] {
        // The channels take the lambda's new scaling, then every view its
        // name, unit and format.
        FLiveViews->Scopes().ConfigureBoth();
        RefreshLiveValueNames();
    };
    FUnits = std::make_unique<TUnitSystemMenu>(*FController, *FLiveViews->Scopes().Main(), menuJednostkiSTD,
        menuJednostkiUSA);
    // Every unit text the window shows follows, as after a language change.
    FUnits->Changed = [this] { TranslateMainWindow(this); };
    FOptionsDialog = std::make_unique<TOptionsDialogLink>(this, *FLanguageModule);
    FOptionsDialog->Apply = [this](const TProgramOptions& Options) { ApplyProgramOptions(Options); };
}

void TFrmGui::menuUstawieniaAVRClick(TObject*)
{
    FAfr->ShowWindow(*FLanguageModule);
}

void TFrmGui::MenuNozzleCalcClick(TObject*)
{
    if (!FNozzle)
        return;
    if (!WndNozzleCalc->isVisible())
        WndNozzleCalc->Recalculate();
    ShowChildWindow(WndNozzleCalc, true, poOwnerFormCenter, true);
}

void TFrmGui::FocusNozzleEditor()
{
    // The wizard's own editor while the user goes through the wizard, else
    // the one of the settings pages.
    const bool wizard = PageControlMain->ActivePage() == tbsWizard;
    for (TKontrolkaNastaw* editor : FSettingEditors->Editors()) {
        if (editor->FSettingIndex != NozzleDiameterSetting || tbsWizard->isAncestorOf(editor) != wizard
            || !isAncestorOf(editor))
            continue;
        for (QWidget* up = editor; up; up = up->parentWidget())
            if (auto* page = dynamic_cast<TTabSheet*>(up))
                page->PageControl()->SetActivePage(page);
        editor->Spinner()->SetFocus();
        return;
    }
}
