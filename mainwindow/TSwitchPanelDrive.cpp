/*
 * Chooses what the switch panel is sent: a preview level while its settings show, otherwise live
 * status frames. Bind hooks the preview repeat and the reply-loss handler into the model. The
 * repeat timer runs only while the settings show and the panel is in use, and DriveSwitchPanel
 * then sends just a keep-alive, so live status does not replace the preview.
 */
#include "mainwindow/TSwitchPanelDrive.h"

#include "controller/SwitchPanelWriteLoss.h"
#include "controller/TSterownik.h"

namespace {

constexpr std::uint32_t SessionTimeOut = 100;
constexpr std::uint32_t InfoRetries = 1;
constexpr int PanelAlarmSetting = 39;
constexpr int SwitchToPetrol = 253, NoGas = 4;
constexpr std::uint8_t PetrolSound = 4, AlarmEasedSound = 1;

} // namespace

TSwitchPanelDrive::TSwitchPanelDrive(TSterownik& Model, THost Host) : FModel(Model), FHost(std::move(Host))
{
}

void TSwitchPanelDrive::Bind()
{
    FModel.OnKeepRunning = TClosure<bool()>(this, &TSwitchPanelDrive::RepeatSwitchPreview);
    FModel.SwitchPanel().OnReplyLossHook
        = TClosure<void(const TTxQueItem&)>(this, &TSwitchPanelDrive::OnSwitchPanelReread);
}

void TSwitchPanelDrive::ReportVisiblePanels()
{
    // With the panel's option off the program leaves the panel alone.
    FModel.SetRepeatTimer(SettingsShown() && InUse());
}

void TSwitchPanelDrive::ReadSwitchPanelInfo(bool Force)
{
    // The repeat is off while the session is started; ReportVisiblePanels then turns it on again
    // only if it is still due.
    FModel.SetRepeatTimer(false);
    if (FModel.Switch().IsDigitalPanelActive())
        FModel.SwitchPanel().StartSession(Force, InfoRetries);
    ReportVisiblePanels();
}

void TSwitchPanelDrive::OnSwitchPanelReread(const TTxQueItem& Item)
{
    // One loss is told once: the flag stays set until DriveSwitchPanel finds the panel online, and
    // without a WriteLost callback it is never set.
    if (IsFinalSwitchPanelWriteLoss(Item) && !FWriteLossTold && FHost.WriteLost) {
        FWriteLossTold = true;
        FHost.WriteLost();
    }
    if (FModel.Switch().IsSwitchPanelOnline())
        ReadSwitchPanelInfo(FModel.SwitchPanel().Answered == 0);
}

bool TSwitchPanelDrive::RepeatSwitchPreview()
{
    if (!SettingsShown() || !InUse())
        return false;
    ShowPreviewLevelOnPanel(false, true);
    return true;
}

void TSwitchPanelDrive::ShowPreviewLevelOnPanel(bool Force, bool Shown)
{
    // Force overrides only a running panel test; a hidden preview or an unreachable panel still
    // ends the call.
    if (!Shown || (!Force && FModel.SwitchPanelTestRunning()) || !FModel.Switch().IsDigitalPanelReachable())
        return;
    FModel.SetRepeatTimer(false);
    FModel.SetRepeatTimer(true);
    const int level = FHost.PreviewLevel ? FHost.PreviewLevel() : 5;
    // The link takes the gas state before the sound and the force last.
    FModel.SwitchPanel().SendLevel(static_cast<std::uint8_t>(level), true, level != 0, 0, Force);
}

void TSwitchPanelDrive::DriveSwitchPanel(bool Flag, std::uint8_t Mode)
{
    if (FModel.Switch().IsSwitchPanelOnline())
        FWriteLossTold = false;
    const bool inUse = InUse();
    if (!inUse || !FModel.Switch().CanDriveDigitalPanel()) {
        // An active panel that is not online gets a session call instead of a status frame, even
        // when it is not in use.
        if (FModel.Switch().IsDigitalPanelActive() && !FModel.Switch().IsSwitchPanelOnline())
            FModel.SwitchPanel().Session(false, SessionTimeOut, 0, false);
        return;
    }
    if (FModel.SwitchPanelTestRunning() || SettingsShown()) {
        FModel.SwitchPanel().KeepAlive(false);
        return;
    }
    // Without a SensorShown callback the sensor counts as hidden.
    const bool sensorHidden = !(FHost.SensorShown && FHost.SensorShown());
    FModel.SwitchPanel().SendStatus(Mode, FHost.ErrorIndicator && FHost.ErrorIndicator(), Flag, sensorHidden,
        sensorHidden, inUse);
}

std::uint8_t TSwitchPanelDrive::LiveFrameMode() const
{
    const bool notFirstFrame = (FModel.RefreshFlags() & 2) != 0;
    // The petrol sound is tested first, so it wins over an eased alarm.
    if (FModel.EventGroup == SwitchToPetrol && FModel.EventFlags == NoGas && notFirstFrame)
        return PetrolSound;
    // Only a falling code counts: from 3 to 2 gives the eased sound, from 2 to 2 or 3 gives 0.
    if (FModel.Settings[PanelAlarmSetting] != 0 && FModel.SwitchPanelAlarmCode < FModel.PreviousSwitchPanelAlarmCode)
        return AlarmEasedSound;
    return 0;
}
