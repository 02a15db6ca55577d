// What the identified controller's hardware and firmware can do, judged from
// the hardware numbers and firmware build stamps of its identification, and
// the feature bits of the identification and the settings block.
#include "controller/TFirmwareCapabilities.h"

#include "controller/TObdSide.h"
#include "foundation/MyMemory.h"

namespace {

using Block = TIdentyfikacjaSterownika;

// Offsets inside a firmware identity record (block byte 42 onwards).
constexpr unsigned RecordHardwareKind = 2;
// Counted from the start of the record, so in the whole block this is byte 42 + 5 = 47.
constexpr unsigned RecordHardwareNumber = 5;
constexpr unsigned RecordStamp = 6;
constexpr unsigned RecordOffset = 42;

// A bit of the identification's Variant byte, whereas the feature addresses below index the
// settings block.
constexpr std::uint8_t OptionObdBuiltIn = 0x02;
constexpr int LambdaSelectAddress = 243;
constexpr int FeatureAddress = 118;
constexpr int SecondFeatureAddress = 119;
constexpr std::uint8_t InjectorPressureBit = 0x01;

// Year, month and day of a stamp compared with a date.
bool DateAtLeast(const std::uint8_t* Stamp, std::uint8_t Year, std::uint8_t Month, std::uint8_t Day)
{
    // A later field counts only when the earlier ones are equal: 15-1-1 is at least 14-12-31
    // because the year already decides. The date itself counts as reached.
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

TFirmwareCapabilities::TFirmwareCapabilities(const TIdentyfikacjaSterownika& Active,
    const std::array<std::uint8_t, 256>& Settings, const TObdSide& Obd)
    : FActive(Active)
    , FSettings(Settings)
    , FObd(Obd)
{
}

// Both conditions must hold: the hardware number reaches its minimum and the stamp reaches the
// date. A stamp that ismemempty finds empty passes the date part, so such firmware is judged by
// its hardware number alone.
bool TFirmwareCapabilities::VersionAtLeast(std::uint8_t Hardware, const std::uint8_t* Stamp,
    std::uint8_t MinimumHardware, std::uint8_t Year, std::uint8_t Month, std::uint8_t Day)
{
    if (Hardware < MinimumHardware)
        return false;
    return MyMemory::ismemempty(Stamp, Block::BuildStampLength) || DateAtLeast(Stamp, Year, Month, Day);
}

// Asks about the active block's own record; the static IdentityAtLeast applies the same test to a
// record the caller supplies.
bool TFirmwareCapabilities::HasFeature(std::uint8_t Hardware, std::uint8_t Year, std::uint8_t Month,
    std::uint8_t Day) const
{
    return IdentityAtLeast(FActive.Data() + RecordOffset, Hardware, Year, Month, Day);
}

bool TFirmwareCapabilities::ControllerAtLeast(std::uint8_t Hardware, const std::uint8_t* Date) const
{
    return HasFeature(Hardware, Date[0], Date[1], Date[2]);
}

bool TFirmwareCapabilities::IdentityAtLeast(const std::uint8_t* Record, std::uint8_t Hardware, std::uint8_t Year,
    std::uint8_t Month, std::uint8_t Day)
{
    return VersionAtLeast(Record[RecordHardwareNumber], Record + RecordStamp, Hardware, Year, Month, Day);
}

bool TFirmwareCapabilities::IdentityAtLeast(const std::uint8_t* Record, std::uint8_t Hardware, const std::uint8_t* Date)
{
    return IdentityAtLeast(Record, Hardware, Date[0], Date[1], Date[2]);
}

// Stricter than HasFeature for a zeroed stamp: nothing is exempted here, so year 0 fails against
// 10 or 11. The hardware number plays no part.
bool TFirmwareCapabilities::BuildDateFrom(std::uint8_t Year, std::uint8_t Month, std::uint8_t Day) const
{
    return DateAtLeast(FActive.Data() + Block::BuildStamp, Year, Month, Day);
}

// ---- controller

bool TFirmwareCapabilities::IsHardwareCode19To21() const
{
    return InRange19To21(FActive[Block::Version]);
}

bool TFirmwareCapabilities::SupportsRefuelLog() const
{
    // A minimum hardware of 0 admits every number, which leaves the date or an empty stamp to
    // decide.
    return HasFeature(0, 10, 10, 29);
}

bool TFirmwareCapabilities::SupportsTightnessTest() const
{
    return HasFeature(11, 11, 7, 6);
}

bool TFirmwareCapabilities::SupportsForcedFuelSwitch() const
{
    return HasFeature(54, 14, 3, 14);
}

bool TFirmwareCapabilities::SupportsSwitchTestCommand() const
{
    return HasFeature(54, 14, 5, 5);
}

bool TFirmwareCapabilities::SupportsPasswordLock() const
{
    // The type letter is an extra condition: an empty stamp on hardware 89 or above still fails
    // with a letter below 42.
    return FActive[Block::TypeLetter] >= 42 && HasFeature(89, 17, 9, 11);
}

bool TFirmwareCapabilities::IdentityAllowsDigitalPanel(const std::uint8_t* Record)
{
    // Kinds 19 to 21 pass whatever their hardware number and stamp; the version test is for the
    // other kinds.
    return InRange19To21(Record[RecordHardwareKind]) || IdentityAtLeast(Record, 67, 18, 3, 12);
}

bool TFirmwareCapabilities::SupportsDigitalPanel() const
{
    return IdentityAllowsDigitalPanel(FActive.Data() + RecordOffset);
}

bool TFirmwareCapabilities::IdentityInFirmwareWindow(const std::uint8_t* Record)
{
    const std::uint8_t kind = Record[RecordHardwareKind];
    // The window opens for every kind at hardware 60 and 2015-10-08, but closes only for kinds 19
    // and 20, once they reach both hardware 99 and 2022-04-29. Kind 21 has no upper end. With an
    // empty stamp the hardware number decides alone: kind 19 is inside at 98 and outside at 99.
    return IdentityAtLeast(Record, 60, 15, 10, 8)
        && !((kind == 19 || kind == 20) && IdentityAtLeast(Record, 99, 22, 4, 29));
}

bool TFirmwareCapabilities::InFirmwareWindow() const
{
    return IdentityInFirmwareWindow(FActive.Data() + RecordOffset);
}

bool TFirmwareCapabilities::IsHardwareCode19To21InWindow() const
{
    return IsHardwareCode19To21() && InFirmwareWindow();
}

bool TFirmwareCapabilities::Lambda1InputAllowed() const
{
    // Codes outside 19 to 21 are not tied to the window; those inside it need a firmware within
    // the window.
    return !IsHardwareCode19To21() || InFirmwareWindow();
}

bool TFirmwareCapabilities::AllowsLambda1Setting() const
{
    return Lambda1InputAllowed();
}

bool TFirmwareCapabilities::IsModelGroup56() const
{
    return TypeLetterClass(FActive[Block::TypeLetter]) == 56;
}

bool TFirmwareCapabilities::Lambda1InputFitted() const
{
    // The input needs a count of at least three analog inputs, the second lambda input at least
    // four and a type letter of class 56.
    return FActive[Block::AnalogInputs] > 2 && Lambda1InputAllowed();
}

bool TFirmwareCapabilities::Lambda2InputFitted() const
{
    return FActive[Block::AnalogInputs] > 3 && IsModelGroup56();
}

// Gives 0 when the choice does not apply, that is outside codes 19 to 21 or outside the window;
// otherwise 1 while setting 243 is zero and 2 for any other value.
int TFirmwareCapabilities::Lambda1InputUse() const
{
    if (!IsHardwareCode19To21InWindow())
        return 0;
    return FSettings[LambdaSelectAddress] != 0 ? 2 : 1;
}

bool TFirmwareCapabilities::Lambda1InputFree() const
{
    // Only use 1 occupies the input, so controllers without the choice (0) count as free.
    return Lambda1InputUse() != 1;
}

bool TFirmwareCapabilities::HasLambda1Input() const
{
    // Fitted alone is not enough: code 19 inside the window with three analog inputs and setting
    // 243 at zero has the input fitted, but its use is 1, so the answer is false.
    return Lambda1InputFitted() && Lambda1InputFree();
}

bool TFirmwareCapabilities::HasLambda2Input() const
{
    return Lambda2InputFitted();
}

bool TFirmwareCapabilities::SupportsErrorDeletionPeriod() const
{
    // The OBD mode picks whose firmware is judged. Mode 1 needs the built-in OBD bit and a new
    // enough controller; mode 2 asks the module and ignores the controller's version; any other
    // mode gives false.
    if (FObd.Mode == 1)
        return (FActive[Block::Variant] & OptionObdBuiltIn) && HasFeature(75, 22, 5, 9);
    if (FObd.Mode == 2)
        return FObd.Module().FirmwareAtLeast(16, 20, 7, 29);
    return false;
}

bool TFirmwareCapabilities::SupportsInstantErrorDeletion() const
{
    return SupportsErrorDeletionPeriod();
}

bool TFirmwareCapabilities::HasFirmwareFrom20101006() const
{
    return BuildDateFrom(10, 10, 6);
}

bool TFirmwareCapabilities::HasFirmwareFrom20110520() const
{
    return BuildDateFrom(11, 5, 20);
}

bool TFirmwareCapabilities::IsHardwareCode20AndHw83() const
{
    // Both comparisons are lower bounds, so version code 21 passes as well as 20.
    return FActive[Block::Version] >= 20 && FActive[Block::HardwareNumber] >= 83;
}

// ---- feature bits of the identification and the settings block

bool TFirmwareCapabilities::HasInjectorPressureInput() const
{
    return FActive[Block::Variant] & InjectorPressureBit;
}

bool TFirmwareCapabilities::HasFreezeFrames() const
{
    // This bit sits in the byte at 119, while the four tests that follow read the byte at 118. All
    // of them answer no while those settings bytes are zero.
    return FSettings[SecondFeatureAddress] & 0x40;
}

bool TFirmwareCapabilities::HasCylinderFlags() const
{
    return FSettings[FeatureAddress] & 0x01;
}

bool TFirmwareCapabilities::HasObdMaps() const
{
    return FSettings[FeatureAddress] & 0x10;
}

bool TFirmwareCapabilities::HasObdFeature() const
{
    return FSettings[FeatureAddress] & 0x20;
}

bool TFirmwareCapabilities::HasSecondBank() const
{
    return FSettings[FeatureAddress] & 0x40;
}

bool TFirmwareCapabilities::IsModel42() const
{
    return FActive[Block::TypeLetter] == 42;
}

// Sorts type letters into classes: 1-4, 15 and 16 give 48; 5-14 and 17-25 give 56; 41 gives 24 and
// 42 gives 32. Letters without a class, such as 0 or 30, give -1, which IsModelGroup56 treats as
// not matching.
std::int32_t TFirmwareCapabilities::TypeLetterClass(std::uint8_t Letter)
{
    if ((Letter >= 1 && Letter <= 4) || Letter == 15 || Letter == 16)
        return 48;
    if ((Letter >= 5 && Letter <= 14) || (Letter >= 17 && Letter <= 25))
        return 56;
    if (Letter == 41)
        return 24;
    if (Letter == 42)
        return 32;
    return -1;
}

bool TFirmwareCapabilities::HasChangeHistory() const
{
    // The history area came with 2011-02-10 firmware; an unstamped firmware
    // cannot be told apart from one that predates it, so it gets no record.
    return BuildDateFrom(11, 2, 10);
}
