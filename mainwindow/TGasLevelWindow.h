#pragma once
// The main window's side of the gas-level window: opening it on a tab, the
// level LEDs and the sensor voltage from live frames, the check of the four
// level thresholds, the threshold spinners that write their settings at the
// end of a drag while the refuelling log's lines follow at once, and the
// refuelling log's samples. Without a controller on the line it shows no
// reading.
#include "controller/TWriteName.h"
#include "mainwindow/TPictureSet.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TScrollCode.h"

#include <functional>

class TComponent;
class TFrmRejestrTankowania;
class TFrmWskaznikPoziomuGazu;
class TModulJezyka;
class TObject;
class TSterownik;

class TGasLevelWindow {
public:
    struct THost {
        std::function<void()> ShowWindow;
        std::function<void(int Address, int Value, const TWriteName& Name)> WriteSetting;
        // The switch panel's page set-up, the level-sensor polling and the
        // repeat timer, each after the window changed.
        std::function<void()> DigitalPanelShown;
        std::function<void()> PollingChanged;
        std::function<void()> PanelsChanged;
        // The tab set moved to the settings page.
        std::function<void()> SettingsTabShown;
        std::function<void()> Closed;
    };
    // LedImages: the lit reserve, a lit level and an unlit LED.
    TGasLevelWindow(TComponent* Owner, TSterownik& Model, const TModulJezyka& Language, const TPictureSet& LedImages,
        THost Host);
    // Gives the docked refuelling log back: it outlives the window.
    ~TGasLevelWindow();

    TFrmWskaznikPoziomuGazu* Window() const { return FWindow; }
    // The refuelling log docked into the window, once it exists.
    TFrmRejestrTankowania* Log();

    void Show(int Tab);
    // The two tabs' captions in the current language; a text the language
    // lacks leaves its tab as it is.
    void TranslateTabs();
    bool SettingsShown() const;
    bool SensorShown() const;
    void ShowLeds(int Level);
    void ShowValidation();
    void RefreshRefuelLog();
    // A live frame: the voltage, the LEDs and the log's reading.
    void ShowReading();
    // A recorded frame's reading (the oscilloscope's cursor on it): the
    // sensor's raw byte and the level.
    void ShowRecordedReading(int Raw, int Level);
    // Live frames redraw the LEDs next time.
    void ForgetLevel();
    // No controller is heard: the voltage reads "-", the LEDs are dark and
    // the refuelling log marks no reading, until the next live frame.
    void ShowNoReading();

private:
    void ShowVoltage(int Raw, int Level, double Volts);
    void SpinnerScroll(TObject* Sender, TScrollCode Code, int& Position);
    // The window's name with the threshold's row: what the user knows it by.
    TWriteName ThresholdName(int Row) const;
    void TabChange(TObject* Sender, int NewTab, bool& AllowChange);
    void WindowClose(TObject* Sender, TCloseAction& Action);

    TSterownik& FModel;
    const TModulJezyka& FLanguage;
    const TPictureSet& FLedImages;
    THost FHost;
    TFrmWskaznikPoziomuGazu* FWindow;
};
