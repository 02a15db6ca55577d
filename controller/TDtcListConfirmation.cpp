#include "controller/TDtcListConfirmation.h"

#include <algorithm>

void TDtcListConfirmation::Writing(std::int32_t Way, const std::uint8_t* Stored, std::size_t Size)
{
    TWay& way = At(Way);
    // Writes that follow one another unanswered keep the first one's bytes:
    // those are what the device confirmed.
    if (way.Awaited)
        return;
    way.Awaited = true;
    way.Size = std::min(Size, MaxBytes);
    std::copy_n(Stored, way.Size, way.Bytes.begin());
}

bool TDtcListConfirmation::Restore(std::int32_t Way, std::uint8_t* Stored)
{
    TWay& way = At(Way);
    if (!way.Awaited)
        return false;
    way.Awaited = false;
    std::copy_n(way.Bytes.begin(), way.Size, Stored);
    return true;
}
