#pragma once
// Everything the main window shows of the switch panel and the gas level:
// the status picture, the panel's page, the gas-level window with the
// refuelling log, and what goes to a digital panel by itself. The main
// window passes its events and live frames on and reaches the parts here.
#include "controller/TControllerEvent.h"
#include "mainwindow/TPictureSet.h"

#include <memory>

class TFrmGui;
class TGasLevelWindow;
class TMenuItem;
class TObject;
class TSwitchPanelDrive;
class TSwitchPanelPage;
class TSwitchPanelSettings;
class TSwitchPanelStatus;

class TSwitchPanelViews {
public:
    explicit TSwitchPanelViews(TFrmGui& Gui);
    ~TSwitchPanelViews();

    TSwitchPanelStatus& Status() const { return *FStatus; }
    TSwitchPanelDrive& Drive() const { return *FDrive; }
    TSwitchPanelPage& Page() const { return *FPage; }
    TGasLevelWindow& GasLevel() const { return *FGasLevel; }
    TSwitchPanelSettings& Settings() const { return *FSettings; }
    TMenuItem* menuRejestrOstatniegoTankowania;
    TMenuItem* menuPokazUkryjCentralke;

    void OnLiveFrame();
    // The settings dialog and the gas-level window's tabs in the current
    // language; the dialog's lists keep their choices.
    void Translate();
    // The events that concern the panel, the gas level or the log.
    void OnControllerEvent(TControllerEvent Code);
    // The status picture shown or hidden, the side panel laid out again.
    void SetStatusShown(bool Shown);
    void RefreshStatus();
    void ReportVisiblePanels();
    void ReadSwitchPanelInfo(bool Force);
    // The panel's buttons around a firmware upload to it: the gas-level
    // window closes while they are off.
    void EnableButtons(bool Enabled);
    // The model forgets the panel's block, the status picture its key.
    void ResetDisplayState();
    // Level-sensor data while the gas-level window or the wizard's level
    // page shows.
    void UpdateLevelSensorPolling(bool GasLevelShown);

private:
    void OnInfoBlock();
    void OnSettingsBlock();
    void menuRejestrOstatniegoTankowaniaClick(TObject* Sender);
    void menuPokazUkryjCentralkeClick(TObject* Sender);
    void Button9Click(TObject* Sender);
    void btnCzytajInfoCentralkiClick(TObject* Sender);
    // A write to the panel went unanswered: the user hears of it.
    void ReportWriteLost();
    void tmrKomunikatRIRUDAZTimer(TObject* Sender);

    TFrmGui& FGui;
    // The classic panels' pictures 5000 to 5015, and the gas-level window's
    // lit reserve, lit level and unlit LEDs.
    TPictureSet FClassic{ 5000, 16 };
    TPictureSet FLeds{ 9993, 3 };
    std::unique_ptr<TSwitchPanelStatus> FStatus;
    std::unique_ptr<TSwitchPanelDrive> FDrive;
    std::unique_ptr<TSwitchPanelPage> FPage;
    std::unique_ptr<TGasLevelWindow> FGasLevel;
    std::unique_ptr<TSwitchPanelSettings> FSettings;
};
