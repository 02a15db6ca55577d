#pragma once
#include "platform/d2xx/D2xxTypes.h"

#include <QString>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class TDeviceLock;
struct ftdi_context;

// The FTDI cables on the USB buses, through libftdi1: the device list, plain
// handles by list index for queries, and the open of a cable for transfers
// (OpenCable). Handles are numbers in a table of ours, so a stale or foreign
// handle fails with FT_INVALID_HANDLE instead of touching freed memory.
//
// Location ids are the bus number in bits 16-23 and the port path, four bits
// a hub level, in bits 0-15; they may coincide for chips behind deep hubs, so
// a cable with a serial number is opened by it. The kernel's serial driver
// shows a chip it drives as a tty; its COM number is n where the device
// folder holds a link COMn to that tty (a udev rule makes one).
//
// Instance() is the one the ports use; a test installs one over folders of
// its own with SetInstance.
class FtdiApi {
public:
    using DWORD = D2xx::DWORD;
    using FT_HANDLE = D2xx::FT_HANDLE;
    using FT_STATUS = D2xx::FT_STATUS;
    using TNode = D2xx::FT_DEVICE_LIST_INFO_NODE;

    // The chip's latency timer (ms): low, so that the line and not the USB
    // polling bounds a round trip.
    static constexpr unsigned char LatencyTimer = 2;

    // UsbDevices: the folder in which the system shows USB interfaces (sysfs);
    // Devices: the folder of device files.
    explicit FtdiApi(QString UsbDevices = QStringLiteral("/sys/bus/usb/devices"),
        QString Devices = QStringLiteral("/dev"));
    FtdiApi(const FtdiApi&) = delete;
    FtdiApi& operator=(const FtdiApi&) = delete;
    ~FtdiApi();

    static std::shared_ptr<FtdiApi> Instance();
    // Null restores the one over the system's folders.
    static void SetInstance(std::shared_ptr<FtdiApi> Api);

    // The attached cables, in the order Open takes their index.
    FT_STATUS GetDeviceList(std::vector<TNode>& List);

    // ---- plain handles (queries) and facts of any open handle
    FT_STATUS Open(int Index, FT_HANDLE* Handle);
    FT_STATUS Close(FT_HANDLE Handle);
    // The COM number of the device, -1 when none.
    FT_STATUS GetComPortNumber(FT_HANDLE Handle, std::int32_t* Number);
    // The tty the kernel's serial driver made for the device, empty when none.
    FT_STATUS GetTtyPath(FT_HANDLE Handle, QString* Path);
    // Serial is 16 bytes, Description 64; either may be null.
    FT_STATUS GetDeviceInfo(FT_HANDLE Handle, DWORD* Id, char* Serial, char* Description);
    // libftdi1's major, minor and micro version as binary-coded decimal in
    // the three low bytes.
    FT_STATUS GetDriverVersion(FT_HANDLE Handle, DWORD* Version);

    // ---- a cable for transfers
    // Opens the cable Name addresses (How: one of D2xx::FT_OPEN_BY_*; for a
    // location the pointer's value), with the latency timer set and the chip
    // in serial mode; the caller closes and frees the context and then lets
    // Handle go with Close. Null with the reason in Error: not found, already
    // open, or its tty held by another program.
    ftdi_context* OpenCable(const void* Name, DWORD How, FT_HANDLE* Handle, std::uint32_t* Error);

private:
    // An attached chip: its node and its name on the bus ("bus-port.port").
    struct TChip {
        TNode Node{};
        QString BusName;
    };
    struct TEntry {
        TChip Chip;
        bool Cable = false;                   // open for transfers
        std::shared_ptr<TDeviceLock> TtyLock; // held while the cable is open
    };

    // False when the bus cannot be read; Flags and ftHandle are filled in.
    bool ListChips(std::vector<TChip>& List);
    ftdi_context* OpenChip(const TChip& Chip);
    QString TtyPath(const TChip& Chip) const;
    std::int32_t ComPortNumber(const TChip& Chip) const;

    FT_HANDLE Add(const TEntry& Entry);
    bool Find(FT_HANDLE Handle, TEntry& Entry);

    const QString FUsbDevices;
    const QString FDevices;
    std::mutex FMutex;
    std::map<std::uintptr_t, TEntry> FHandles;
    std::uintptr_t FNextHandle = 0x1000;
};
