#pragma once
#include <QString>
#include <memory>

class TFrmGui;
class TMenuItem;
class TObject;
class TScope;
class TScopeCursorReadout;
class TScopeRecordingKeeper;
class TScopeToolbar;
class TScopeTraces;
class TWinControl;

// The oscilloscope page: its toolbar (pause, clear, files, picture, CSV,
// zero line, layouts, zoom, defaults, own window), the trace settings and
// the read-out of the record under the cursor.
class TScopePage {
public:
    explicit TScopePage(TFrmGui& Gui);
    ~TScopePage();

    TScopeToolbar& Toolbar() const { return *FToolbar; }
    TScopeTraces& Traces() const { return *FTraces; }
    TScopeCursorReadout& Readout() const { return *FReadout; }
    TScopeRecordingKeeper& Recording() const { return *FRecording; }
    TMenuItem* Oscyloskopwnowymoknie1;

    // Paused, the recording is browsed; played, the user's own pause ends.
    void SetPauseState(bool Paused);
    // The user pauses or plays the recording.
    void SetUserPause(bool Paused);
    bool UserPaused() const { return FUserPaused; }
    // The recording pauses by itself (the line closed, a controller that
    // cannot go on with it answered): what it holds stays to be browsed but
    // reaches the live views only once the user moves its cursor.
    void PauseUnbrowsed();
    void SetZeroLine(bool Shown);
    void SetLayoutMode(int Mode);
    // The chart fills the page or its own window.
    void Dock(TWinControl* Host);
    // The page was shown: the trace bars follow, and away from the
    // oscilloscope its trace settings close.
    void PageShown(bool ScopePage);

    // Toolbar handlers.
    void PauseClick(TObject* Sender);
    void ClearClick(TObject* Sender);
    void ZeroLineClick(TObject* Sender);
    void LayoutClick(TObject* Sender);
    void ZoomInClick(TObject* Sender);
    void ZoomOutClick(TObject* Sender);
    void OpenClick(TObject* Sender);
    void SaveClick(TObject* Sender);
    void SavePictureClick(TObject* Sender);
    void ExportCsvClick(TObject* Sender);
    void DefaultsClick(TObject* Sender);
    void OwnWindowClick(TObject* Sender);

private:
    TScope& Main() const;
    void ShowPause(bool Paused, bool LinePause);
    bool Connected() const;
    void Report(int Key);
    void WarnNotWritten(const QString& Path, const QString& Reason);

    TFrmGui& FGui;
    std::unique_ptr<TScopeToolbar> FToolbar;
    std::unique_ptr<TScopeTraces> FTraces;
    std::unique_ptr<TScopeCursorReadout> FReadout;
    std::unique_ptr<TScopeRecordingKeeper> FRecording;
    bool FUserPaused = false;
};
