#include "platform/serial/Win32Comm.h"

namespace Win32 {

namespace {
thread_local DWORD lastError = 0;
}

DWORD GetLastError()
{
    return lastError;
}

void SetLastError(DWORD Code)
{
    lastError = Code;
}

} // namespace Win32
