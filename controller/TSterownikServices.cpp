// Services of the model's other units (identity texts, vehicle information,
// availability, uploads, OBD replies, switch panel, capabilities) in the
// least form that keeps the images and events consistent.
#include "controller/TSterownik.h"

#include <algorithm>
#include <cstring>

void TSterownik::CountArchiveWrite()
{
    if (!FArchiveApply)
        return;
    ++FArchiveBlocksConfirmed;
    NotifyOwner(ceArchiveBlockConfirmed, 0, 0);
}

void TSterownik::UpdateMapMaximum()
{
    SetMapMaximum(PetrolMapMaximum());
}

