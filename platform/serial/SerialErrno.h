#pragma once
#include "platform/serial/Win32Comm.h"

// The system error codes the port components test, from errno.
namespace SerialErrno {

// Opening: ENOENT → file not found, EACCES/EPERM/EBUSY/EWOULDBLOCK (a lock
// held by another program) → access denied, ENXIO/ENODEV → device not
// connected, EBADE (a Bluetooth device without our link key) → mutual
// authentication failed.
Win32::DWORD FromOpen(int Error);
// Transfers and line calls: EIO, ENXIO, ENODEV (the device went away) →
// access denied, so that a lost device is reported as such; ENOTTY → bad
// file type; EINVAL → invalid parameter; EBADF → invalid handle.
Win32::DWORD FromIo(int Error);

} // namespace SerialErrno
