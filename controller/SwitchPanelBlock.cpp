#include "controller/SwitchPanelBlock.h"

#include "controller/TSterownik.h"

#include <algorithm>

std::uint8_t SwitchPanelBlockByte(const TSterownik& Model, unsigned Offset)
{
    if (Offset < Model.SwitchPanel().Info.size())
        return Model.SwitchPanel().Info[Offset];
    Offset -= static_cast<unsigned>(Model.SwitchPanel().Info.size());
    return Offset < Model.SwitchPanel().Identity.size() ? Model.SwitchPanel().Identity[Offset] : 0;
}

bool SwitchPanelBlockValid(const TSterownik& Model)
{
    constexpr unsigned State = 53;
    const auto& record = Model.SwitchPanel().Identity;
    return SwitchPanelBlockByte(Model, State) != 255
        && std::any_of(record.begin(), record.end(), [](std::uint8_t Byte) { return Byte != 0; });
}
