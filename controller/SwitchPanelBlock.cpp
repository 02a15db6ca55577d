/*
 * Presents two arrays of the panel as one readable block without copying, the offset deciding
 * which array answers.
 */
#include "controller/SwitchPanelBlock.h"

#include "controller/TSterownik.h"

std::uint8_t SwitchPanelBlockByte(const TSterownik& Model, unsigned Offset)
{
    if (Offset < Model.SwitchPanel().Info.size())
        return Model.SwitchPanel().Info[Offset];
    // Cannot wrap below zero, because smaller offsets have already returned.
    Offset -= static_cast<unsigned>(Model.SwitchPanel().Info.size());
    return Offset < Model.SwitchPanel().Identity.size() ? Model.SwitchPanel().Identity[Offset] : 0;
}
