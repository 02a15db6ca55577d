// What the connected controller's switch and switch panel can do, judged from
// the limits table, the settings and the live state.
#include "controller/SettingsTable.h"
#include "controller/TSterownik.h"

namespace {

using Block = TIdentyfikacjaSterownika;

constexpr int SwitchTypeAddress = 112;
using SettingsTable::LimitsEntry, SettingsTable::LimitDefault, SettingsTable::LimitFlags, SettingsTable::LimitMinimum,
    SettingsTable::LimitMaximum;
constexpr std::uint8_t PoweredDisplayModel = 42;
constexpr int ManifoldPressureValue = 3;
constexpr std::uint16_t PoweredStatusBits = 0x1810;
constexpr int IgnitionWaitStatus = 10;

} // namespace

// ---- switch and switch panel

int TSterownik::SwitchType() const
{
    const std::uint8_t* entry = Limits.data() + SwitchTypeAddress * LimitsEntry;
    return entry[LimitFlags] & 3 ? Settings[SwitchTypeAddress] : entry[LimitDefault];
}

bool TSterownik::IsClassicSwitchType() const
{
    return SwitchType() <= 2;
}

bool TSterownik::HasDigitalPanel() const
{
    const std::uint8_t* entry = Limits.data() + SwitchTypeAddress * LimitsEntry;
    const int type = SwitchType();
    const bool allowed = entry[LimitFlags] & 3 ? type >= entry[LimitMinimum] && type <= entry[LimitMaximum]
                                               : type == entry[LimitDefault];
    return FIdentified && type >= 3 && allowed && FCaps.SupportsDigitalPanel();
}

bool TSterownik::IsSwitchDisplayPowered() const
{
    return ActiveBlock[Block::TypeLetter] == PoweredDisplayModel || IgnitionOn
        || LiveValues[ManifoldPressureValue].Raw != 0;
}

bool TSterownik::IsSwitchDisplayPoweredByStatus() const
{
    return FuelState != 0 && EventGroup != IgnitionWaitStatus && (FlagWord & PoweredStatusBits) == PoweredStatusBits;
}

bool TSterownik::IsClassicSwitchPowered() const
{
    const int code = ActiveBlock[Block::Version];
    return code > 6 || code == 5 ? IsSwitchDisplayPoweredByStatus() : IsSwitchDisplayPowered();
}

bool TSterownik::IsDigitalPanelActive() const
{
    return HasDigitalPanel() && IsSwitchDisplayPowered();
}

bool TSterownik::CanDigitalPanelTest() const
{
    return IsDigitalPanelActive();
}

bool TSterownik::IsClassicSwitchShown() const
{
    return IsClassicSwitchType() && IsSwitchDisplayPowered();
}

bool TSterownik::CanClassicSwitchTest() const
{
    return IsClassicSwitchType() && IsClassicSwitchPowered();
}

bool TSterownik::IsSwitchDisplayAvailable() const
{
    return IsClassicSwitchShown() || IsDigitalPanelActive();
}

bool TSterownik::CanRunSwitchTest() const
{
    return CanClassicSwitchTest() || IsDigitalPanelActive();
}

bool TSterownik::CanTestBeeper() const
{
    return true;
}

bool TSterownik::IsSwitchPanelOnline() const
{
    return FSwitchPanel.LostReplies() < 3;
}

bool TSterownik::HasSwitchPanelReplyLoss() const
{
    return FSwitchPanel.LostReplies() != 0;
}

bool TSterownik::IsDigitalPanelReachable() const
{
    return IsSwitchPanelOnline() && IsDigitalPanelActive();
}

bool TSterownik::CanTestDigitalPanel() const
{
    return IsSwitchPanelOnline() && CanDigitalPanelTest();
}

bool TSterownik::IsPanelTestAvailable() const
{
    return CanTestDigitalPanel();
}

bool TSterownik::CanDriveDigitalPanel() const
{
    return IsSwitchPanelOnline() && HasDigitalPanel() && IsSwitchDisplayPowered();
}

bool TSterownik::UsesSwitchLightFrames() const
{
    return HasDigitalPanel() && FCaps.BuildDateFrom(21, 11, 30);
}

bool TSterownik::SupportsSwitchLightFrame() const
{
    return IsSwitchPanelOnline() && FSwitchPanel.FirmwareDate() >= 20170310;
}

bool TSterownik::ControllerHandlesPanelButton(std::uint8_t Message) const
{
    return FIdentified && FCaps.IsHardwareCode19To21() && FCaps.BuildDateFrom(17, 9, 19)
        && Message == (UsesSwitchLightFrames() ? 129 : 7);
}

// ---- option filters of the setting editors

void TSterownik::FilterSetting15Option(int, int&) const
{
}

void TSterownik::FilterSetting20Option(int Index, int& Value) const
{
    if (Index < 0 || Index > 7 || Index == 4 || Index == 5)
        return;
    if (!(Index % 2 == 0 ? FCaps.Lambda1InputFitted() : FCaps.Lambda2InputFitted()))
        Value = -1;
}
