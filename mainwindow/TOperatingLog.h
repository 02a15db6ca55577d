#pragma once
#include "pages/TOperatingLogGrid.h"

#include <QString>

class TAdvStringGrid;
class TEventTexts;
class TFrmGui;
class TFrmRejestrStanuPracy;
class TObject;

// The operating-state log: what happened to the installation while the
// controller was connected, each entry stamped with the oscilloscope
// recording's length then. The model keeps the entries; the errors page and
// the log window show them.
class TOperatingLog {
public:
    // TimeText writes an entry's time as the oscilloscope does.
    TOperatingLog(TFrmGui& Gui, TAdvStringGrid& Grid, const TEventTexts& Texts, TOperatingLogGrid::TTimeText TimeText);

    TFrmRejestrStanuPracy* Window() const { return FWindow; }
    // Records an event; without a controller only the connection events.
    void Add(int Type);
    void Refresh();
    // The log of an older archive: two texts an entry.
    void ShowOld();
    void Clear();
    void ClearClick(TObject* Sender);
    void NewWindowClick(TObject* Sender);

    // The connection reached stage 3 and the link connected: recorded
    // without a controller too.
    static constexpr int ConnectionEvent = 3, LinkConnectedEvent = 7;

private:
    TOperatingLogGrid::TTimeText FTimeText;
    void CopyToWindow();

    TFrmGui& FGui;
    TAdvStringGrid& FGrid;
    const TEventTexts& FTexts;
    TFrmRejestrStanuPracy* FWindow;
};
