#pragma once
// What the controller detects on the car by itself (injection mode, injector
// drive, cylinders, ignition pulses and the engine-speed signal), shown at
// each live frame beside the configured settings on the wizard's pages and
// in the injection-type and calibration-options windows. A detection that
// differs from its setting marks its row light red.
#include "platform/vcl/TColor.h"

#include <QString>

#include <array>
#include <optional>

class TControl;
class TEngineDetector;
class TFrmGui;

class TWizardDetectedValues {
public:
    // The detections as the views compare them with the settings.
    struct TDetected {
        int InjectionMode;  // 0 sequential, 1 semi-sequential, 2 full group, 3 not determined
        double SpeedSignal; // 0: no signal
        int Pulses;         // per measuring period; 0: none
        int Cylinders;
        int InjectorDrive; // 0 to ground, 1 to plus, 2 not determined
    };
    static constexpr int ModeUnknown = 3, DriveUnknown = 2;
    static constexpr TColor Differs = 0x8080FF;
    static constexpr TColor NotDetected = clScrollBar;
    static constexpr double ExpectedSpeed = 800.0, LowestExpectedSpeed = 540.0;
    // The operating-log entries of the engine-speed signal.
    static constexpr int SignalBack = 5, SignalLost = 6;

    explicit TWizardDetectedValues(TFrmGui& Gui);

    // The model's detector gives a smoothed speed for the signal, its
    // proposed divisor for the pulses, and -1 where it decided nothing.
    static TDetected From(const TEngineDetector& Engine);

    // Every visible view; a change of the engine-speed signal is logged.
    // The detections and their marks are set again only when something they
    // show changed since the last frame; the live readings at every frame.
    void Refresh();
    // The next frame shows everything again, as after a new connection.
    void Forget() { FShown.reset(); }
    // No controller is heard: every view, shown or not, says "-" for each
    // detection and reading and marks its rows undetected, until the next
    // frame shows everything again.
    void ShowNothingDetected();

private:
    // What the marked views were last filled from.
    struct TShown {
        TDetected Detected;
        std::array<int, 5> Compared; // the settings and the reference the marks compare with
        int Language;
        unsigned Views; // which of the views were visible
        bool operator==(const TShown& Other) const;
    };
    TShown Current(const TDetected& Detected) const;
    QString ModeText(int Mode) const;
    void LogSpeedSignal(bool Present);
    void RefreshEngineRpm(const TDetected& Detected, bool Marks);
    void RefreshComponents();
    void RefreshEngineConfig(const TDetected& Detected);
    // The row's colour: light red, the system colour, or its parent's.
    static void Mark(TControl* Row, bool Detected, bool Agrees);

    TFrmGui& FGui;
    // Whether the last frame carried an engine-speed signal; -1 before the first.
    int FSpeedSignalState = -1;
    std::optional<TShown> FShown;
};
