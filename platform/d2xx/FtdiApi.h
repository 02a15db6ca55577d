#pragma once
#include "platform/d2xx/D2xxTypes.h"

#include <QString>
#include <memory>

// The calls of the FTDI cable driver that the program uses, shaped like the
// vendor's library: the device list, a plain open by list index for queries,
// and Win32-style calls for an open device whose transfers and line-event
// waits are overlapped (Win32::OVERLAPPED, its signal set when they end).
// Win32-style calls return false (or INVALID_HANDLE_VALUE) on failure and
// leave the code for W32_GetLastError; the others return an FT_STATUS.
//
// Instance() is the cable driver in use: the libftdi1 back-end unless a test
// installs another with SetInstance.
class FtdiApi {
public:
    using DWORD = D2xx::DWORD;
    using FT_HANDLE = D2xx::FT_HANDLE;
    using FT_STATUS = D2xx::FT_STATUS;

    FtdiApi() = default;
    FtdiApi(const FtdiApi&) = delete;
    FtdiApi& operator=(const FtdiApi&) = delete;
    virtual ~FtdiApi() = default;

    static std::shared_ptr<FtdiApi> Instance();
    // Null restores the libftdi1 back-end.
    static void SetInstance(std::shared_ptr<FtdiApi> Api);

    // ---- device list
    virtual FT_STATUS CreateDeviceInfoList(DWORD* Count) = 0;
    // Fills at most *Count nodes of the list made by the last
    // CreateDeviceInfoList; *Count receives the number written.
    virtual FT_STATUS GetDeviceInfoList(D2xx::FT_DEVICE_LIST_INFO_NODE* List, DWORD* Count) = 0;

    // ---- plain handles (queries) and facts of any open handle
    virtual FT_STATUS Open(int Index, FT_HANDLE* Handle) = 0;
    virtual FT_STATUS Close(FT_HANDLE Handle) = 0;
    // The COM number the system gave the device, -1 when none.
    virtual FT_STATUS GetComPortNumber(FT_HANDLE Handle, std::int32_t* Number) = 0;
    // The tty the kernel's serial driver made for the device, empty when none.
    virtual FT_STATUS GetTtyPath(FT_HANDLE Handle, QString* Path) = 0;
    // Serial is 16 bytes, Description 64; either may be null.
    virtual FT_STATUS GetDeviceInfo(FT_HANDLE Handle, DWORD* Type, DWORD* Id, char* Serial, char* Description) = 0;
    // Major, minor and build as binary-coded decimal in the three low bytes.
    virtual FT_STATUS GetDriverVersion(FT_HANDLE Handle, DWORD* Version) = 0;

    // ---- Win32-style calls
    virtual FT_HANDLE W32_CreateFile(const void* Name, DWORD Access, DWORD Share, DWORD Creation, DWORD Flags) = 0;
    virtual bool W32_CloseHandle(FT_HANDLE Handle) = 0;
    virtual bool W32_SetCommMask(FT_HANDLE Handle, DWORD Mask) = 0;
    virtual bool W32_SetCommTimeouts(FT_HANDLE Handle, const Win32::COMMTIMEOUTS& TimeOuts) = 0;
    virtual bool W32_SetCommState(FT_HANDLE Handle, const Win32::DCB& State) = 0;
    virtual bool W32_WaitCommEvent(FT_HANDLE Handle, DWORD* Mask, Win32::OVERLAPPED* Overlapped) = 0;
    virtual bool W32_GetOverlappedResult(FT_HANDLE Handle, Win32::OVERLAPPED* Overlapped, DWORD* Transferred, bool Wait)
        = 0;
    virtual bool W32_ReadFile(FT_HANDLE Handle, void* Buffer, DWORD Size, DWORD* Transferred,
        Win32::OVERLAPPED* Overlapped)
        = 0;
    virtual bool W32_WriteFile(FT_HANDLE Handle, const void* Buffer, DWORD Size, DWORD* Transferred,
        Win32::OVERLAPPED* Overlapped)
        = 0;
    // The code of the calling thread's last failed Win32-style call.
    virtual DWORD W32_GetLastError(FT_HANDLE Handle) = 0;
    virtual bool W32_ClearCommError(FT_HANDLE Handle, DWORD* Errors, Win32::COMSTAT* Status) = 0;
    virtual bool W32_GetCommModemStatus(FT_HANDLE Handle, DWORD* ModemStatus) = 0;
    virtual bool W32_PurgeComm(FT_HANDLE Handle, DWORD Flags) = 0;
    virtual bool W32_SetCommBreak(FT_HANDLE Handle) = 0;
    virtual bool W32_ClearCommBreak(FT_HANDLE Handle) = 0;
    virtual bool W32_CancelIo(FT_HANDLE Handle) = 0;
};
