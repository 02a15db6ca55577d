// Loading the OBD auto-erase lists from the settings blocks they are stored
// in: the controller's (8 codes at address 216) and the OBD module's (16).
#include "controller/TSterownik.h"

#include <algorithm>

namespace {

constexpr int DtcListAddress = 216;

} // namespace

void TSterownik::LoadDtcList(std::int16_t* List, std::size_t Slots, const std::uint8_t* Stored, bool Fresh)
{
    // A list with a mode word in slot 0 is stored from slot 0, a plain list
    // from slot 1; a fresh connection starts from the stored alignment.
    if (Fresh)
        std::fill(List, List + Slots, 0);
    std::int16_t* first = Fresh || List[0] != 0 ? List : List + 1;
    for (std::size_t i = 0; i + 1 < Slots; ++i)
        first[i] = static_cast<std::int16_t>(Stored[2 * i] | Stored[2 * i + 1] << 8);
}

void TSterownik::LoadControllerDtcList()
{
    LoadDtcList(ControllerDtcList.data(), ControllerDtcList.size(), Settings.data() + DtcListAddress,
        FConnectStage < 3);
}

void TSterownik::LoadModuleDtcList()
{
    LoadDtcList(ModuleDtcList.data(), ModuleDtcList.size(), ObdModuleSettings.data() + DtcListAddress,
        FObdSessionState < 4);
}
