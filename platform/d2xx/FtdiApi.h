#pragma once
#include "platform/d2xx/D2xxTypes.h"
#include "platform/d2xx/TFtdiWire.h"

#include <QString>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class TDeviceLock;

// The FTDI cables on the USB buses, over a back-end that can list them and
// open one as a TFtdiWire: the device list, plain handles by list index for
// queries, and the open of a cable for transfers (OpenCable). Handles are
// numbers in a table of ours, so a stale or foreign handle fails with
// FT_INVALID_HANDLE instead of touching freed memory.
//
// Instance() is the back-end in use: the libftdi1 one unless a test installs
// another with SetInstance.
class FtdiApi {
public:
    using DWORD = D2xx::DWORD;
    using FT_HANDLE = D2xx::FT_HANDLE;
    using FT_STATUS = D2xx::FT_STATUS;
    using TNode = D2xx::FT_DEVICE_LIST_INFO_NODE;

    FtdiApi() = default;
    FtdiApi(const FtdiApi&) = delete;
    FtdiApi& operator=(const FtdiApi&) = delete;
    virtual ~FtdiApi() = default;

    static std::shared_ptr<FtdiApi> Instance();
    // Null restores the libftdi1 back-end.
    static void SetInstance(std::shared_ptr<FtdiApi> Api);

    // ---- device list
    FT_STATUS CreateDeviceInfoList(DWORD* Count);
    // Fills at most *Count nodes of the list made by the last
    // CreateDeviceInfoList; *Count receives the number written.
    FT_STATUS GetDeviceInfoList(TNode* List, DWORD* Count);

    // ---- plain handles (queries) and facts of any open handle
    FT_STATUS Open(int Index, FT_HANDLE* Handle);
    FT_STATUS Close(FT_HANDLE Handle);
    // The COM number the system gave the device, -1 when none.
    FT_STATUS GetComPortNumber(FT_HANDLE Handle, std::int32_t* Number);
    // The tty the kernel's serial driver made for the device, empty when none.
    FT_STATUS GetTtyPath(FT_HANDLE Handle, QString* Path);
    // Serial is 16 bytes, Description 64; either may be null.
    FT_STATUS GetDeviceInfo(FT_HANDLE Handle, DWORD* Type, DWORD* Id, char* Serial, char* Description);
    // Major, minor and build as binary-coded decimal in the three low bytes.
    FT_STATUS GetDriverVersion(FT_HANDLE Handle, DWORD* Version);

    // ---- a cable for transfers
    // Opens the cable Name addresses (How: one of D2xx::FT_OPEN_BY_*; for a
    // location the pointer's value): its wire, and in Handle the handle of
    // its queries, which Close lets go with the cable. Null with the reason
    // in Error: not found, already open, or its tty held by another program.
    std::unique_ptr<TFtdiWire> OpenCable(const void* Name, DWORD How, FT_HANDLE* Handle, std::uint32_t* Error);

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
        bool Cable = false;                   // open for transfers
        std::shared_ptr<TDeviceLock> TtyLock; // held while the cable is open
    };

    FT_HANDLE Add(const TEntry& Entry);
    bool Find(FT_HANDLE Handle, TEntry& Entry);
    void MarkOpen(std::vector<TNode>& List);

    std::mutex mutex_;
    std::map<std::uintptr_t, TEntry> handles_;
    std::uintptr_t nextHandle_ = 0x1000;
    std::vector<TNode> list_;
};
