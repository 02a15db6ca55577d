#pragma once
// The receive scanner's verdict on the packet it chose: status bits (lower is
// better) and the 8-bit sum of the packet's bytes (0 when its checksum holds).
#include <cstdint>

// Which status bits take part when the scanner ranks candidates.
using TMorvMsgStatusMask = uint8_t;

struct TMorvPacketState {
    static constexpr uint8_t NoReply = 0x01;     // awaits no answer
    static constexpr uint8_t Incomplete = 0x02;  // fewer bytes present than its length
    static constexpr uint8_t BadCheckSum = 0x04; // its bytes do not sum to 0
    static constexpr uint8_t NotAwaited = 0x08;  // not one of the replies the link waits for
    static constexpr uint8_t NotExpected = 0x10; // not a packet the system knows
    static constexpr uint8_t NothingFound = 0xFF;

    uint8_t Status = NothingFound;
    uint8_t CheckSum = 0;
};
