#include "controller/TUnwrittenWrites.h"

#include <algorithm>
#include <utility>

void TUnwrittenWrites::Written(std::uint8_t Context, std::uint8_t Message, std::uint32_t Key,
    const TUnwrittenWrite& What)
{
    if (What.Count > 0)
        FAwaited.push_back({ Context, Message, Key, What });
}

void TUnwrittenWrites::Confirmed(std::uint8_t Context, std::uint8_t Message, std::optional<std::uint32_t> Key,
    bool AnotherQueued)
{
    const auto answered = [&](const TAwaited& Write) {
        return Write.Context == Context && Write.Message == Message && (!Key || Write.Key == *Key);
    };
    if (AnotherQueued || !Key) {
        // A write queued behind the one in flight goes as a packet of its
        // own, and is answered on its own.
        if (const auto it = std::find_if(FAwaited.begin(), FAwaited.end(), answered); it != FAwaited.end())
            FAwaited.erase(it);
        return;
    }
    // Writes made while one was queued went in its packet.
    std::erase_if(FAwaited, answered);
}

bool TUnwrittenWrites::Lose()
{
    if (FAwaited.empty())
        return false;
    for (const TAwaited& write : FAwaited)
        FLost.push_back(write.What);
    FAwaited.clear();
    return true;
}

std::vector<TUnwrittenWrite> TUnwrittenWrites::TakeLost()
{
    std::vector<TUnwrittenWrite> lost = std::exchange(FLost, {});
    std::sort(lost.begin(), lost.end());
    lost.erase(std::unique(lost.begin(), lost.end()), lost.end());
    return lost;
}
