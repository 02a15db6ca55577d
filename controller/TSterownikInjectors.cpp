// The injector types that setting 9 offers, built from the catalogue table
// that fits the active controller's hardware and firmware.
#include "controller/TSterownik.h"

#include "controller/InjectorCatalogue.h"
#include "controller/SettingsTable.h"

namespace {

using SettingsTable::LimitFlags, SettingsTable::LimitMinimum, SettingsTable::LimitMaximum;
// Limits holds its entries end to end, LimitsEntry elements each, so the address is scaled to
// reach the first element of this one.
constexpr unsigned InjectorTypeEntry = SettingsTable::InjectorTypeAddress * SettingsTable::LimitsEntry;

} // namespace

// The limits and the identification block must already be in place, and PromoteFeatured comes last
// because it works on the finished list.
void TSterownik::BuildInjectorLists()
{
    const int table = InjectorCatalogue::SelectTable(ActiveBlock.Data() + TIdentyfikacjaSterownika::BuildStamp,
        ActiveBlock[TIdentyfikacjaSterownika::HardwareNumber], Limits[InjectorTypeEntry + LimitFlags]);
    InjectorCatalogue::BuildList(InjectorTypes, InjectorCatalogue::Table(table),
        Limits[InjectorTypeEntry + LimitMaximum], Limits[InjectorTypeEntry + LimitMinimum]);
    InjectorCatalogue::PromoteFeatured(InjectorTypes);
}

// The code sits in the low byte and the sub-index in the high one, where 255 means none given.
// 0x0205 returns 2 at once; 0xFF05 returns the sub-index of the first listed type with code 5, or
// 255 if there is none. Code may be null.
int TSterownik::ResolveInjectorTypeCode(std::uint32_t Value, std::uint8_t* Code) const
{
    const int low = static_cast<int>(Value & 0xFF);
    const int high = static_cast<int>((Value >> 8) & 0xFF);
    if (Code)
        *Code = static_cast<std::uint8_t>(low);
    if (high != 255)
        return high;
    for (const TTextEnumListItem& item : InjectorTypes)
        if (item.Code == low)
            return item.SubIndex;
    return 255;
}

// A high byte of 255 matches the first row with the code; -1 means that no row fits.
int TSterownik::InjectorTypeRow(std::uint32_t Value) const
{
    const int low = static_cast<int>(Value & 0xFF);
    const int high = static_cast<int>((Value >> 8) & 0xFF);
    for (std::size_t row = 0; row < InjectorTypes.size(); ++row)
        if (InjectorTypes[row].Code == low && (high == 255 || InjectorTypes[row].SubIndex == high))
            return static_cast<int>(row);
    return -1;
}
