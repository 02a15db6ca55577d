#pragma once
// The lock's bytes of the settings image as the controller last confirmed
// them. The lock write marks the image before the controller has taken it;
// a write that is dropped or lost before its answer puts the replaced bytes
// back, so that the image never holds a lock the controller may not have.
#include <array>
#include <cstdint>

class TUnconfirmedLock {
public:
    static constexpr std::size_t Address = 252, Size = 4;

    // The image's lock bytes are about to be overwritten by a write.
    void Writing(const std::uint8_t* Image);
    void Confirmed() { FAwaited = false; }
    // Puts the bytes the write replaced back into the image when its
    // answer is still awaited.
    void Restore(std::uint8_t* Image);

private:
    bool FAwaited = false;
    std::array<std::uint8_t, Size> FBytes{};
};
