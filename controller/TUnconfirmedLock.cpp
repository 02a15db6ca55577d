#include "controller/TUnconfirmedLock.h"

#include <algorithm>

void TUnconfirmedLock::Writing(const std::uint8_t* Image)
{
    // A second write before the first was answered keeps the bytes the
    // controller confirmed, not the first write's.
    if (FAwaited)
        return;
    std::copy_n(Image + Address, Size, FBytes.begin());
    FAwaited = true;
}

void TUnconfirmedLock::Restore(std::uint8_t* Image)
{
    if (!FAwaited)
        return;
    std::copy(FBytes.begin(), FBytes.end(), Image + Address);
    FAwaited = false;
}
