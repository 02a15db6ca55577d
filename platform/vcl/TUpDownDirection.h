#pragma once
#include <cstdint>

// Which of two arrows: none, up or down.
enum TUpDownDirection : std::uint8_t { updNone, updUp, updDown };
