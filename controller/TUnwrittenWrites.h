#pragma once
// The writes the controller has not confirmed: those of its areas, of the OBD
// module's settings, and the commands that change a stored setting. A write
// dropped with the queue, or lost with the link, never reached the
// controller; what it wrote is kept for the user to be told, not forgotten.
#include "controller/TUnwrittenWrite.h"

#include <cstdint>
#include <optional>
#include <vector>

class TUnwrittenWrites {
public:
    // A request (Context, Message) was queued; its answer names Key (an
    // addressed write's offset, 0 for any other).
    void Written(std::uint8_t Context, std::uint8_t Message, std::uint32_t Key, const TUnwrittenWrite& What);
    // The controller answered (Context, Message) for Key; no Key: the answer
    // names no place, and answers the oldest. AnotherQueued: a later write
    // there still waits for its own answer.
    void Confirmed(std::uint8_t Context, std::uint8_t Message, std::optional<std::uint32_t> Key, bool AnotherQueued);
    // The writes awaited were put on the line with no answer to wait for.
    void Forget() { FAwaited.clear(); }
    // Every write still awaited is lost; true when there was one.
    bool Lose();
    // What was lost since the last call, each once, in order.
    std::vector<TUnwrittenWrite> TakeLost();

private:
    struct TAwaited {
        std::uint8_t Context;
        std::uint8_t Message;
        std::uint32_t Key;
        TUnwrittenWrite What;
    };
    std::vector<TAwaited> FAwaited;
    std::vector<TUnwrittenWrite> FLost;
};
