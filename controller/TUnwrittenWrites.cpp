#include "controller/TUnwrittenWrites.h"

#include <algorithm>
#include <utility>

void TUnwrittenWrites::Written(std::uint8_t Context, std::uint8_t Message, std::uint32_t Key,
    const TUnwrittenWrite& What, bool Told, bool Merged)
{
    // The queue merges a write only into a packet of its place and length:
    // one of another length at that place is another packet.
    const auto samePacketKind = [&](const TAwaited& Write) {
        return Write.Context == Context && Write.Message == Message && Write.Key == Key
            && Write.What.Count == What.Count;
    };
    std::uint32_t packet = 0;
    // A merged write goes with the newest packet of its place and length,
    // which is the one still queued: the one in flight was booked before it.
    if (const auto it = std::find_if(FAwaited.rbegin(), FAwaited.rend(), samePacketKind);
        Merged && it != FAwaited.rend())
        packet = it->Packet;
    else
        packet = ++FPackets;
    FAwaited.push_back({ Context, Message, Key, packet, Told, What });
}

void TUnwrittenWrites::Confirmed(std::uint8_t Context, std::uint8_t Message, std::optional<std::uint32_t> Key)
{
    const auto answered = std::find_if(FAwaited.begin(), FAwaited.end(), [&](const TAwaited& Write) {
        return Write.Context == Context && Write.Message == Message && (!Key || Write.Key == *Key);
    });
    if (answered == FAwaited.end())
        return;
    const std::uint32_t packet = answered->Packet;
    std::erase_if(FAwaited, [packet](const TAwaited& Write) { return Write.Packet == packet; });
}

bool TUnwrittenWrites::Lose()
{
    bool told = false;
    for (const TAwaited& write : FAwaited)
        if (write.Told) {
            FLost.push_back(write.What);
            told = true;
        }
    FAwaited.clear();
    return told;
}

std::vector<TUnwrittenWrite> TUnwrittenWrites::Take(std::vector<TUnwrittenWrite>& Writes)
{
    std::vector<TUnwrittenWrite> taken;
    for (TUnwrittenWrite& write : std::exchange(Writes, {}))
        if (std::find(taken.begin(), taken.end(), write) == taken.end())
            taken.push_back(std::move(write));
    return taken;
}
