#pragma once
#include <cstdint>

class TDownloadSource;
class TFrmGui;
class TFrmPobieranieAktualizacji;
class TObject;

// The update check and download: the menu item and the timer only switch
// the timer off, nothing starts a transfer, and the progress window follows
// a transfer's work events while its source is marked as the download.
class TUpdateDownload {
public:
    explicit TUpdateDownload(TFrmGui& Gui);
    ~TUpdateDownload();

    TFrmPobieranieAktualizacji& Window() const;

    // The menu item's click and the timer's tick.
    void menuSprawdzAktualizacjeClick(TObject* Sender);
    void WorkBegin(TDownloadSource& Source, std::int64_t Expected);
    void Work(TDownloadSource& Source, std::int64_t Count);
    void WorkEnd(TDownloadSource& Source);

    // The progress window's close query while a download runs.
    void UpdateDownloadCloseQuery(TObject* Sender, bool& CanClose);

private:
    TFrmGui& FGui;
    // The transfer the window follows; none outside a download.
    TDownloadSource* FSource = nullptr;
    // The window when the main window made it itself.
    mutable TFrmPobieranieAktualizacji* FOwnWindow = nullptr;
};
