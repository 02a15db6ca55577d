// What the connected controller, its OBD module and its switch panel can do,
// judged from hardware numbers and firmware build stamps, the limits table
// and the live state.
#include "controller/SettingsTable.h"
#include "controller/TSterownik.h"

#include "foundation/MyMemory.h"

namespace {

using Block = TIdentyfikacjaSterownika;

// Offsets inside a firmware identity record (block byte 42 onwards).
constexpr unsigned RecordHardwareKind = 2;
constexpr unsigned RecordHardwareNumber = 5;
constexpr unsigned RecordStamp = 6;
constexpr unsigned RecordOffset = 42;
// The OBD module's identity answer.
constexpr unsigned ModuleHardwareNumber = 52;
constexpr unsigned ModuleStamp = 54;

constexpr std::uint8_t OptionObdBuiltIn = 0x02;
constexpr int SwitchTypeAddress = 112;
using SettingsTable::LimitsEntry, SettingsTable::LimitDefault, SettingsTable::LimitFlags, SettingsTable::LimitMinimum,
    SettingsTable::LimitMaximum;
constexpr std::uint8_t PoweredDisplayModel = 42;
constexpr int ManifoldPressureValue = 3;
constexpr std::uint16_t PoweredStatusBits = 0x1810;
constexpr int IgnitionWaitStatus = 10;
constexpr int LambdaSelectAddress = 243;

// Year, month and day of a stamp compared with a date.
bool DateAtLeast(const std::uint8_t* Stamp, std::uint8_t Year, std::uint8_t Month, std::uint8_t Day)
{
    if (Stamp[0] != Year)
        return Stamp[0] > Year;
    if (Stamp[1] != Month)
        return Stamp[1] > Month;
    return Stamp[2] >= Day;
}

bool InRange19To21(int Code)
{
    return Code >= 19 && Code <= 21;
}

} // namespace

bool TSterownik::VersionAtLeast(std::uint8_t Hardware, const std::uint8_t* Stamp, std::uint8_t MinimumHardware,
    std::uint8_t Year, std::uint8_t Month, std::uint8_t Day)
{
    if (Hardware < MinimumHardware)
        return false;
    return MyMemory::ismemempty(Stamp, Block::BuildStampLength) || DateAtLeast(Stamp, Year, Month, Day);
}

bool TSterownik::HasFeature(std::uint8_t Hardware, std::uint8_t Year, std::uint8_t Month, std::uint8_t Day) const
{
    return IdentityAtLeast(ActiveBlock.Data() + RecordOffset, Hardware, Year, Month, Day);
}

bool TSterownik::ControllerAtLeast(std::uint8_t Hardware, const std::uint8_t* Date) const
{
    return HasFeature(Hardware, Date[0], Date[1], Date[2]);
}

bool TSterownik::IdentityAtLeast(const std::uint8_t* Record, std::uint8_t Hardware, std::uint8_t Year,
    std::uint8_t Month, std::uint8_t Day)
{
    return VersionAtLeast(Record[RecordHardwareNumber], Record + RecordStamp, Hardware, Year, Month, Day);
}

bool TSterownik::IdentityAtLeast(const std::uint8_t* Record, std::uint8_t Hardware, const std::uint8_t* Date)
{
    return IdentityAtLeast(Record, Hardware, Date[0], Date[1], Date[2]);
}

bool TSterownik::ObdModuleAtLeast(std::uint8_t Hardware, std::uint8_t Year, std::uint8_t Month, std::uint8_t Day) const
{
    return VersionAtLeast(ObdModuleIdentity[ModuleHardwareNumber], ObdModuleIdentity.data() + ModuleStamp, Hardware,
        Year, Month, Day);
}

bool TSterownik::ObdModuleAtLeast(std::uint8_t Hardware, const std::uint8_t* Date) const
{
    return ObdModuleAtLeast(Hardware, Date[0], Date[1], Date[2]);
}

bool TSterownik::BuildDateFrom(std::uint8_t Year, std::uint8_t Month, std::uint8_t Day) const
{
    return DateAtLeast(ActiveBlock.Data() + Block::BuildStamp, Year, Month, Day);
}

// ---- controller

bool TSterownik::IsHardwareCode19To21() const
{
    return InRange19To21(ActiveBlock[Block::Version]);
}

bool TSterownik::SupportsRefuelLog() const
{
    return HasFeature(0, 10, 10, 29);
}

bool TSterownik::SupportsTightnessTest() const
{
    return HasFeature(11, 11, 7, 6);
}

bool TSterownik::SupportsForcedFuelSwitch() const
{
    return HasFeature(54, 14, 3, 14);
}

bool TSterownik::SupportsSwitchTestCommand() const
{
    return HasFeature(54, 14, 5, 5);
}

bool TSterownik::SupportsPasswordLock() const
{
    return ActiveBlock[Block::TypeLetter] >= 42 && HasFeature(89, 17, 9, 11);
}

bool TSterownik::IdentityAllowsDigitalPanel(const std::uint8_t* Record)
{
    return InRange19To21(Record[RecordHardwareKind]) || IdentityAtLeast(Record, 67, 18, 3, 12);
}

bool TSterownik::SupportsDigitalPanel() const
{
    return IdentityAllowsDigitalPanel(ActiveBlock.Data() + RecordOffset);
}

bool TSterownik::IdentityInFirmwareWindow(const std::uint8_t* Record)
{
    const std::uint8_t kind = Record[RecordHardwareKind];
    return IdentityAtLeast(Record, 60, 15, 10, 8)
        && !((kind == 19 || kind == 20) && IdentityAtLeast(Record, 99, 22, 4, 29));
}

bool TSterownik::InFirmwareWindow() const
{
    return IdentityInFirmwareWindow(ActiveBlock.Data() + RecordOffset);
}

bool TSterownik::IsHardwareCode19To21InWindow() const
{
    return IsHardwareCode19To21() && InFirmwareWindow();
}

bool TSterownik::Lambda1InputAllowed() const
{
    return !IsHardwareCode19To21() || InFirmwareWindow();
}

bool TSterownik::AllowsLambda1Setting() const
{
    return Lambda1InputAllowed();
}

bool TSterownik::IsModelGroup56() const
{
    return TypeLetterClass(ActiveBlock[Block::TypeLetter]) == 56;
}

bool TSterownik::Lambda1InputFitted() const
{
    return ActiveBlock[Block::AnalogInputs] > 2 && Lambda1InputAllowed();
}

bool TSterownik::Lambda2InputFitted() const
{
    return ActiveBlock[Block::AnalogInputs] > 3 && IsModelGroup56();
}

int TSterownik::Lambda1InputUse() const
{
    if (!IsHardwareCode19To21InWindow())
        return 0;
    return Settings[LambdaSelectAddress] != 0 ? 2 : 1;
}

bool TSterownik::Lambda1InputFree() const
{
    return Lambda1InputUse() != 1;
}

bool TSterownik::HasLambda1Input() const
{
    return Lambda1InputFitted() && Lambda1InputFree();
}

bool TSterownik::HasLambda2Input() const
{
    return Lambda2InputFitted();
}

bool TSterownik::SupportsErrorDeletionPeriod() const
{
    if (FObd.Mode == 1)
        return (ActiveBlock[Block::Variant] & OptionObdBuiltIn) && HasFeature(75, 22, 5, 9);
    if (FObd.Mode == 2)
        return ObdModuleAtLeast(16, 20, 7, 29);
    return false;
}

bool TSterownik::SupportsInstantErrorDeletion() const
{
    return SupportsErrorDeletionPeriod();
}

bool TSterownik::HasFirmwareFrom20101006() const
{
    return BuildDateFrom(10, 10, 6);
}

bool TSterownik::HasFirmwareFrom20110520() const
{
    return BuildDateFrom(11, 5, 20);
}

bool TSterownik::IsHardwareCode20AndHw83() const
{
    return ActiveBlock[Block::Version] >= 20 && ActiveBlock[Block::HardwareNumber] >= 83;
}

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
    return FIdentified && type >= 3 && allowed && SupportsDigitalPanel();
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
    return HasDigitalPanel() && BuildDateFrom(21, 11, 30);
}

bool TSterownik::SupportsSwitchLightFrame() const
{
    return IsSwitchPanelOnline() && FSwitchPanel.FirmwareDate() >= 20170310;
}

bool TSterownik::ControllerHandlesPanelButton(std::uint8_t Message) const
{
    return FIdentified && IsHardwareCode19To21() && BuildDateFrom(17, 9, 19)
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
    if (!(Index % 2 == 0 ? Lambda1InputFitted() : Lambda2InputFitted()))
        Value = -1;
}
