#pragma once

class TFrmGui;

// The main oscilloscope's live recording across the line's losses and the
// files shown meanwhile: when the controller it was made of answers again,
// what was recorded before stays and the recording goes on from it, paused
// if the user paused it. Another controller, or one that lays its records
// out otherwise, cannot go on with it: the user is asked before the
// recording is dropped, and may keep it to browse and export instead.
// Every way the recording is emptied or started anew goes through here.
class TScopeRecordingKeeper {
public:
    explicit TScopeRecordingKeeper(TFrmGui& Gui);

    // A controller was identified, its record layout known; before the
    // channels take that layout.
    void ControllerIdentified();
    // A file is shown in place of the controller: the recording stays,
    // paused until the user browses it, read as it was made; a recording
    // the file brings is browsed.
    void FileShown();
    // A recording file the user opened takes the recording's place.
    void RecordingOpened();
    // The user's play: a recording that cannot go on asks first.
    void Play();
    // The user's clear, asked already.
    void Clear();

private:
    void StartAnew();
    void AskToStartAnew();

    TFrmGui& FGui;
    bool FAsking = false;
};
