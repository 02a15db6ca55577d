#pragma once
#include "platform/vcl/TForm.h"

#include <array>
#include <cstdint>

class TCanvas;
class TPaintBox;
struct TRect;

// The refuelling log: the tank sensor's voltage recorded once a second
// during the last refuelling, drawn over a time axis of at least 64 s with
// the four level thresholds and the present reading.
class TFrmRejestrTankowania : public TForm {
    Q_OBJECT
public:
    static constexpr unsigned MaxSamples = 512;

    explicit TFrmRejestrTankowania(TComponent* AOwner);
    // The program's one log is gone: the main window no longer docks it.
    ~TFrmRejestrTankowania() override;

    const double VoltsPerUnit = 0.02;
    unsigned SampleCount = 0;
    std::array<std::uint8_t, MaxSamples> Samples{};
    std::array<std::uint8_t, 4> LevelThresholds{};
    // The present raw reading, -1 for none.
    int CurrentReading = -1;

    // Keeps the first 512 of Count samples.
    void SetSamples(const std::uint8_t* Data, unsigned Count);
    void Invalidate();
    // The chart in Client, scaled for the screen's dots per inch.
    void Paint(TCanvas& Canvas, const TRect& Client, int Dpi) const;

private:
    void PaintBoxPaint(TObject* Sender);

    TPaintBox* FPaintBox;
};

extern TFrmRejestrTankowania* FrmRejestrTankowania;
