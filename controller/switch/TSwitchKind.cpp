// What the connected controller's switch and switch panel can do, judged from
// the limits table, the settings and the live state.
#include "controller/switch/TSwitchKind.h"

#include "controller/SettingsTable.h"
#include "controller/TControllerImages.h"
#include "controller/TFirmwareCapabilities.h"
#include "controller/TLiveFrameState.h"
#include "controller/TSwitchPanelLink.h"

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

// The five arguments are kept as references, so each answer follows the current images, live state
// and Identified flag without a refresh; the referenced objects must outlive this one.
TSwitchKind::TSwitchKind(const TControllerImages& Images, const TLiveFrameState& Live,
    const TFirmwareCapabilities& Caps, const TSwitchPanelLink& Panel, const bool& Identified)
    : FImages(Images)
    , FLive(Live)
    , FCaps(Caps)
    , FPanel(Panel)
    , FIdentified(Identified)
{
}

int TSwitchKind::SwitchType() const
{
    // The limits table has one row of LimitsEntry bytes for each settings address, so row 112
    // describes the setting at address 112.
    const std::uint8_t* entry = FImages.Limits.data() + SwitchTypeAddress * LimitsEntry;
    // With either of the two low flag bits set the stored setting decides; with both clear the
    // setting is ignored and the row's default stands in for it.
    return entry[LimitFlags] & 3 ? FImages.Settings[SwitchTypeAddress] : entry[LimitDefault];
}

bool TSwitchKind::IsClassicSwitchType() const
{
    return SwitchType() <= 2;
}

bool TSwitchKind::HasDigitalPanel() const
{
    const std::uint8_t* entry = FImages.Limits.data() + SwitchTypeAddress * LimitsEntry;
    const int type = SwitchType();
    // Both limits are inclusive. With the flag bits clear, SwitchType() has already returned the
    // default, so the equality holds.
    const bool allowed = entry[LimitFlags] & 3 ? type >= entry[LimitMinimum] && type <= entry[LimitMaximum]
                                               : type == entry[LimitDefault];
    // A type of 3 or more keeps this apart from IsClassicSwitchType(), which takes 2 and below: no
    // controller counts as both.
    return FIdentified && type >= 3 && allowed && FCaps.SupportsDigitalPanel();
}

bool TSwitchKind::IsSwitchDisplayPowered() const
{
    // One of the three signs is enough; a live pressure value counts as soon as its raw reading is
    // not zero.
    return FImages.ActiveBlock[Block::TypeLetter] == PoweredDisplayModel || FLive.IgnitionOn
        || FImages.LiveValues[ManifoldPressureValue].Raw != 0;
}

bool TSwitchKind::IsSwitchDisplayPoweredByStatus() const
{
    // All three bits of the mask must be set together: a flag word of 0x1800 fails because bit 4
    // is missing.
    return FLive.FuelState != 0 && FLive.EventGroup != IgnitionWaitStatus
        && (FLive.FlagWord & PoweredStatusBits) == PoweredStatusBits;
}

bool TSwitchKind::IsClassicSwitchPowered() const
{
    const int code = FImages.ActiveBlock[Block::Version];
    // The condition groups as (code > 6 || code == 5): codes 5, 7 and above ask the status, while
    // 6 and codes up to 4 use the simpler display test.
    return code > 6 || code == 5 ? IsSwitchDisplayPoweredByStatus() : IsSwitchDisplayPowered();
}

bool TSwitchKind::IsDigitalPanelActive() const
{
    return HasDigitalPanel() && IsSwitchDisplayPowered();
}

bool TSwitchKind::CanDigitalPanelTest() const
{
    return IsDigitalPanelActive();
}

bool TSwitchKind::IsClassicSwitchShown() const
{
    return IsClassicSwitchType() && IsSwitchDisplayPowered();
}

bool TSwitchKind::CanClassicSwitchTest() const
{
    // The power test here depends on the version code, unlike in IsClassicSwitchShown(), so a
    // classic switch can be shown while its test is refused, or the reverse.
    return IsClassicSwitchType() && IsClassicSwitchPowered();
}

bool TSwitchKind::IsSwitchDisplayAvailable() const
{
    return IsClassicSwitchShown() || IsDigitalPanelActive();
}

bool TSwitchKind::CanRunSwitchTest() const
{
    return CanClassicSwitchTest() || IsDigitalPanelActive();
}

bool TSwitchKind::CanTestBeeper() const
{
    return true;
}

bool TSwitchKind::IsSwitchPanelOnline() const
{
    // One or two lost replies are tolerated. At those counts the panel is online and
    // HasSwitchPanelReplyLoss() is true as well; from the third on it is offline.
    return FPanel.LostReplies() < 3;
}

bool TSwitchKind::HasSwitchPanelReplyLoss() const
{
    return FPanel.LostReplies() != 0;
}

bool TSwitchKind::IsDigitalPanelReachable() const
{
    return IsSwitchPanelOnline() && IsDigitalPanelActive();
}

bool TSwitchKind::CanTestDigitalPanel() const
{
    return IsSwitchPanelOnline() && CanDigitalPanelTest();
}

bool TSwitchKind::IsPanelTestAvailable() const
{
    return CanTestDigitalPanel();
}

bool TSwitchKind::CanDriveDigitalPanel() const
{
    return IsSwitchPanelOnline() && HasDigitalPanel() && IsSwitchDisplayPowered();
}

bool TSwitchKind::UsesSwitchLightFrames() const
{
    return HasDigitalPanel() && FCaps.BuildDateFrom(21, 11, 30);
}

bool TSwitchKind::SupportsSwitchLightFrame() const
{
    // This asks the panel's own firmware, whereas UsesSwitchLightFrames() asks the controller's.
    // The date is one number with the year first, so a plain comparison orders it.
    return IsSwitchPanelOnline() && FPanel.FirmwareDate() >= 20170310;
}

bool TSwitchKind::ControllerHandlesPanelButton(std::uint8_t Message) const
{
    // The expected message number follows the frame kind: with switch light frames only 129
    // matches, without them only 7.
    return FIdentified && FCaps.IsHardwareCode19To21() && FCaps.BuildDateFrom(17, 9, 19)
        && Message == (UsesSwitchLightFrames() ? 129 : 7);
}
