#pragma once
#include <QMetaObject>
#include <QString>

#include <cstdint>

class TFrmAdministracja;
class TFrmGui;
class TObject;
class TSterownik;

// The administrator's mode and the service window behind it: the mode shows
// the hidden controls and opens the window; the window is made on first use,
// bound to the controller object and the main window, and from then on
// takes the controller object's log lines for the rest of the run.
class TServiceWindow {
public:
    // The top of the spinner of the average speed in administrator mode.
    static constexpr int AdminMaxSpeed = 50000;
    // The idle-RPM slider shows on the map chart while this bit is set.
    static constexpr std::uint8_t IdleSliderBit = 8;

    TServiceWindow(TFrmGui& Gui, TSterownik& Model);
    ~TServiceWindow();
    TServiceWindow(const TServiceWindow&) = delete;
    TServiceWindow& operator=(const TServiceWindow&) = delete;

    void EnterAdminMode();
    // The "ADM" item: the window, made and bound on first use, shown.
    void menuAdministracjaClick(TObject* Sender);
    // Null until the first "ADM".
    TFrmAdministracja* Window() const { return FWindow; }
    // The settings image changed: the window's pressure options follow.
    void RefreshPressureOptions();
    // A live frame arrived: while the window shows, its calibration tabs
    // show the run's figures and the controller's readouts of this frame.
    void ShowCalibration();
    // The controller is no longer heard: the readouts show none until the
    // next frame.
    void ShowNoReadouts();
    // The absolute-pressure view was switched: the window's box follows.
    void ShowAbsolutePressure(bool On);
    // The log lines go nowhere any more: the program is closing.
    void Detach();

private:
    void Create();
    void Bind();
    void OnLog(const QString& Text, std::uint32_t Colour);
    void LogBoxClick(TObject* Sender);
    // Boot on and off, erasing the change history, resetting the averages.
    void CommandClick(TObject* Sender);
    void IdleSliderClick(TObject* Sender);
    void AbsolutePressureClick(TObject* Sender);
    void HandlingChange(TObject* Sender);
    void ObdSupportClick(TObject* Sender);
    void ObdMapClick(TObject* Sender);
    void PanelInfoClick(TObject* Sender);

    TFrmGui& FGui;
    TSterownik& FModel;
    TFrmAdministracja* FWindow = nullptr;
    QMetaObject::Connection FWindowGone;
};
