#pragma once

class TFrmGui;

// The main oscilloscope's live recording across the line's losses: when a
// controller answers again, what was recorded before stays and the
// recording goes on from it. A controller that lays its records out
// otherwise cannot go on with it: the user is asked before the recording
// is dropped, and may keep it to browse and export instead.
class TScopeRecordingKeeper {
public:
    explicit TScopeRecordingKeeper(TFrmGui& Gui);

    // A controller was identified, its record layout known; before the
    // channels take that layout.
    void ControllerIdentified();

private:
    void StartAnew();
    void AskToStartAnew();

    TFrmGui& FGui;
    bool FAsking = false;
};
