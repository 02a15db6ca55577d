// The settings block, its limits and descriptors, and the operations that
// read and write single settings.
#include "controller/SettingsTable.h"
#include "controller/TNamedWrite.h"
#include "controller/TSterownik.h"

#include <algorithm>
#include <utility>

namespace {

// The block number of the settings: WriteBlock turns it into message 8 * 16 + 15 = 143, and
// IsObdSettingsWriteWaiting looks for the same message.
constexpr int SettingsArea = 8;
constexpr unsigned SettingsSize = 256;
using SettingsTable::LimitsEntry, SettingsTable::LimitDefault, SettingsTable::LimitFlags, SettingsTable::LimitMinimum,
    SettingsTable::LimitMaximum;

// Addresses that live in the OBD module's own settings block when the module
// is the OBD access, and the wider range the editors route there.
constexpr int ObdModuleFirst = 192, ObdModuleLast = 215, ObdRoutedLast = 231;
constexpr int CylinderFlagsAddress = 179;
constexpr int CylinderBankAddress = 191;
constexpr int CorrectionOptionsAddress = 31;
constexpr int GasLevelSensorAddress = 15;
constexpr int GasLevelThresholdsAddress = 16;
constexpr int GasLevelLiveValue = 9;
constexpr int MaximumRpmAddress = 240;

// clang-format off
constexpr std::uint8_t GasLevelDefaults[2][10][4] = {
    { { 68, 60, 46, 32 }, { 32, 46, 60, 68 }, { 56, 36, 19, 7 }, { 7, 19, 36, 56 }, { 140, 120, 100, 70 },
        { 50, 100, 150, 200 }, { 25, 40, 80, 120 }, { 120, 80, 40, 25 }, { 165, 85, 36, 27 },
        { 27, 36, 85, 165 } },
    { { 25, 40, 75, 79 }, { 35, 65, 95, 120 }, { 60, 40, 20, 5 }, { 20, 40, 70, 90 }, { 20, 40, 55, 75 },
        { 25, 40, 80, 120 }, { 160, 135, 95, 10 }, { 95, 120, 160, 245 } },
};
// clang-format on
constexpr int GasLevelDefaultCount[2] = { 10, 8 };
// These are indexes into GasLevelScales by sensor, before GasLevelScaleIndex multiplies them for
// the controller's type letter. A sensor past the end of its row gets index 0.
constexpr int GasLevelScaleRow0[] = { 1, 1 };
constexpr int GasLevelScaleRow1[] = { 0, 0, 1, 0, 1 };
constexpr double GasLevelScales[] = { 0.02, 0.021842, 0.011857, 0.011528 };

bool InObdModuleBlock(int Address)
{
    return Address >= ObdModuleFirst && Address <= ObdModuleLast;
}

} // namespace

// Expands the table's rows into one DefineSetting call per address, Last included. DefineSetting
// keeps just the low byte of a default in the image, so an injector default of 300 leaves 44 at
// its address and the last statement puts 1 at the next. That must happen before
// FixupSettingsImage, which replaces the descriptor's Default by a single byte.
void TSterownik::InitSettingsTable()
{
    for (const auto& row : SettingsTable::Rows())
        for (int address = row.First; address <= row.Last; ++address)
            DefineSetting(address, row.Default, 0, QString::fromUtf8(row.Format), row.Offset, row.Scale, row.UnitIndex,
                row.Maximum, row.Minimum, row.Flags);
    // The injector type is a 16-bit value over two addresses.
    Settings[SettingsTable::InjectorTypeAddress + 1]
        = static_cast<std::uint8_t>(Nastawy[SettingsTable::InjectorTypeAddress].Default >> 8);
}

// Addresses below 256 get an image byte and a limits entry besides the descriptor. Those from 256
// up to SettingCount have the descriptor alone, and others are ignored.
void TSterownik::DefineSetting(int Address, std::int32_t Default, int Group, const QString& Format, double Offset,
    double Scale, std::int32_t UnitIndex, std::int32_t Maximum, std::int32_t Minimum, std::uint8_t Flags)
{
    if (Address < 0 || Address >= static_cast<int>(SettingCount))
        return;
    if (Address < static_cast<int>(SettingsSize)) {
        Settings[Address] = static_cast<std::uint8_t>(Default);
        std::uint8_t* entry = Limits.data() + Address * LimitsEntry;
        entry[LimitDefault] = static_cast<std::uint8_t>(Default);
        entry[LimitFlags] = Flags;
        entry[LimitMinimum] = static_cast<std::uint8_t>(Minimum);
        entry[LimitMaximum] = static_cast<std::uint8_t>(Maximum);
    }
    // The descriptor's flags keep bit 7 and the low four bits, while bits 4 to 6 take the group:
    // flags 0x85 with group 3 give 0xB5. The limits entry above holds the flags without the group.
    Nastawy[Address].Fill(UnitIndex, Scale, Offset, Format,
        static_cast<std::uint8_t>((Flags & 0x8F) | ((Group & 7) << 4)), Minimum, Maximum, Default);
}

// Edits Limits first and copies them into the descriptors last, so that the descriptors show the
// adjusted bounds. ActiveBlock and FCaps must already describe the controller, because the rpm
// limit is chosen from them.
void TSterownik::FixupSettingsImage()
{
    // The minimum can only be raised here: 0 becomes 2, while 5 stays 5.
    for (int address : { 12, 13 }) {
        std::uint8_t& minimum = Limits[address * LimitsEntry + LimitMinimum];
        minimum = std::max<std::uint8_t>(minimum, 2);
    }

    // The order of the tests is their precedence: firmware from 20210917 gets 16 whatever its
    // hardware code, hardware codes 19 to 21 get 7, and the build date decides between 7 and 9 for
    // the rest.
    std::uint8_t maximumRpm;
    if (ActiveBlock.IsFirmwareFrom(20210917))
        maximumRpm = 16;
    else if (FCaps.IsHardwareCode19To21())
        maximumRpm = 7;
    else
        maximumRpm = ActiveBlock.BuildDate() < 20140710 ? 7 : 9;
    Limits[MaximumRpmAddress * LimitsEntry + LimitMaximum] = maximumRpm;

    // Default, flags and bounds are taken from the limit bytes; scale, offset, format and unit
    // stay as DefineSetting filled them.
    for (unsigned address = 0; address < SettingsSize; ++address) {
        const std::uint8_t* entry = Limits.data() + address * LimitsEntry;
        TNastawa& setting = Nastawy[address];
        setting.Default = entry[LimitDefault];
        setting.Flags = entry[LimitFlags];
        setting.Minimum = entry[LimitMinimum];
        setting.Maximum = entry[LimitMaximum];
    }
}

// An address outside the block reads as 0, which the caller cannot tell from a stored 0.
std::uint8_t TSterownik::StoredSettingByte(int Address) const
{
    const std::uint8_t* stored = SettingPtr(Address);
    return stored ? *stored : 0;
}

// Decides whose image holds an address: in OBD mode 2 the addresses 192 to 215 live in the
// module's settings, the others in the controller's. The pointer leads into the live image, and it
// is null outside 0 to 255.
const std::uint8_t* TSterownik::SettingPtr(int Address) const
{
    if (Address < 0 || Address >= static_cast<int>(SettingsSize))
        return nullptr;
    if (FObd.Mode == 2 && InObdModuleBlock(Address))
        return &FObd.Module().Settings[Address];
    return &Settings[Address];
}

std::uint8_t* TSterownik::SettingPtr(int Address)
{
    // as_const picks the const overload, so both share one routing rule; the cast merely takes off
    // the const added here.
    return const_cast<std::uint8_t*>(std::as_const(*this).SettingPtr(Address));
}

// The injector type is put together from two addresses, low byte first, and InjectorTypeBias is
// taken off in 16 bits, so a stored value below the bias wraps round to the top of the range.
std::uint32_t TSterownik::GetSettingValue(int Address) const
{
    if (Address == SettingsTable::InjectorTypeAddress) {
        const unsigned stored = StoredSettingByte(Address) | (StoredSettingByte(Address + 1) << 8);
        return static_cast<std::uint16_t>(stored - SettingsTable::InjectorTypeBias);
    }
    return StoredSettingByte(Address);
}

void TSterownik::WriteSettingRouted(int Address, std::uint8_t Value, const TWriteName& Name)
{
    if (Address < 0 || Address >= static_cast<int>(SettingsSize))
        return;
    // Mode 1 and addresses outside 192 to 231 use the controller's own block. The image is changed
    // before it is known whether the write can be sent, so the edit stays in it either way.
    if (FObd.Mode == 1 || Address < ObdModuleFirst || Address > ObdRoutedLast) {
        Settings[Address] = Value;
        // The TNamedWrite lives until the end of the if statement, so the bytes are queued while
        // it is still in force.
        if (const TNamedWrite write(*this, Name); write.CanSend())
            WriteSettingsBytes(Address, 1);
        return;
    }
    if (FObd.Mode == 2)
        FObd.Module().Settings[Address] = Value;
    WriteObdSettings(FObd.Mode, static_cast<std::uint32_t>(Address), 1, Name);
}

void TSterownik::WriteSettingByte(int Address, std::uint8_t Value, const TWriteName& Name)
{
    if (Address < 0 || Address >= static_cast<int>(SettingsSize))
        return;
    // This is the same split as in SettingPtr, so StoredSettingByte reads a byte back from the
    // image it was written to.
    if (FObd.Mode == 2 && InObdModuleBlock(Address)) {
        FObd.Module().Settings[Address] = Value;
        if (const TNamedWrite write(*this, Name, ToObdModule); write.CanSend())
            FObd.Module().WriteSettings(Address, 1);
    } else {
        Settings[Address] = Value;
        if (const TNamedWrite write(*this, Name); write.CanSend())
            WriteSettingsBytes(Address, 1);
    }
}

// Sends bytes that already stand in Settings. Count is checked further down, in WriteData: offset
// 250 with 10 bytes is refused because 6 are left, and so is a count of 0.
bool TSterownik::WriteSettingsRange(std::uint32_t Offset, std::uint32_t Count, const TWriteName& Name)
{
    const TNamedWrite write(*this, Name);
    if (!write.CanSend() || !FIdentified || Offset >= SettingsSize)
        return false;
    return WriteSettingsBytes(Offset, Count);
}

// The block size equals the whole area, so a write of 256 bytes from offset 0 goes as a page; a
// shorter one carries its offset and length in the packet.
bool TSterownik::WriteSettingsBytes(std::uint32_t Offset, std::uint32_t Count)
{
    return WriteBlock(SettingsArea, Settings.data(), SettingsSize, SettingsSize, Count, Offset);
}

bool TSterownik::IsObdSettingsWriteWaiting(std::int32_t Mode, std::uint32_t Offset) const
{
    return Mode == 2 ? FObd.Module().IsSettingsWriteWaiting(Offset)
                     : IsWriteWaiting(2, static_cast<std::uint8_t>(SettingsArea * 16 + 15), Offset);
}

// Both bytes go in one packet. The second holds High plus one, so 4 is stored as 5 and 255 wraps
// to 0.
bool TSterownik::WriteSetting9(std::uint8_t Low, std::uint8_t High, const TWriteName& Name)
{
    Settings[9] = Low;
    Settings[10] = static_cast<std::uint8_t>(High + 1);
    const TNamedWrite write(*this, Name);
    return write.CanSend() && WriteSettingsBytes(9, 2);
}

// Changes one bit and writes the whole byte back: with 0x01 stored, switching on cylinder 2 gives
// 0x05. Cylinders count from 0.
void TSterownik::SetCylinderFlag(int Cylinder, bool On, const TWriteName& Name)
{
    if (Cylinder < 0 || Cylinder > 7)
        return;
    std::uint8_t value = StoredSettingByte(CylinderFlagsAddress);
    value = On ? (value | (1u << Cylinder)) : (value & ~(1u << Cylinder));
    WriteSettingByte(CylinderFlagsAddress, value, Name);
}

bool TSterownik::GetCylinderFlag(int Cylinder) const
{
    // & binds tighter than &&, so the shifted byte is masked to one bit before it joins the range
    // tests.
    return Cylinder >= 0 && Cylinder < 8 && (StoredSettingByte(CylinderFlagsAddress) >> Cylinder) & 1;
}

bool TSterownik::IsInjectorOn(int Injector) const
{
    return Injector >= 0 && Injector < 8 && (FInjectorMask >> Injector) & 1;
}

bool TSterownik::HasInjectorOutput(int Injector) const
{
    return Injector >= 0 && Injector < ActiveBlock[TIdentyfikacjaSterownika::InjectorOutputs];
}

// A set bit means bank 2. A cylinder outside 0 to 7 is reported in bank 1.
int TSterownik::GetCylinderBank(int Cylinder) const
{
    return 1 + (Cylinder >= 0 && Cylinder < 8 ? (StoredSettingByte(CylinderBankAddress) >> Cylinder) & 1 : 0);
}

bool TSterownik::AnyCylinderInBank2() const
{
    return StoredSettingByte(CylinderBankAddress) != 0;
}

// Type 1 clears the cylinder's bit and type 2 sets it; another type puts all eight cylinders back
// in bank 1. With 0x0C stored, type 1 for cylinder 2 leaves 0x08. For a cylinder out of range the
// mask is 0, so types 1 and 2 write the old value again.
void TSterownik::SetCylinderBank(int Cylinder, int Type, const TWriteName& Name)
{
    std::uint8_t value = StoredSettingByte(CylinderBankAddress);
    const std::uint8_t bit = Cylinder >= 0 && Cylinder < 8 ? static_cast<std::uint8_t>(1u << Cylinder) : 0;
    if (Type == 1)
        value &= ~bit;
    else if (Type == 2)
        value |= bit;
    else
        value = 0;
    WriteSettingByte(CylinderBankAddress, value, Name);
}

// Shares its byte with SetPressureTable, so just the bit of value 4 is touched. The owner is told
// that the maps changed whether or not the write could be sent, since the image has changed.
void TSterownik::SetGasPressureCorrection5Bar(bool On, const TWriteName& Name)
{
    const std::uint8_t value = StoredSettingByte(CorrectionOptionsAddress);
    WriteSettingByte(CorrectionOptionsAddress, On ? (value | 4) : (value & ~4), Name);
    NotifyOwner(ceMapsChanged, 0, 0);
}

bool TSterownik::GetGasPressureCorrection5Bar() const
{
    return StoredSettingByte(CorrectionOptionsAddress) & 4;
}

void TSterownik::SetPressureTable(bool On, const TWriteName& Name)
{
    const std::uint8_t value = StoredSettingByte(CorrectionOptionsAddress);
    WriteSettingByte(CorrectionOptionsAddress, On ? (value | 2) : (value & ~2), Name);
    NotifyOwner(ceMapsChanged, 0, 0);
}

bool TSterownik::GetPressureTable() const
{
    return StoredSettingByte(CorrectionOptionsAddress) & 2;
}

int TSterownik::GasLevelScaleIndex(int Sensor, int Row) const
{
    int index;
    if (Row == 0 && Sensor >= 0 && Sensor < static_cast<int>(std::size(GasLevelScaleRow0)))
        index = GasLevelScaleRow0[Sensor];
    else if (Row == 1 && Sensor >= 0 && Sensor < static_cast<int>(std::size(GasLevelScaleRow1)))
        index = GasLevelScaleRow1[Sensor];
    else
        return 0;
    // The letter moves a non-zero index to another scale: row 1, sensor 2 has index 1, which ')'
    // makes 2 and '*' makes 3, the last entry of GasLevelScales. Index 0 stays 0.
    const std::uint8_t letter = ActiveBlock[TIdentyfikacjaSterownika::TypeLetter];
    if (letter == ')')
        index *= 2;
    else if (letter == '*')
        index *= 3;
    return index;
}

// Fills all four thresholds in either case; the result tells whether they came from the sensor's
// own table entry or from the default bytes of addresses 16 to 19.
bool TSterownik::GasLevelSensorDefaults(std::uint8_t Thresholds[4], int Sensor, int Row) const
{
    // The count matters for row 1, which has 8 sensors in a table 10 wide: its last two entries
    // are zero-filled and must not be used.
    if (Row >= 0 && Row <= 1 && Sensor >= 0 && Sensor < GasLevelDefaultCount[Row]) {
        std::copy_n(GasLevelDefaults[Row][Sensor], 4, Thresholds);
        return true;
    }
    for (int i = 0; i < 4; ++i)
        Thresholds[i] = Limits[(GasLevelThresholdsAddress + i) * LimitsEntry + LimitDefault];
    return false;
}

namespace {

// The gas-level sensor table row chosen by the flags of address 15's limits.
int GasLevelRow(const std::array<std::uint8_t, 1024>& Limits)
{
    // Bit 7 says that bits 4 to 6 hold a row number: 0x90 gives row 1, while 0x10 gives row 0.
    const std::uint8_t flags = Limits[GasLevelSensorAddress * LimitsEntry + LimitFlags];
    return flags & 0x80 ? (flags >> 4) & 7 : 0;
}

} // namespace

// With -1 it merely sets the live value's scale for the sensor already stored. With another number
// it also stores that sensor, loads its default thresholds over the present ones and sends the
// change.
void TSterownik::SelectGasLevelSensor(int Sensor, const TWriteName& Name)
{
    const int row = GasLevelRow(Limits);
    const int sensor = Sensor == -1 ? Settings[GasLevelSensorAddress] : Sensor;
    const int index = GasLevelScaleIndex(sensor, row);
    TParametrBiezacy& level = LiveValues[GasLevelLiveValue];
    level.Scale = index < static_cast<int>(std::size(GasLevelScales)) ? GasLevelScales[index] : GasLevelScales[0];
    level.Offset = 0;
    if (Sensor == -1)
        return;
    // The sensor and its thresholds are neighbours, addresses 15 to 19, so five bytes in one
    // packet keep the controller from getting a sensor without its thresholds.
    Settings[GasLevelSensorAddress] = static_cast<std::uint8_t>(Sensor);
    GasLevelSensorDefaults(Settings.data() + GasLevelThresholdsAddress, Sensor, row);
    if (const TNamedWrite write(*this, Name); write.CanSend())
        WriteSettingsBytes(GasLevelSensorAddress, 5);
}

// Returns 0 when the thresholds run the way the sensor's defaults do, 1 when they should fall but
// do not, and 2 when they should rise but do not. Equal neighbours pass. A sensor without a table
// entry has no known direction and gives 0.
int TSterownik::CheckGasLevelThresholds() const
{
    std::uint8_t defaults[4];
    if (!GasLevelSensorDefaults(defaults, Settings[GasLevelSensorAddress], GasLevelRow(Limits)))
        return 0;
    const std::uint8_t* t = Settings.data() + GasLevelThresholdsAddress;
    if (defaults[3] < defaults[0])
        return t[0] >= t[1] && t[1] >= t[2] && t[2] >= t[3] ? 0 : 1;
    if (defaults[3] > defaults[0])
        return t[0] <= t[1] && t[1] <= t[2] && t[2] <= t[3] ? 0 : 2;
    return 0;
}
