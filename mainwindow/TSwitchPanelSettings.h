#pragma once
// The main window's side of the switch panel's settings dialog embedded in
// the gas-level window: it draws the dialog's pictures, writes each change
// to the panel, saves and loads settings files (also dropped ones), restores
// the factory settings, and runs the sound, light and switch tests and the
// older panels' brightness and volume steps.
#include "controller/TWriteName.h"
#include "mainwindow/TDeferredComposer.h"
#include "platform/vcl/TScrollCode.h"

#include <QString>

#include <cstdint>

class TFrmGui;
class TGasLevelWindow;
class TObject;
class TRGBSwitchForm;
class TSwitchPanelDrive;
class TSwitchPanelStatus;

class TSwitchPanelSettings {
public:
    TSwitchPanelSettings(TFrmGui& Gui, TGasLevelWindow& GasLevel, TSwitchPanelDrive& Drive, TSwitchPanelStatus& Status);

    TRGBSwitchForm& Form() const { return *FForm; }
    // The panel's settings block arrived: the dialog takes its type and
    // settings.
    void OnSettingsBlock(int Kind, std::uint32_t Version);
    void EnterAdminMode();
    // Where the file dialogs start: "Settings_switch" beside the program,
    // else the documents folder.
    QString SettingsFolder() const;

private:
    // What the user knows a change of the panel's settings by.
    TWriteName WriteName() const;
    void SettingsChanged(int First, int Length);
    void Preview(bool Repeat);
    bool LoadFile(const QString& FileName, bool FromDialog);
    void ButtonSwitchSaveSettings(TObject* Sender);
    void ButtonSwitchLoadSettings(TObject* Sender);
    void ButtonSwitchFactorySettings(TObject* Sender);
    void ButtonSwitchSoundTest(TObject* Sender);
    void ButtonSwitchSetIntro(TObject* Sender);
    void btnCentralkaTestClick(TObject* Sender);
    void SpinCentralkaScroll(TObject* Sender, TScrollCode Code, int& Position);

    TFrmGui& FGui;
    TGasLevelWindow& FGasLevel;
    TSwitchPanelDrive& FDrive;
    TSwitchPanelStatus& FStatus;
    TRGBSwitchForm* FForm;
    // The dialog's small and large previews.
    TDeferredComposer FSmall;
    TDeferredComposer FLarge;
    bool FAcceptDrops = false;
    bool FAdmin = false;
};
