// The program options and the window state in the registry.
#include "controller/TSterownik.h"
#include "controls/TScope.h"
#include "controls/TSpinner.h"
#include "foundation/LanguageKeys.h"
#include "foundation/SystemServices.h"
#include "foundation/TOpcjeProgramuRejestr.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TAfrDisplay.h"
#include "mainwindow/TBluetoothPairing.h"
#include "mainwindow/TInjectionBlockLayout.h"
#include "mainwindow/TLiveScopes.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TMapChart.h"
#include "mainwindow/TOptionsDialogLink.h"
#include "mainwindow/TPortMenu.h"
#include "mainwindow/TScopePage.h"
#include "mainwindow/TScopeTraces.h"
#include "mainwindow/TServiceReminder.h"
#include "mainwindow/TUnitSystemMenu.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TDialogs.h"
#include "platform/vcl/TEdit.h"

#include <QScreen>

#include <algorithm>

// Moves the program's options and the window state between the registry key under OptionsKey and
// the form's members and controls. Loading and saving go through OpenProgramKey first, while
// ApplyProgramOptions uses FOptions as it finds it and so relies on that key being open.
// LoadWindowState spreads one TWindowState over the connection, the archives, the edits and the
// views, which must therefore exist by then. SaveWindowState collects the values back from them,
// and resetting the settings deletes the key and runs both loads again on what is left.
void TFrmGui::OpenProgramKey()
{
    // From the root, whatever key is open now.
    FOptions->OpenKey(QStringLiteral("\\") + OptionsKey, true);
}

// Replaces FProgramOptions without comparing old and new, so none of the reactions in
// ApplyProgramOptions run here.
void TFrmGui::LoadCurrentProgramOptions()
{
    OpenProgramKey();
    FProgramOptions = TProgramOptions::Load(*FOptions);
}

// ApplyProgramOptions itself stores only value "33"; the rest of a changed set of options reaches
// the registry here.
void TFrmGui::SaveCurrentProgramOptions()
{
    OpenProgramKey();
    FProgramOptions.Save(*FOptions);
}

// Takes over a whole set of options and reacts only to those that differ from the previous set.
// Options must not refer to FProgramOptions itself: the copy and the new set would then be equal
// and no change would be seen.
void TFrmGui::ApplyProgramOptions(const TProgramOptions& Options)
{
    const TProgramOptions previous = FProgramOptions;
    FProgramOptions = Options;
    FController->DigitalSwitchPanel = Options.DigitalSwitchPanel;
    // A second copy started meanwhile asks the registry, not this window.
    if (FOptions->ReadBoolDef(QStringLiteral("33"), previous.SeveralInstances) != Options.SeveralInstances)
        FOptions->WriteBool(QStringLiteral("33"), Options.SeveralInstances);
    // A change of either option is enough. The test stands after the assignments, so
    // FProgramOptions and the controller already hold the new values.
    if (Options.DigitalSwitchPanel != previous.DigitalSwitchPanel || Options.ErrorIndicator != previous.ErrorIndicator)
        ReportVisiblePanels();
    // StartBluetoothInstall reads the setting from FProgramOptions, which is why the new set is
    // stored first. Switching pairing off comes through here as well and passes false on to Start.
    if (previous.BluetoothAutoPairing != Options.BluetoothAutoPairing)
        StartBluetoothInstall();
}

void TFrmGui::menuUstawieniaProgramuClick(TObject*)
{
    FOptionsDialog->Open(FProgramOptions);
}

// Needs only FOptions, so the language can be read before the controller and the views that
// LoadWindowState fills exist. A missing value gives 3.
void TFrmGui::ReadLanguageOption()
{
    OpenProgramKey();
    FSystemSettings.Language = FOptions->ReadIntegerDef(QStringLiteral("0"), 3);
}

void TFrmGui::LoadWindowState()
{
    OpenProgramKey();
    // Filled before the load below, which takes the folder as an argument. A folder that is
    // already set stays, also when the settings are reset and this runs again.
    if (FSystemSettings.Folder.isEmpty())
        FSystemSettings.Folder = SystemServices::GetDocumentsFolder() + QStringLiteral("/PELM-VUSK");
    FWindowState = TWindowState::Load(*FOptions, FSystemSettings.Folder);
    FConnectionParams.LastGood = { FWindowState.PortName, FWindowState.ConnectionKind };
    // The menu's selection starts at the port that last worked; FPortMenu reads it through its
    // Selected callback.
    FConnectionParams.Chosen = FConnectionParams.LastGood;
    FConnectionParams.ConnectAtStart = FWindowState.ConnectAtStart ? 1 : 0;
    FController->Archives().SettingsFolder = FWindowState.SettingsFolder;
    FController->Archives().RecordingFolder = FWindowState.RecordingFolder;
    FUnits->SetUnitSystem(FWindowState.UnitSystem);
    FSystemSettings.Language = FWindowState.Language;
    edtImieNazwisko->SetText(FWindowState.CustomerName);
    edtEmail->SetText(FWindowState.CustomerEmail);
    edtTelefon->SetText(FWindowState.CustomerTelephone);
    // A damaged option still gives a speed the reminder can work with.
    edtInfoKMH->SetPosition(
        std::clamp(FWindowState.AverageSpeed, TServiceReminder::MinSpeed, TServiceReminder::MaxSpeed));
    // The views made before the state was read take what the last run kept.
    FMapChart->ApplyColours(FWindowState);
    // SaveWindowState reads this mode back from the injection block, and the two scope settings
    // below from the main live scope, not from FWindowState.
    FLiveViews->InjectionBlock().Layout(FWindowState.SidePanelSizeMode);
    FScopePage->SetLayoutMode(FWindowState.ScopeLayoutMode);
    FScopePage->SetZeroLine(FWindowState.ScopeZeroLine);
    FScopePage->Traces().LoadAll();
    // Comes after FSystemSettings.Language has taken the loaded value.
    UpdateLanguageMenu();
    FAfr->Load(*FOptions);
}

void TFrmGui::SaveWindowState()
{
    OpenProgramKey();
    // Without this option values "7" to "10" are left as they are.
    if (FProgramOptions.KeepWindowPosition) {
        const bool maximised = isMaximized();
        const QRect bounds = frameGeometry();
        FOptions->WriteInteger(QStringLiteral("7"), bounds.left());
        FOptions->WriteInteger(QStringLiteral("8"), bounds.top());
        // A maximised window stores its screen's size, for example 1920 and 1080, or its own size
        // if it has no screen. The position above includes the window frame, while width() and
        // height() leave it out.
        FOptions->WriteInteger(QStringLiteral("9"), maximised && screen() ? screen()->size().width() : width());
        FOptions->WriteInteger(QStringLiteral("10"), maximised && screen() ? screen()->size().height() : height());
    }
    // Starts from the last loaded or saved state, so a field not assigned below is written back
    // unchanged.
    TWindowState state = FWindowState;
    // LastGood is kept, not Chosen: a port that was merely picked in the menu is not remembered.
    state.ConnectionKind = FConnectionParams.LastGood.PortKind;
    state.PortName = FConnectionParams.LastGood.PortName;
    state.ConnectAtStart = FConnectionParams.ConnectAtStart != 0;
    state.SettingsFolder = FController->Archives().SettingsFolder;
    state.RecordingFolder = FController->Archives().RecordingFolder;
    state.UnitSystem = FController->UnitSystem;
    state.Language = FSystemSettings.Language;
    state.CustomerName = edtImieNazwisko->Text();
    state.CustomerEmail = edtEmail->Text();
    state.CustomerTelephone = edtTelefon->Text();
    state.AverageSpeed = edtInfoKMH->Position();
    state.SidePanelSizeMode = FLiveViews->InjectionBlock().Mode();
    state.ScopeLayoutMode = FLiveViews->Scopes().Main()->Layout();
    state.ScopeZeroLine = FLiveViews->Scopes().Main()->ZeroLine();
    state.Save(*FOptions);
    FScopePage->Traces().SaveAll();
    FAfr->Save(*FOptions);
    // The next save starts from what was just written.
    FWindowState = state;
}

void TFrmGui::SaveAllOptions()
{
    SaveWindowState();
    SaveCurrentProgramOptions();
}

// Any answer but OK leaves the settings alone. After that the order matters: the key is closed,
// deleted and opened anew before anything is read from it, so both loads find an empty key and
// fall back to their defaults.
void TFrmGui::Skasujustawienia1Click(TObject*)
{
    if (Dialogs().MessageBox(this, Text(11, 38), QStringLiteral("PELM VUSK"), MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return;
    SaveGaugeWindows(true, false);
    FOptions->CloseKey();
    FOptions->DeleteKey(QStringLiteral("\\") + OptionsKey);
    OpenProgramKey();
    // Goes through ApplyProgramOptions rather than a plain load, so that panels and Bluetooth
    // pairing follow the options that the reset changed.
    ApplyProgramOptions(TProgramOptions::Load(*FOptions));
    LoadWindowState();
    // The chosen port went with the settings: no item may stay ticked.
    FPortMenu->RebuildConnectionMenu();
}
