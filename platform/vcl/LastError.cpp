/*
 * Keeps one error code per thread, 0 until that thread sets it.
 */
#include "platform/vcl/LastError.h"

namespace {

thread_local std::uint32_t LastErrorCode = 0;

} // namespace

std::uint32_t GetLastError()
{
    return LastErrorCode;
}

void SetLastError(std::uint32_t Code)
{
    LastErrorCode = Code;
}
