#pragma once
// The shapes of the FTDI cable driver interface: handles, status codes, open
// flags and the device-list node. Values are those of the vendor's library,
// so stored settings and reported codes keep their numbers.

#include "platform/serial/Win32Comm.h"

#include <cstdint>

namespace D2xx {

using DWORD = Win32::DWORD;
using FT_HANDLE = void*;
using FT_STATUS = std::uint32_t;

constexpr FT_STATUS FT_OK = 0;
constexpr FT_STATUS FT_INVALID_HANDLE = 1;
constexpr FT_STATUS FT_DEVICE_NOT_FOUND = 2;
constexpr FT_STATUS FT_INVALID_PARAMETER = 6;
constexpr FT_STATUS FT_OTHER_ERROR = 18;

// Address kinds of a cable to open; with FT_OPEN_BY_LOCATION the name
// pointer carries the location id as its value.
constexpr DWORD FT_OPEN_BY_SERIAL_NUMBER = 1;
constexpr DWORD FT_OPEN_BY_DESCRIPTION = 2;
constexpr DWORD FT_OPEN_BY_LOCATION = 4;

// Flags of a device-list node: the device is open in some process.
constexpr DWORD FT_FLAGS_OPENED = 1;

// One attached device. Id: USB vendor in the high 16 bits, product in the
// low 16. ftHandle is null unless the device is open in this process.
struct FT_DEVICE_LIST_INFO_NODE {
    DWORD Flags;
    DWORD ID;
    DWORD LocId;
    char SerialNumber[16];
    char Description[64];
    FT_HANDLE ftHandle;
};

} // namespace D2xx
