#pragma once
// Runs and searches in the byte images the model keeps. A null range is
// empty of any byte run: no leading run, no index.
#include <cstdint>

namespace ByteRuns {

bool IsFilledWith(const std::uint8_t* Range, std::uint32_t Count, std::uint8_t Byte);
std::uint32_t LeadingRunLength(const std::uint8_t* Range, std::uint32_t Count, std::uint8_t Byte);
std::int32_t IndexOfByte(const std::uint8_t* Range, std::uint32_t Count, std::uint8_t Byte);

} // namespace ByteRuns
