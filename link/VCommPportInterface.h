#pragma once
#include "link/TCommPort.h"
#include "platform/serial/TSignal.h"

#include <cstddef>

// The calls through which a port reaches its device, shaped like the system
// serial interface: every call but CreateFile takes the device handle first,
// fails with false (or 0, or INVALID_HANDLE_VALUE) and leaves the reason as
// the thread's last error. This base fails every device call with
// ERROR_PROC_NOT_FOUND; each kind of port supplies its own implementation.
class TCommPort::VCommPportInterface {
public:
    using DWORD = Win32::DWORD;
    using HANDLE = Win32::HANDLE;

    VCommPportInterface() = default;
    VCommPportInterface(const VCommPportInterface&) = delete;
    VCommPportInterface& operator=(const VCommPportInterface&) = delete;
    virtual ~VCommPportInterface() = default;

    virtual DWORD GetFileType(HANDLE Handle);
    virtual HANDLE CreateFile(const QString& Name, DWORD Access, DWORD Flags);
    virtual bool CloseHandle(HANDLE Handle);
    // Ends every pending transfer and line-event wait of the handle with
    // ERROR_OPERATION_ABORTED.
    virtual bool CancelIo(HANDLE Handle);
    virtual bool ReadFile(HANDLE Handle, void* Buffer, DWORD Size, DWORD* Transferred, Win32::OVERLAPPED* Overlapped);
    virtual bool WriteFile(HANDLE Handle, const void* Buffer, DWORD Size, DWORD* Transferred,
        Win32::OVERLAPPED* Overlapped);
    virtual bool WaitCommEvent(HANDLE Handle, DWORD* EventMask, Win32::OVERLAPPED* Overlapped);
    // With Wait the call blocks (without using the processor) until the
    // transfer has ended, also when the device is lost or the transfer is
    // cancelled; without it, a pending transfer fails with
    // ERROR_IO_INCOMPLETE.
    virtual bool GetOverlappedResult(HANDLE Handle, Win32::OVERLAPPED* Overlapped, DWORD* Transferred, bool Wait);
    virtual bool GetCommModemStatus(HANDLE Handle, DWORD* ModemStatus);
    virtual bool SetCommMask(HANDLE Handle, DWORD EventMask);
    virtual bool SetBreak(HANDLE Handle, bool On);
    virtual bool SetCommState(HANDLE Handle, const TCommState& State);
    virtual bool SetCommTimeouts(HANDLE Handle, const Win32::COMMTIMEOUTS& TimeOuts);
    virtual bool ClearCommError(HANDLE Handle, DWORD* Errors, TCommStatus* Status);
    virtual bool PurgeComm(HANDLE Handle, DWORD Flags);
    // Not a call of the system serial interface: received bytes need be
    // announced (EV_RXCHAR) only once Count of them wait, or the line pauses.
    // A device that announces them as they come may ignore it, as this base
    // does.
    virtual bool SetRxEventCount(HANDLE Handle, DWORD Count);

    // Waits until one of Signals is set, like the system's wait for several
    // events: the index of the first set one (consumed), TSignal::TimedOut or
    // TSignal::Failed. A device whose transfers complete only while someone
    // waits on it serves them here. The base waits on the signals alone.
    virtual DWORD WaitForSignals(HANDLE Handle, TSignal* const* Signals, std::size_t Count, DWORD Milliseconds);

    // GetCommModemStatus into a local word, copied out when asked.
    bool GetModemStatus(HANDLE Handle, DWORD* ModemStatus = nullptr);
};
