#pragma once
#include "platform/vcl/TMouseButton.h"
#include "platform/vcl/TShiftState.h"

class TFrmGui;
class TObject;
class TScope;
struct wykres;

// How each trace of the main oscilloscope is drawn, as the user sets it:
// the trace settings window for one live value at a time, the trace bars of
// the side panel (a click opens the settings, a right click shows or hides
// the trace), the defaults, and the values kept in the registry per value.
class TScopeTraces {
public:
    explicit TScopeTraces(TFrmGui& Gui);

    // The live value the settings window edits; 0 none.
    int Current() const { return FCurrent; }
    // Opens the settings of a value, or closes them for 0 or the value shown.
    void Toggle(int Id);
    void FillWindow();
    // An edit of the settings window or a trace bar: kind 1 level, 2 gain,
    // 3 colour, 4 visible; source 8 (end of an edit) configures the trace
    // anew.
    void SettingChanged(int Kind, int Source, int Value);
    // The bars, the oscilloscope, the window and the readings follow.
    void RefreshDisplays();
    // Asks, then resets the current trace or every trace to its defaults.
    void DefaultsClick(TObject* Sender);
    void RestoreAllDefaults();

    // Bars shown while the oscilloscope is, for the values it has a trace of.
    void UpdateBars();
    bool ScopeVisible() const;
    // Whether the oscilloscope has a trace of the value: its row's bar.
    bool HasTrace(int Id) const;

    void LoadStored(wykres& Channel);
    void LoadAll();
    void SaveAll();

private:
    TScope& Main() const;
    bool Confirm(int Key);
    // The trace's defaults, shown as the recording it belongs to allows.
    void ResetTrace(wykres& Channel);
    void BarPaint(TObject* Sender);
    void BarClick(TObject* Sender);
    void BarMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    static int BarId(TObject* Sender);

    TFrmGui& FGui;
    int FCurrent = 0;
};
