#pragma once
// The small value types of the two controller packet protocols.
#include <cstdint>

using TBool8 = uint8_t;

// Protocol 1: the sender's device type (0 program, 1 first controller,
// 2 second controller, 4 OBD module), the context of bits 1-3 of the device
// byte, and which packets count as expected (0 normal, 1 boot loader, 255 any).
using TDevType1 = uint8_t;
using TDevContext1 = uint8_t;
using TProgMode1 = uint8_t;

// Protocol 2: bus device numbers, the message byte and the expected groups
// (0 first group only, 255 both, anything else second group only).
using TDevType2 = uint8_t;
using TDevContext2 = uint8_t;
using TProgMode2 = uint8_t;

inline constexpr uint8_t ProgModeAny = 255;
