#pragma once
#include <QString>
#include <cstdint>

// The names the program shows for key codes (VirtualKeys.h), the same with
// every keyboard layout: "A", "5", "F5", "Num 5", "Delete".
namespace KeyNames {

// Empty for a code without a name.
QString Of(std::uint16_t Key);

} // namespace KeyNames
