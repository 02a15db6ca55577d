#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

class TComponent;
class TScope;
class TScopeChannels;
class TWinControl;
struct wykres;

// The two oscilloscopes of the main window: the main one on the
// oscilloscope page with every live value, and the small one on the
// calibration page with engine speed, the lambdas and the first injection
// time. Both take every live record.
class TLiveScopes {
public:
    static constexpr std::uint32_t RecordSize = 128;
    static constexpr std::uint32_t Period = 100;

    TLiveScopes(TComponent* Owner, TWinControl* MainParent, TWinControl* CalibrationParent,
        const TScopeChannels& Channels);

    TScope* Main() const { return FMain; }
    TScope* Calibration() const { return FCalibration; }

    // The channels with their default display; the main oscilloscope is
    // prepared for live records without data.
    void CreateChannels();
    // Both oscilloscopes' channels for the controller's layout; a kept
    // recording keeps the places its records were made with.
    void ConfigureBoth();
    // Configures the small oscilloscope and starts its live recording anew.
    void RestartCalibration();
    // The main oscilloscope records the controller from its first record,
    // in the controller's layout; a kept recording is let go.
    void StartMain();
    // Whether the main oscilloscope holds live records whose channels the
    // controller identified now lays out in other places: they cannot be
    // read on in the controller's layout.
    bool MainLayoutDiffers() const;
    // The main oscilloscope's recording stays to be browsed as it was made:
    // it takes no further records and keeps its channels' places until it
    // is started anew or the controller's layout is its own again.
    void KeepMain();
    bool MainKept() const { return FMainKept; }
    // The controller answers again in the layout of the main oscilloscope's
    // records: they go on from the last one.
    void ResumeMain();
    void AddRecord(const std::uint8_t* Record);
    // The main oscilloscope shows a recording opened from a file, read in
    // the layout of the file's controller.
    void LoadMain(const std::uint8_t* Data, std::uint32_t Length);
    // Empties the main oscilloscope; a kept recording goes, and the next
    // records are the controller's.
    void ClearMain();
    // Empties the small oscilloscope, and the main one unless it shows a
    // recording opened from an archive.
    void ClearRecords();
    bool HasChannel(int Id) const;

    // Takes what the user kept for a channel of the main oscilloscope.
    std::function<void(wykres&)> LoadStored;

private:
    // A kept recording's channels take the controller's layout again.
    void LetKeptGo();
    // Channel id: the offset and value type it reads a record at, as
    // configured or as the controller now lays the record out.
    std::map<int, std::pair<int, int>> MainPlaces(bool AsControllerLaysOut) const;

    const TScopeChannels& FChannels;
    TScope* FMain;
    TScope* FCalibration;
    bool FMainKept = false;
    std::map<int, std::pair<int, int>> FRecordedPlaces;
};
