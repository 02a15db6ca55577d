#pragma once
// What the connected controller's switch and switch panel are and can do:
// the switch type the settings and limits table give, whether its display
// is powered, whether a digital panel answers, and which tests and frames it
// takes. Judged from the model's images and live state, the firmware's
// capabilities and the panel link; it changes nothing.
#include <cstdint>

struct TControllerImages;
struct TLiveFrameState;
class TFirmwareCapabilities;
class TSwitchPanelLink;

class TSwitchKind {
public:
    // Identified follows the model's flag of an identified controller.
    TSwitchKind(const TControllerImages& Images, const TLiveFrameState& Live, const TFirmwareCapabilities& Caps,
        const TSwitchPanelLink& Panel, const bool& Identified);
    TSwitchKind(const TSwitchKind&) = delete;
    TSwitchKind& operator=(const TSwitchKind&) = delete;

    int SwitchType() const;
    bool IsClassicSwitchType() const;
    bool HasDigitalPanel() const;
    bool IsSwitchDisplayPowered() const;
    bool IsSwitchDisplayPoweredByStatus() const;
    bool IsClassicSwitchPowered() const;
    bool IsDigitalPanelActive() const;
    bool CanDigitalPanelTest() const;
    bool IsClassicSwitchShown() const;
    bool CanClassicSwitchTest() const;
    bool IsSwitchDisplayAvailable() const;
    bool CanRunSwitchTest() const;
    bool CanTestBeeper() const;
    bool IsSwitchPanelOnline() const;
    bool HasSwitchPanelReplyLoss() const;
    bool IsDigitalPanelReachable() const;
    bool CanTestDigitalPanel() const;
    bool IsPanelTestAvailable() const;
    bool CanDriveDigitalPanel() const;
    bool UsesSwitchLightFrames() const;
    bool SupportsSwitchLightFrame() const;
    bool ControllerHandlesPanelButton(std::uint8_t Message) const;

private:
    const TControllerImages& FImages;
    const TLiveFrameState& FLive;
    const TFirmwareCapabilities& FCaps;
    const TSwitchPanelLink& FPanel;
    const bool& FIdentified;
};
