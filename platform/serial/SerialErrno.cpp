#include "platform/serial/SerialErrno.h"

#include <cerrno>

namespace SerialErrno {

using namespace Win32;

DWORD FromOpen(int Error)
{
    switch (Error) {
    case ENOENT:
    case ENOTDIR:
        return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EBUSY:
    case EWOULDBLOCK:
        return ERROR_ACCESS_DENIED;
    case ENXIO:
    case ENODEV:
        return ERROR_DEVICE_NOT_CONNECTED;
    case EBADE:
        // A bound rfcomm tty whose device lacks our link key ("PIN or key
        // missing"): the caller pairs the device again.
        return ERROR_MUTUAL_AUTH_FAILED;
    case ENOMEM:
    case EMFILE:
    case ENFILE:
        return ERROR_NOT_ENOUGH_MEMORY;
    default:
        return FromIo(Error);
    }
}

DWORD FromIo(int Error)
{
    switch (Error) {
    case EIO:
    case ENXIO:
    case ENODEV:
    case EPIPE:
        return ERROR_ACCESS_DENIED;
    case ENOTTY:
        return ERROR_BAD_FILE_TYPE;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    default:
        return ERROR_GEN_FAILURE;
    }
}

} // namespace SerialErrno
