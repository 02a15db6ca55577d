/*
 * Lets the port code work with a serial device through handles alone. CreateFile yields the
 * handle, the other calls take it, and CloseHandle ends it.
 */
#pragma once
#include "link/TSerialPort.h"
#include "link/VCommPportInterface.h"

// The device calls of a serial port, over TSerialFile: the handle is the
// open TSerialFile.
class TSerialPort::SerialPportInterface : public TCommPort::VCommPportInterface {
public:
    DWORD GetFileType(HANDLE Handle) override;
    // The caller owns the returned handle and must give it back through CloseHandle.
    HANDLE CreateFile(const QString& Name, DWORD Access, DWORD Flags) override;
    // False means that there was no handle to close.
    bool CloseHandle(HANDLE Handle) override;
    bool CancelIo(HANDLE Handle) override;
    bool ReadFile(HANDLE Handle, void* Buffer, DWORD Size, DWORD* Transferred, Win32::OVERLAPPED* Overlapped) override;
    bool WriteFile(HANDLE Handle, const void* Buffer, DWORD Size, DWORD* Transferred,
        Win32::OVERLAPPED* Overlapped) override;
    bool WaitCommEvent(HANDLE Handle, DWORD* EventMask, Win32::OVERLAPPED* Overlapped) override;
    bool GetOverlappedResult(HANDLE Handle, Win32::OVERLAPPED* Overlapped, DWORD* Transferred, bool Wait) override;
    bool GetCommModemStatus(HANDLE Handle, DWORD* ModemStatus) override;
    bool SetCommMask(HANDLE Handle, DWORD EventMask) override;
    bool SetBreak(HANDLE Handle, bool On) override;
    bool SetCommState(HANDLE Handle, const TCommState& State) override;
    bool SetCommTimeouts(HANDLE Handle, const Win32::COMMTIMEOUTS& TimeOuts) override;
    bool ClearCommError(HANDLE Handle, DWORD* Errors, TCommStatus* Status) override;
    bool PurgeComm(HANDLE Handle, DWORD Flags) override;
    bool SetRxEventCount(HANDLE Handle, DWORD Count) override;
    // Unlike the other calls, this one also accepts a null or invalid handle and then waits on the
    // signals alone.
    DWORD WaitForSignals(HANDLE Handle, TSignal* const* Signals, std::size_t Count, DWORD Milliseconds) override;
};
