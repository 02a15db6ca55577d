/*
 * Scans byte ranges from the front without changing them; the fill test is built on the leading
 * run, so both treat a null range alike.
 */
#include "controller/ByteRuns.h"

#include <algorithm>

namespace ByteRuns {

bool IsFilledWith(const std::uint8_t* Range, std::uint32_t Count, std::uint8_t Byte)
{
    // A Count of 0 gives true, even for null; null with a larger Count gives false.
    return LeadingRunLength(Range, Count, Byte) == Count;
}

std::uint32_t LeadingRunLength(const std::uint8_t* Range, std::uint32_t Count, std::uint8_t Byte)
{
    if (Range == nullptr)
        return 0;
    return static_cast<std::uint32_t>(
        std::find_if(Range, Range + Count, [Byte](std::uint8_t b) { return b != Byte; }) - Range);
}

std::int32_t IndexOfByte(const std::uint8_t* Range, std::uint32_t Count, std::uint8_t Byte)
{
    if (Range == nullptr)
        return -1;
    const std::uint8_t* found = std::find(Range, Range + Count, Byte);
    return found == Range + Count ? -1 : static_cast<std::int32_t>(found - Range);
}

} // namespace ByteRuns
