#pragma once
// The switch panel's settings block as the panel keeps it (229 bytes; byte 67
// bit 7 is the intro flag), edited by the panel settings dialog.
#include <array>
#include <cstdint>

constexpr unsigned SwitchSettingsSize = 229;
using TUstawieniaCentralki = std::array<std::uint8_t, SwitchSettingsSize>;
