/*
 * Puts the port's device calls through to the cable driver and turns each result into a bool plus
 * a last error. A call on an open handle first passes Valid, then goes to the driver through api_,
 * and its result comes back through Control or Transfer, which differ in the error code they
 * leave. CreateFile stands apart: it first works out from the flags what kind of address the name
 * holds, and sets its own error codes.
 */
#include "link/TFTDSerialPportInterface.h"

#include "platform/d2xx/FtdiApi.h"

using namespace Win32;

TFTDSerialPort::SerialPportInterface::SerialPportInterface() : api_(FtdiApi::Instance())
{
}

// The outcome of a control call: ERROR_ACCESS_DENIED on failure.
bool TFTDSerialPort::SerialPportInterface::Control(bool Done)
{
    // Success leaves the last error as it stood, so callers must test the returned bool before
    // they look at the code.
    if (!Done)
        SetLastError(ERROR_ACCESS_DENIED);
    return Done;
}

// The outcome of a transfer or wait: the driver's code on failure.
bool TFTDSerialPort::SerialPportInterface::Transfer(HANDLE Handle, bool Done)
{
    // False also comes back for an overlapped request that has only been started. By the Win32
    // convention the code is then ERROR_IO_PENDING, so the code must be fetched here, before
    // another call on the handle can replace it.
    SetLastError(Done ? ERROR_SUCCESS : api_->W32_GetLastError(Handle));
    return Done;
}

namespace {
bool Valid(HANDLE Handle)
{
    // Only the one marker value is caught here; a null or already closed handle goes on to the
    // driver.
    if (Handle != INVALID_HANDLE_VALUE)
        return true;
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
}
} // namespace

DWORD TFTDSerialPort::SerialPportInterface::GetFileType(HANDLE Handle)
{
    if (!Valid(Handle))
        return FILE_TYPE_UNKNOWN;
    // The type is not asked for but inferred: a handle whose modem status can be read counts as a
    // character device.
    return GetModemStatus(Handle) ? FILE_TYPE_CHAR : FILE_TYPE_UNKNOWN;
}

HANDLE TFTDSerialPort::SerialPportInterface::CreateFile(const QString& Name, DWORD Access, DWORD Flags)
{
    // Higher bits from the caller are dropped; the overlapped flag is added below in any case.
    const DWORD how = Flags & 7;
    // Must live until the open call returns, since address may point into it.
    const QByteArray text = Name.toLatin1();
    const void* address = nullptr;
    if (how == D2xx::FT_OPEN_BY_LOCATION && text.size() == 4) {
        std::uint32_t location = 0;
        // The first character is the lowest byte: 34 12 00 00 (hex) builds up as 0, 0, 12, 1234.
        // The cast to an unsigned byte keeps values from 80 up from spreading their sign over the
        // higher bits.
        for (int i = 3; i >= 0; --i)
            location = location << 8 | static_cast<std::uint8_t>(text[i]);
        // The number itself travels as the pointer value; there is no memory behind it.
        address = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(location));
    } else if ((how & D2xx::FT_OPEN_BY_LOCATION) == 0) {
        address = text.constData();
    } else {
        // Reached by location with a name of another length than four, and by the values 5 to 7.
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const HANDLE handle = api_->W32_CreateFile(address, Access, 0, D2xx::OPEN_EXISTING,
        how | D2xx::FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED);
    // A failed open leaves no handle to ask the driver about, so one code stands for all causes.
    SetLastError(handle == INVALID_HANDLE_VALUE ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS);
    return handle;
}

bool TFTDSerialPort::SerialPportInterface::CloseHandle(HANDLE Handle)
{
    if (!Valid(Handle))
        return false;
    return Control(api_->W32_CloseHandle(Handle));
}

bool TFTDSerialPort::SerialPportInterface::CancelIo(HANDLE Handle)
{
    if (!Valid(Handle))
        return false;
    return Control(api_->W32_CancelIo(Handle));
}

bool TFTDSerialPort::SerialPportInterface::ReadFile(HANDLE Handle, void* Buffer, DWORD Size, DWORD* Transferred,
    OVERLAPPED* Overlapped)
{
    if (!Valid(Handle))
        return false;
    return Transfer(Handle, api_->W32_ReadFile(Handle, Buffer, Size, Transferred, Overlapped));
}

bool TFTDSerialPort::SerialPportInterface::WriteFile(HANDLE Handle, const void* Buffer, DWORD Size, DWORD* Transferred,
    OVERLAPPED* Overlapped)
{
    if (!Valid(Handle))
        return false;
    return Transfer(Handle, api_->W32_WriteFile(Handle, Buffer, Size, Transferred, Overlapped));
}

bool TFTDSerialPort::SerialPportInterface::WaitCommEvent(HANDLE Handle, DWORD* EventMask, OVERLAPPED* Overlapped)
{
    if (!Valid(Handle))
        return false;
    return Transfer(Handle, api_->W32_WaitCommEvent(Handle, EventMask, Overlapped));
}

bool TFTDSerialPort::SerialPportInterface::GetOverlappedResult(HANDLE Handle, OVERLAPPED* Overlapped,
    DWORD* Transferred, bool Wait)
{
    if (!Valid(Handle))
        return false;
    return Transfer(Handle, api_->W32_GetOverlappedResult(Handle, Overlapped, Transferred, Wait));
}

bool TFTDSerialPort::SerialPportInterface::GetCommModemStatus(HANDLE Handle, DWORD* ModemStatus)
{
    if (!Valid(Handle))
        return false;
    return Control(api_->W32_GetCommModemStatus(Handle, ModemStatus));
}

bool TFTDSerialPort::SerialPportInterface::SetCommMask(HANDLE Handle, DWORD EventMask)
{
    if (!Valid(Handle))
        return false;
    return Control(api_->W32_SetCommMask(Handle, EventMask));
}

bool TFTDSerialPort::SerialPportInterface::SetBreak(HANDLE Handle, bool On)
{
    if (!Valid(Handle))
        return false;
    // A break lasts until it is cleared, so a call with On set needs a later one without it.
    return Control(On ? api_->W32_SetCommBreak(Handle) : api_->W32_ClearCommBreak(Handle));
}

bool TFTDSerialPort::SerialPportInterface::SetCommState(HANDLE Handle, const TCommState& State)
{
    if (!Valid(Handle))
        return false;
    return Control(api_->W32_SetCommState(Handle, State));
}

bool TFTDSerialPort::SerialPportInterface::SetCommTimeouts(HANDLE Handle, const COMMTIMEOUTS& TimeOuts)
{
    if (!Valid(Handle))
        return false;
    return Control(api_->W32_SetCommTimeouts(Handle, TimeOuts));
}

bool TFTDSerialPort::SerialPportInterface::ClearCommError(HANDLE Handle, DWORD* Errors, TCommStatus* Status)
{
    if (!Valid(Handle))
        return false;
    return Control(api_->W32_ClearCommError(Handle, Errors, Status));
}

bool TFTDSerialPort::SerialPportInterface::PurgeComm(HANDLE Handle, DWORD Flags)
{
    if (!Valid(Handle))
        return false;
    return Control(api_->W32_PurgeComm(Handle, Flags));
}
