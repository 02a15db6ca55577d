#pragma once
// The writes the controller has not confirmed: those of its areas, of the OBD
// module's settings, and the commands that change a stored setting. A write
// dropped with the queue, or lost with the link, never reached the
// controller; a user's is kept to be told, not forgotten. Each booking
// belongs to the packet its write went in: a write merged into a queued
// packet is answered with it.
#include "controller/TUnwrittenWrite.h"

#include <cstdint>
#include <optional>
#include <vector>

class TUnwrittenWrites {
public:
    // A request (Context, Message) was queued; its answer names Key (an
    // addressed write's offset, 0 for any other). Merged: it went into the
    // packet queued for the same place and length. Told: the user's or an
    // archive's, told when lost; the model's own is booked only to follow
    // its packet.
    void Written(std::uint8_t Context, std::uint8_t Message, std::uint32_t Key, const TUnwrittenWrite& What, bool Told,
        bool Merged);
    // The controller answered (Context, Message) for Key; no Key: the answer
    // names no place, and answers the oldest. Every booking of the packet
    // answered is confirmed.
    void Confirmed(std::uint8_t Context, std::uint8_t Message, std::optional<std::uint32_t> Key);
    // The writes awaited were put on the line with no answer to wait for.
    void Forget() { FAwaited.clear(); }
    // Every write still awaited is lost; true when one is to be told.
    bool Lose();
    // A user's write no device could take now.
    void Refused(const TUnwrittenWrite& What) { FRefused.push_back(What); }
    // What was lost since the last call, each once, in order.
    std::vector<TUnwrittenWrite> TakeLost() { return Take(FLost); }
    // What was refused since the last call, each once, in order.
    std::vector<TUnwrittenWrite> TakeRefused() { return Take(FRefused); }

private:
    struct TAwaited {
        std::uint8_t Context;
        std::uint8_t Message;
        std::uint32_t Key;
        std::uint32_t Packet;
        bool Told;
        TUnwrittenWrite What;
    };
    static std::vector<TUnwrittenWrite> Take(std::vector<TUnwrittenWrite>& Writes);

    std::vector<TAwaited> FAwaited;
    std::vector<TUnwrittenWrite> FLost;
    std::vector<TUnwrittenWrite> FRefused;
    std::uint32_t FPackets = 0;
};
