#pragma once
// What the device last confirmed of each way's auto-erase list. A write of
// the list keeps the bytes it replaces until the device answers it; a link
// that drops before that answer puts them back, so the model never holds a
// list as the device's that the device may not have stored.
#include <array>
#include <cstddef>
#include <cstdint>

class TDtcListConfirmation {
public:
    // The list's Size stored bytes of the way (1 controller, 2 module) are
    // about to be overwritten by a write.
    void Writing(std::int32_t Way, const std::uint8_t* Stored, std::size_t Size);
    void Confirmed(std::int32_t Way) { At(Way).Awaited = false; }
    bool Awaited(std::int32_t Way) const { return At(Way).Awaited; }
    // Puts the bytes last confirmed back into Stored; false, Stored
    // untouched, when no write of the way awaits its answer.
    bool Restore(std::int32_t Way, std::uint8_t* Stored);

private:
    static constexpr std::size_t MaxBytes = 32;
    struct TWay {
        bool Awaited = false;
        std::size_t Size = 0;
        std::array<std::uint8_t, MaxBytes> Bytes{};
    };
    TWay& At(std::int32_t Way) { return FWays[Way == 2 ? 1 : 0]; }
    const TWay& At(std::int32_t Way) const { return FWays[Way == 2 ? 1 : 0]; }

    std::array<TWay, 2> FWays;
};
