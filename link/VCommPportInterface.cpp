/*
 * Gives the device calls a failing default, so a port overrides what its device supports and the
 * rest report a missing procedure. The failures go through one helper that sets the thread's last
 * error and hands back the failure value the call's return type needs. Setting the receive count
 * succeeds, waiting goes to the signals, and reading the modem status builds on the virtual call.
 */
#include "link/VCommPportInterface.h"

using namespace Win32;
using Iface = TCommPort::VCommPportInterface;

namespace {
template <class R>
R NotFound(R Value)
{
    SetLastError(ERROR_PROC_NOT_FOUND);
    return Value;
}
} // namespace

DWORD Iface::GetFileType(HANDLE)
{
    return NotFound<DWORD>(FILE_TYPE_UNKNOWN);
}

HANDLE Iface::CreateFile(const QString&, DWORD, DWORD)
{
    return NotFound(INVALID_HANDLE_VALUE);
}

bool Iface::CloseHandle(HANDLE)
{
    return NotFound(false);
}

bool Iface::CancelIo(HANDLE)
{
    return NotFound(false);
}

bool Iface::ReadFile(HANDLE, void*, DWORD, DWORD*, OVERLAPPED*)
{
    return NotFound(false);
}

bool Iface::WriteFile(HANDLE, const void*, DWORD, DWORD*, OVERLAPPED*)
{
    return NotFound(false);
}

bool Iface::WaitCommEvent(HANDLE, DWORD*, OVERLAPPED*)
{
    return NotFound(false);
}

bool Iface::GetOverlappedResult(HANDLE, OVERLAPPED*, DWORD*, bool)
{
    return NotFound(false);
}

bool Iface::GetCommModemStatus(HANDLE, DWORD*)
{
    return NotFound(false);
}

bool Iface::SetCommMask(HANDLE, DWORD)
{
    return NotFound(false);
}

bool Iface::SetBreak(HANDLE, bool)
{
    return NotFound(false);
}

bool Iface::SetCommState(HANDLE, const TCommState&)
{
    return NotFound(false);
}

bool Iface::SetCommTimeouts(HANDLE, const COMMTIMEOUTS&)
{
    return NotFound(false);
}

bool Iface::ClearCommError(HANDLE, DWORD*, TCommStatus*)
{
    return NotFound(false);
}

bool Iface::PurgeComm(HANDLE, DWORD)
{
    return NotFound(false);
}

bool Iface::SetRxEventCount(HANDLE, DWORD)
{
    // Succeeds and leaves the last error alone, since a device may ignore the count.
    return true;
}

DWORD Iface::WaitForSignals(HANDLE, TSignal* const* Signals, std::size_t Count, DWORD Milliseconds)
{
    return TSignal::WaitAny(Signals, Count, Milliseconds);
}

bool Iface::GetModemStatus(HANDLE Handle, DWORD* ModemStatus)
{
    // An override gets a valid pointer even when ModemStatus is null, and on failure the caller's
    // word stays unchanged.
    DWORD status = 0;
    const bool ok = GetCommModemStatus(Handle, &status);
    if (ok && ModemStatus)
        *ModemStatus = status;
    return ok;
}
