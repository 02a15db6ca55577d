/*
 * Turns handle-based device calls into method calls on the TSerialFile behind the handle.
 * CreateFile makes the object and hands out its pointer as the handle, the other calls cast it
 * back, and CloseHandle deletes it. Apart from WaitForSignals, they pass the handle through File
 * first, so a null or invalid one fails with ERROR_INVALID_HANDLE before any device work.
 */
#include "link/TSerialPortInterface.h"

#include "platform/serial/TSerialFile.h"

using namespace Win32;
using Iface = TSerialPort::SerialPportInterface;

namespace {
TSerialFile* File(HANDLE Handle)
{
    // Only the two "no handle" values are recognised. Any other value is cast unchecked, so it
    // must come from CreateFile and still be open.
    if (Handle == INVALID_HANDLE_VALUE || !Handle) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return static_cast<TSerialFile*>(Handle);
}
} // namespace

DWORD Iface::GetFileType(HANDLE Handle)
{
    TSerialFile* file = File(Handle);
    return file ? file->FileType() : FILE_TYPE_UNKNOWN;
}

// Access and flags are ignored; the name alone decides what is opened. A failed open gives
// INVALID_HANDLE_VALUE, not null.
HANDLE Iface::CreateFile(const QString& Name, DWORD, DWORD)
{
    TSerialFile* file = TSerialFile::Open(Name);
    return file ? static_cast<HANDLE>(file) : INVALID_HANDLE_VALUE;
}

// The handle's object ends here, so no other call may still be using it or use it later.
bool Iface::CloseHandle(HANDLE Handle)
{
    TSerialFile* file = File(Handle);
    delete file;
    return file != nullptr;
}

bool Iface::CancelIo(HANDLE Handle)
{
    TSerialFile* file = File(Handle);
    return file && file->Cancel();
}

// The Overlapped block goes on to the file object untouched, and the file's own answer is
// returned, as in the calls below.
bool Iface::ReadFile(HANDLE Handle, void* Buffer, DWORD Size, DWORD* Transferred, OVERLAPPED* Overlapped)
{
    TSerialFile* file = File(Handle);
    return file && file->Read(Buffer, Size, Transferred, Overlapped);
}

bool Iface::WriteFile(HANDLE Handle, const void* Buffer, DWORD Size, DWORD* Transferred, OVERLAPPED* Overlapped)
{
    TSerialFile* file = File(Handle);
    return file && file->Write(Buffer, Size, Transferred, Overlapped);
}

bool Iface::WaitCommEvent(HANDLE Handle, DWORD* EventMask, OVERLAPPED* Overlapped)
{
    TSerialFile* file = File(Handle);
    return file && file->WaitEvent(EventMask, Overlapped);
}

bool Iface::GetOverlappedResult(HANDLE Handle, OVERLAPPED* Overlapped, DWORD* Transferred, bool Wait)
{
    TSerialFile* file = File(Handle);
    return file && file->Result(Overlapped, Transferred, Wait);
}

bool Iface::GetCommModemStatus(HANDLE Handle, DWORD* ModemStatus)
{
    TSerialFile* file = File(Handle);
    return file && file->ModemStatus(ModemStatus);
}

bool Iface::SetCommMask(HANDLE Handle, DWORD EventMask)
{
    TSerialFile* file = File(Handle);
    return file && file->SetMask(EventMask);
}

bool Iface::SetBreak(HANDLE Handle, bool On)
{
    TSerialFile* file = File(Handle);
    return file && file->Break(On);
}

bool Iface::SetCommState(HANDLE Handle, const TCommState& State)
{
    TSerialFile* file = File(Handle);
    return file && file->SetState(State);
}

bool Iface::SetCommTimeouts(HANDLE Handle, const COMMTIMEOUTS& TimeOuts)
{
    TSerialFile* file = File(Handle);
    return file && file->SetTimeouts(TimeOuts);
}

bool Iface::ClearCommError(HANDLE Handle, DWORD* Errors, TCommStatus* Status)
{
    TSerialFile* file = File(Handle);
    return file && file->ClearError(Errors, Status);
}

bool Iface::PurgeComm(HANDLE Handle, DWORD Flags)
{
    TSerialFile* file = File(Handle);
    return file && file->Purge(Flags);
}

bool Iface::SetRxEventCount(HANDLE Handle, DWORD Count)
{
    TSerialFile* file = File(Handle);
    return file && file->SetRxEventCount(Count);
}

DWORD Iface::WaitForSignals(HANDLE Handle, TSignal* const* Signals, std::size_t Count, DWORD Milliseconds)
{
    // Without a device the base class does the waiting, so signals can still be waited for when no
    // port is open, and no error is set.
    if (Handle == INVALID_HANDLE_VALUE || !Handle)
        return VCommPportInterface::WaitForSignals(Handle, Signals, Count, Milliseconds);
    return static_cast<TSerialFile*>(Handle)->WaitForSignals(Signals, Count, Milliseconds);
}
