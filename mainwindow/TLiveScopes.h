#pragma once
#include "controller/TInformacjeSamochod.h"
#include "mainwindow/TScopeRecordingOrigin.h"

#include <cstdint>
#include <functional>
#include <optional>

class TComponent;
class TScope;
class TScopeChannels;
class TSterownik;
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
        const TScopeChannels& Channels, const TSterownik& Model);

    TScope* Main() const { return FMain; }
    TScope* Calibration() const { return FCalibration; }

    // The channels with their default display; the main oscilloscope is
    // prepared for live records without data.
    void CreateChannels();
    // Both oscilloscopes' channels for the controller's layout; the main
    // one's as ConfigureMain does.
    void ConfigureBoth();
    // A channel of the main oscilloscope: named and shown as the user and the
    // language have it, reading the records as the controller lays them
    // out, or as its recording was made while the model holds another
    // controller or a file.
    void ConfigureMain(wykres& Channel) const;
    // Configures the small oscilloscope and starts its live recording anew.
    void RestartCalibration();
    // The main oscilloscope records the controller from its first record,
    // in the controller's layout; a kept recording is let go.
    void StartMain();
    // Whether the main oscilloscope's live recording was made of the
    // controller the model identified, laying its records out the same way:
    // it can go on with that controller's records. True when it holds none.
    bool MainMadeOfModel() const;
    // The main oscilloscope's recording stays to be browsed as it was made:
    // it takes no further records until it is started anew or the
    // controller it was made of answers again.
    void KeepMain();
    bool MainKept() const { return FMainKept; }
    // The controller the main oscilloscope's records were made of answers
    // again: they go on from the last one.
    void ResumeMain();
    void AddRecord(const std::uint8_t* Record);
    // The main oscilloscope shows a recording opened from a file, read in
    // the layout of the file's controller.
    void LoadMain(const std::uint8_t* Data, std::uint32_t Length);
    // Empties the main oscilloscope; a kept recording goes, and the next
    // records are the controller's.
    void ClearMain();
    void ClearCalibration();
    // The model is about to hold another controller or a file: the main
    // oscilloscope's recording takes what it was made of while the model
    // still holds that.
    void ModelImagesLeaving();
    // The controller the main oscilloscope's recording was made of, as a
    // file keeps it: the one kept while the model holds another controller
    // or a file, else the model's own.
    TArchiveContent RecordingController() const;
    // The vehicle of that controller.
    TInformacjeSamochod RecordingVehicle() const;
    // The form a controller value of the main oscilloscope's records is
    // shown in: as that controller's layout gives it; none for another value.
    std::optional<TScopeChannels::TValueForm> RecordingValueForm(int Id) const;
    bool HasChannel(int Id) const;

    // Takes what the user kept for a channel of the main oscilloscope.
    std::function<void(wykres&)> LoadStored;

private:
    // Whether the main oscilloscope holds records kept to be browsed, or made
    // of a controller or file the model no longer holds.
    bool MainReadsAsMade() const;
    // Nothing kept: the main oscilloscope's channels read as the model's
    // controller or file lays records out.
    void ConfigureMainAnew();
    // A channel of the main oscilloscope as the model's controller or file
    // has it, or as the recording was made while it reads as made.
    void ConfigureMainChannel(wykres& Channel, bool AsMade) const;
    // Channel id: the offset and value type it reads a record at, as the
    // controller now lays the record out.
    TScopeRecordingOrigin::TPlaces ModelPlaces() const;

    const TScopeChannels& FChannels;
    const TSterownik& FModel;
    TScope* FMain;
    TScope* FCalibration;
    bool FMainKept = false;
    TScopeRecordingOrigin FOrigin;
};
