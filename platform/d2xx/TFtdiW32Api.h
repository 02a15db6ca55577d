#pragma once
#include "platform/d2xx/FtdiApi.h"
#include "platform/d2xx/TFtdiWire.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class TDeviceLock;
class TFtdiDevice;

// The driver calls over a back-end that can list the attached cables and
// open one as a TFtdiWire: handles are numbers in a table of ours, so a
// stale or foreign handle fails with ERROR_INVALID_HANDLE (FT_INVALID_HANDLE)
// instead of touching freed memory. Plain handles from Open answer queries
// only; W32_CreateFile opens the cable for transfers.
class TFtdiW32Api : public FtdiApi {
public:
    using TNode = D2xx::FT_DEVICE_LIST_INFO_NODE;

    ~TFtdiW32Api() override;

    FT_STATUS CreateDeviceInfoList(DWORD* Count) override;
    FT_STATUS GetDeviceInfoList(TNode* List, DWORD* Count) override;
    FT_STATUS Open(int Index, FT_HANDLE* Handle) override;
    FT_STATUS Close(FT_HANDLE Handle) override;
    FT_STATUS GetComPortNumber(FT_HANDLE Handle, std::int32_t* Number) override;
    FT_STATUS GetTtyPath(FT_HANDLE Handle, QString* Path) override;
    FT_STATUS GetDeviceInfo(FT_HANDLE Handle, DWORD* Type, DWORD* Id, char* Serial, char* Description) override;
    FT_STATUS GetDriverVersion(FT_HANDLE Handle, DWORD* Version) override;

    FT_HANDLE W32_CreateFile(const void* Name, DWORD Access, DWORD Share, DWORD Creation, DWORD Flags) override;
    bool W32_CloseHandle(FT_HANDLE Handle) override;
    bool W32_SetCommMask(FT_HANDLE Handle, DWORD Mask) override;
    bool W32_SetCommTimeouts(FT_HANDLE Handle, const Win32::COMMTIMEOUTS& TimeOuts) override;
    bool W32_SetCommState(FT_HANDLE Handle, const Win32::DCB& State) override;
    bool W32_WaitCommEvent(FT_HANDLE Handle, DWORD* Mask, Win32::OVERLAPPED* Overlapped) override;
    bool W32_GetOverlappedResult(FT_HANDLE Handle, Win32::OVERLAPPED* Overlapped, DWORD* Transferred,
        bool Wait) override;
    bool W32_ReadFile(FT_HANDLE Handle, void* Buffer, DWORD Size, DWORD* Transferred,
        Win32::OVERLAPPED* Overlapped) override;
    bool W32_WriteFile(FT_HANDLE Handle, const void* Buffer, DWORD Size, DWORD* Transferred,
        Win32::OVERLAPPED* Overlapped) override;
    DWORD W32_GetLastError(FT_HANDLE Handle) override;
    bool W32_ClearCommError(FT_HANDLE Handle, DWORD* Errors, Win32::COMSTAT* Status) override;
    bool W32_GetCommModemStatus(FT_HANDLE Handle, DWORD* ModemStatus) override;
    bool W32_PurgeComm(FT_HANDLE Handle, DWORD Flags) override;
    bool W32_SetCommBreak(FT_HANDLE Handle) override;
    bool W32_ClearCommBreak(FT_HANDLE Handle) override;
    bool W32_CancelIo(FT_HANDLE Handle) override;

protected:
    // The attached cables (Flags and ftHandle are filled in here); false
    // when the bus cannot be read.
    virtual bool ListDevices(std::vector<TNode>& List) = 0;
    // Opens the cable; null when it cannot be opened now.
    virtual std::unique_ptr<TFtdiWire> OpenWire(const TNode& Node) = 0;
    virtual std::int32_t ComPortNumber(const TNode& Node);
    // The cable's tty while the kernel's driver holds it, else empty. Another
    // program that holds the tty keeps the cable from being opened.
    virtual QString TtyPath(const TNode& Node);
    virtual DWORD DriverVersion() const = 0;

private:
    struct TEntry {
        TNode Node{};
        std::shared_ptr<TFtdiDevice> Device;  // null for a plain handle
        std::shared_ptr<TDeviceLock> TtyLock; // held while the cable is open
    };

    void CloseAll();
    FT_HANDLE Add(const TEntry& Entry);
    bool Find(FT_HANDLE Handle, TEntry& Entry);
    std::shared_ptr<TFtdiDevice> DeviceOf(FT_HANDLE Handle);
    void MarkOpen(std::vector<TNode>& List);

    std::mutex mutex_;
    std::map<std::uintptr_t, TEntry> handles_;
    std::uintptr_t nextHandle_ = 0x1000;
    std::vector<TNode> list_;
};
