// The injector types that setting 9 offers, built from the catalogue table
// that fits the active controller's hardware and firmware.
#include "controller/TSterownik.h"

#include "controller/InjectorCatalogue.h"

namespace {

constexpr unsigned InjectorTypeEntry = 9 * 4;
constexpr unsigned LimitFlags = 1, LimitMinimum = 2, LimitMaximum = 3;

} // namespace

void TSterownik::BuildInjectorLists()
{
    const int table = InjectorCatalogue::SelectTable(ActiveBlock.Data() + TIdentyfikacjaSterownika::BuildStamp,
        ActiveBlock[TIdentyfikacjaSterownika::HardwareNumber], Limits[InjectorTypeEntry + LimitFlags]);
    InjectorCatalogue::BuildList(InjectorTypes, InjectorCatalogue::Table(table),
        Limits[InjectorTypeEntry + LimitMaximum], Limits[InjectorTypeEntry + LimitMinimum]);
    InjectorCatalogue::PromoteFeatured(InjectorTypes);
}
