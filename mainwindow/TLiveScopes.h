#pragma once
#include <cstdint>
#include <functional>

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
    void ConfigureBoth();
    // Configures the small oscilloscope and starts its live recording anew.
    void RestartCalibration();
    void StartMain();
    void AddRecord(const std::uint8_t* Record);
    // Empties the small oscilloscope, and the main one unless it shows a
    // recording opened from an archive.
    void ClearRecords();
    bool HasChannel(int Id) const;

    // Takes what the user kept for a channel of the main oscilloscope.
    std::function<void(wykres&)> LoadStored;

private:
    const TScopeChannels& FChannels;
    TScope* FMain;
    TScope* FCalibration;
};
