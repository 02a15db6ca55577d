/*
 * Looks up single entries in the controller's maps, checking the index before each access.
 */
#include "foundation/DeviceMaps.h"

namespace MorvDeviceDef {

bool IsObdPidSupported(std::span<const uint8_t, SupportedPidMapSize> map, int pid)
{
    if (pid == 0)
        return true;
    if (pid < 0 || pid > 255)
        return false;
    // PID 12 gives 11 / 8, byte 1, and 7 - 11 % 8, bit 4.
    return (map[(pid - 1) / 8] >> (7 - (pid - 1) % 8)) & 1;
}

uint8_t GetErrorValue(std::span<const uint8_t> values, int index)
{
    if (index < 0 || index >= ErrorValueCount || static_cast<size_t>(index) >= values.size())
        return 0;
    return values[index] == 0xFF ? 0 : values[index];
}

} // namespace MorvDeviceDef
