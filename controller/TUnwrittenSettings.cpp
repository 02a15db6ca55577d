#include "controller/TUnwrittenSettings.h"

#include <algorithm>

void TUnwrittenSettings::Written(std::uint32_t Offset, std::uint32_t Count)
{
    if (Offset < BlockSize && Count > 0)
        FAwaited.emplace_back(Offset, std::min<std::uint32_t>(Count, BlockSize - Offset));
}

void TUnwrittenSettings::Confirmed(std::uint32_t Offset, bool AnotherQueued)
{
    const auto at = [Offset](const auto& Write) { return Write.first == Offset; };
    if (AnotherQueued) {
        // A write queued behind the one in flight goes as a packet of its
        // own, and is answered on its own.
        if (const auto it = std::find_if(FAwaited.begin(), FAwaited.end(), at); it != FAwaited.end())
            FAwaited.erase(it);
        return;
    }
    // Writes made while one was queued went in its packet.
    std::erase_if(FAwaited, at);
}

bool TUnwrittenSettings::Lose()
{
    if (FAwaited.empty())
        return false;
    for (const auto& [offset, count] : FAwaited)
        for (std::uint32_t address = offset; address < offset + count; ++address)
            FLost.set(address);
    FAwaited.clear();
    return true;
}

std::vector<int> TUnwrittenSettings::TakeLost()
{
    std::vector<int> lost;
    for (std::size_t address = 0; address < BlockSize; ++address)
        if (FLost.test(address))
            lost.push_back(static_cast<int>(address));
    FLost.reset();
    return lost;
}
