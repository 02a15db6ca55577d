// Services of the model's other units (identity texts, vehicle information,
// availability, uploads, OBD replies, switch panel, capabilities) in the
// least form that keeps the images and events consistent.
#include "controller/TSterownik.h"

#include <algorithm>
#include <cstring>

void TSterownik::SetActiveInfoBlock(bool Quiet)
{
    ActiveBlock = FSelectedController == 2 ? SecondBlock : FirstBlock;
    if (!Quiet)
        NotifyOwner(ceActiveBlockSet, 0, 0);
}

void TSterownik::ParseErrorLists(const std::uint8_t* Data, std::uint32_t Length)
{
    ErrorData.fill(0);
    std::memcpy(ErrorData.data(), Data, std::min<std::size_t>(Length, ErrorData.size()));
}

void TSterownik::UpdateSettingsAvailability()
{
    NotifyOwner(ceSettingsAvailability, 0, 0);
}

void TSterownik::CountArchiveWrite()
{
    if (!FArchiveApply)
        return;
    ++FArchiveBlocksConfirmed;
    NotifyOwner(ceArchiveBlockConfirmed, 0, 0);
}

void TSterownik::UpdateMapMaximum()
{
    SetMapMaximum(MaxByte(PetrolMap.data(), PetrolMap.size()));
}

bool TSterownik::IsDigitalPanelActive() const
{
    return false;
}

bool TSterownik::IsDigitalPanelReachable() const
{
    return false;
}

bool TSterownik::IsPanelTestAvailable() const
{
    return false;
}

bool TSterownik::HasDigitalPanel() const
{
    return false;
}

bool TSterownik::HasObdMaps() const
{
    return Settings[118] & 0x10;
}

bool TSterownik::HasSecondBank() const
{
    return Settings[118] & 0x40;
}
