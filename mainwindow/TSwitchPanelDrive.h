#pragma once
// What the program sends to a digital switch panel on its own: the status
// frame or keep-alive on every live frame, the preview level while the
// panel's settings show, the panel's information when asked or when its
// replies were lost (and word of a write it lost), and the model's repeat
// timer, which runs only while the settings show or a panel test runs.
#include <cstdint>
#include <functional>

class TSterownik;
struct TTxQueItem;

class TSwitchPanelDrive {
public:
    struct THost {
        // The gas-level window's panel settings and sensor page are shown.
        std::function<bool()> SettingsShown;
        std::function<bool()> SensorShown;
        // The level the settings' small preview shows (0 petrol, 1 reserve,
        // 2 to 5 one to four LEDs).
        std::function<int()> PreviewLevel;
        // The options "the digital panel is in use" and "keep the error
        // bits in the panel's status".
        std::function<bool()> DigitalPanelInUse;
        std::function<bool()> ErrorIndicator;
        // A write to the panel went unanswered for good; told once until
        // the panel answers again.
        std::function<void()> WriteLost;
    };
    TSwitchPanelDrive(TSterownik& Model, THost Host);

    // Binds the model's repeat-timer and reply-loss callbacks.
    void Bind();
    void ReportVisiblePanels();
    void ReadSwitchPanelInfo(bool Force);
    void ShowPreviewLevelOnPanel(bool Force, bool Shown);
    // One live frame: a keep-alive or the status frame.
    void DriveSwitchPanel(bool Flag, std::uint8_t Mode);
    // The live frame's sound: 4 for a switch to petrol for lack of gas, 1
    // for a panel alarm that eased, else 0.
    std::uint8_t LiveFrameMode() const;

private:
    bool RepeatSwitchPreview();
    void OnSwitchPanelReread(const TTxQueItem& Item);
    bool SettingsShown() const { return FHost.SettingsShown && FHost.SettingsShown(); }
    bool InUse() const { return FHost.DigitalPanelInUse && FHost.DigitalPanelInUse(); }

    TSterownik& FModel;
    THost FHost;
    bool FWriteLossTold = false;
};
