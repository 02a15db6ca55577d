#pragma once
#include "link/TFTDSerialPort.h"
#include "link/VCommPportInterface.h"

class FtdiApi;

// The device calls of the FTDI port, over the cable driver. Every call given
// INVALID_HANDLE_VALUE fails with ERROR_INVALID_HANDLE. Failed transfers and
// waits report the driver's own code; failed control calls report
// ERROR_ACCESS_DENIED, which the port takes as the cable gone.
//
// CreateFile's Flags select the address in their low three bits: 4 (by
// location) needs a Name of exactly four characters, the bytes of the
// location id; without bit 2 the Name is the serial number or description
// as 8-bit text.
class TFTDSerialPort::SerialPportInterface : public TCommPort::VCommPportInterface {
public:
    SerialPportInterface();

    DWORD GetFileType(HANDLE Handle) override;
    HANDLE CreateFile(const QString& Name, DWORD Access, DWORD Flags) override;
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

private:
    static bool Control(bool Done);
    bool Transfer(HANDLE Handle, bool Done);

    std::shared_ptr<FtdiApi> api_;
};
