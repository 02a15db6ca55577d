#pragma once
// The writes to the settings block that the controller has not confirmed.
// A write dropped with the queue, or lost with the link, never reached the
// controller; its addresses are kept for the user to be told, not forgotten.
#include <bitset>
#include <cstdint>
#include <utility>
#include <vector>

class TUnwrittenSettings {
public:
    static constexpr std::size_t BlockSize = 256;

    // A write of Count bytes at Offset was queued.
    void Written(std::uint32_t Offset, std::uint32_t Count);
    // The controller confirmed a write at Offset (its answer names no
    // length). AnotherQueued: a later write there still waits for its own
    // answer.
    void Confirmed(std::uint32_t Offset, bool AnotherQueued);
    // The writes awaited were put on the line with no answer to wait for.
    void Forget() { FAwaited.clear(); }
    // Every write still awaited is lost; true when there was one.
    bool Lose();
    // The addresses lost since the last call, in ascending order.
    std::vector<int> TakeLost();

private:
    std::vector<std::pair<std::uint32_t, std::uint32_t>> FAwaited;
    std::bitset<BlockSize> FLost;
};
