/*
 * Implements the cable calls over handles_, a table from handle numbers to a copy of the cable's
 * node plus, for handles from W32_CreateFile, the open device and its tty lock. Listing goes
 * through ListDevices and then MarkOpen, which adds the open state known from the table; opening
 * for transfers goes through OpenWire and Add. Transfer calls fetch the device with DeviceOf and
 * forward to it. mutex_ guards the table and the cached list; it is not recursive and is released
 * before a device is called or closed.
 */
#include "platform/d2xx/TFtdiW32Api.h"

#include "platform/d2xx/TFtdiDevice.h"
#include "platform/serial/TDeviceLock.h"

#include <algorithm>
#include <cstring>

using namespace D2xx;
using Win32::DWORD;

namespace {

bool SameText(const char* Field, std::size_t FieldSize, const char* Text)
{
    // The name must leave room for a terminator, so a 16-byte field matches at most 15 characters.
    // The length test also makes strncmp reach the end of Text, so a mere prefix does not match.
    return std::strlen(Text) < FieldSize && std::strncmp(Field, Text, FieldSize) == 0;
}

bool Matches(const FT_DEVICE_LIST_INFO_NODE& Node, const void* Name, DWORD How)
{
    switch (How) {
    case FT_OPEN_BY_SERIAL_NUMBER:
        return Name && SameText(Node.SerialNumber, sizeof Node.SerialNumber, static_cast<const char*>(Name));
    case FT_OPEN_BY_DESCRIPTION:
        return Name && SameText(Node.Description, sizeof Node.Description, static_cast<const char*>(Name));
    case FT_OPEN_BY_LOCATION:
        // For a location the pointer value itself is the number and is not dereferenced; a null
        // Name means location 0.
        return Node.LocId == static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(Name));
    // No open-by flag, or several at once, matches no cable.
    default:
        return false;
    }
}

// Recognises a cable across two listings. Flags and ftHandle stay out of the comparison because
// MarkOpen rewrites them.
bool SameDevice(const FT_DEVICE_LIST_INFO_NODE& A, const FT_DEVICE_LIST_INFO_NODE& B)
{
    return A.LocId == B.LocId && A.ID == B.ID && std::strncmp(A.SerialNumber, B.SerialNumber, 16) == 0;
}

} // namespace

// The derived back-end is already destroyed here, so CloseAll must not come to call ListDevices,
// OpenWire or another virtual method.
TFtdiW32Api::~TFtdiW32Api()
{
    CloseAll();
}

void TFtdiW32Api::CloseAll()
{
    std::map<std::uintptr_t, TEntry> handles;
    {
        // Swapping empties the table in one step: other threads find their handles invalid at
        // once, and the devices are closed without the lock held. The local map keeps each tty
        // lock until all the devices are closed.
        std::lock_guard lock(mutex_);
        handles.swap(handles_);
    }
    for (auto& [id, entry] : handles)
        if (entry.Device)
            entry.Device->Close();
}

std::int32_t TFtdiW32Api::ComPortNumber(const TNode&)
{
    return -1;
}

QString TFtdiW32Api::TtyPath(const TNode&)
{
    return {};
}

FT_HANDLE TFtdiW32Api::Add(const TEntry& Entry)
{
    std::lock_guard lock(mutex_);
    // Numbers count up from 0x1000 and are not reused after a close, so a stale handle cannot
    // reach a cable opened later.
    const std::uintptr_t id = nextHandle_++;
    handles_[id] = Entry;
    return reinterpret_cast<FT_HANDLE>(id);
}

bool TFtdiW32Api::Find(FT_HANDLE Handle, TEntry& Entry)
{
    std::lock_guard lock(mutex_);
    const auto it = handles_.find(reinterpret_cast<std::uintptr_t>(Handle));
    if (it == handles_.end())
        return false;
    // The caller gets a copy, whose shared pointers stay valid even if another thread erases the
    // entry meanwhile.
    Entry = it->second;
    return true;
}

// Gives the device of a transfer handle. An unknown handle and a plain one from Open both yield
// null, with ERROR_INVALID_HANDLE left for the calling thread. The shared pointer keeps the device
// object alive during a call while another thread closes the handle.
std::shared_ptr<TFtdiDevice> TFtdiW32Api::DeviceOf(FT_HANDLE Handle)
{
    TEntry entry;
    if (Find(Handle, entry) && entry.Device)
        return entry.Device;
    TFtdiDevice::SetLastError(Win32::ERROR_INVALID_HANDLE);
    return nullptr;
}

void TFtdiW32Api::MarkOpen(std::vector<TNode>& List)
{
    std::lock_guard lock(mutex_);
    for (TNode& node : List) {
        // Whatever the back-end left in these two fields is discarded; the table alone decides.
        node.Flags &= ~FT_FLAGS_OPENED;
        node.ftHandle = nullptr;
        // Plain handles have no device and do not count as open.
        for (const auto& [id, entry] : handles_)
            if (entry.Device && SameDevice(entry.Node, node)) {
                node.Flags |= FT_FLAGS_OPENED;
                node.ftHandle = reinterpret_cast<FT_HANDLE>(id);
            }
    }
}

FT_STATUS TFtdiW32Api::CreateDeviceInfoList(DWORD* Count)
{
    if (!Count)
        return FT_INVALID_PARAMETER;
    std::vector<TNode> list;
    if (!ListDevices(list))
        return FT_OTHER_ERROR;
    // This must come before the lock below, because MarkOpen takes the same mutex.
    MarkOpen(list);
    std::lock_guard lock(mutex_);
    list_ = std::move(list);
    *Count = static_cast<DWORD>(list_.size());
    return FT_OK;
}

FT_STATUS TFtdiW32Api::GetDeviceInfoList(TNode* List, DWORD* Count)
{
    if (!List || !Count)
        return FT_INVALID_PARAMETER;
    std::lock_guard lock(mutex_);
    // Count brings in the room in List and takes out the number copied: with room for 2 and 3
    // cached cables, 2 are copied. The cables come from the last successful CreateDeviceInfoList;
    // without one the result is 0.
    const DWORD n = std::min<DWORD>(*Count, static_cast<DWORD>(list_.size()));
    std::copy_n(list_.begin(), n, List);
    *Count = n;
    return FT_OK;
}

FT_STATUS TFtdiW32Api::Open(int Index, FT_HANDLE* Handle)
{
    if (!Handle)
        return FT_INVALID_PARAMETER;
    *Handle = nullptr;
    // The index counts in a fresh listing, not in the one cached by CreateDeviceInfoList, so it
    // can name another cable if the bus has changed in between.
    std::vector<TNode> list;
    if (!ListDevices(list))
        return FT_DEVICE_NOT_FOUND;
    if (Index < 0 || static_cast<std::size_t>(Index) >= list.size())
        return FT_DEVICE_NOT_FOUND;
    *Handle = Add(TEntry{ list[static_cast<std::size_t>(Index)], nullptr });
    return FT_OK;
}

FT_STATUS TFtdiW32Api::Close(FT_HANDLE Handle)
{
    TEntry entry;
    {
        std::lock_guard lock(mutex_);
        const auto it = handles_.find(reinterpret_cast<std::uintptr_t>(Handle));
        if (it == handles_.end())
            return FT_INVALID_HANDLE;
        // The copy keeps the device and its tty lock after the erase, so the wire is closed first
        // and this copy's hold on the lock ends on return.
        entry = it->second;
        handles_.erase(it);
    }
    if (entry.Device)
        entry.Device->Close();
    return FT_OK;
}

FT_STATUS TFtdiW32Api::GetComPortNumber(FT_HANDLE Handle, std::int32_t* Number)
{
    TEntry entry;
    if (!Number)
        return FT_INVALID_PARAMETER;
    if (!Find(Handle, entry))
        return FT_INVALID_HANDLE;
    *Number = ComPortNumber(entry.Node);
    return FT_OK;
}

FT_STATUS TFtdiW32Api::GetTtyPath(FT_HANDLE Handle, QString* Path)
{
    TEntry entry;
    if (!Path)
        return FT_INVALID_PARAMETER;
    if (!Find(Handle, entry))
        return FT_INVALID_HANDLE;
    *Path = TtyPath(entry.Node);
    return FT_OK;
}

// Answers from the node stored when the handle was made, without asking the chip. Each output may
// be null to skip it.
FT_STATUS TFtdiW32Api::GetDeviceInfo(FT_HANDLE Handle, DWORD* Type, DWORD* Id, char* Serial, char* Description)
{
    TEntry entry;
    if (!Find(Handle, entry))
        return FT_INVALID_HANDLE;
    if (Type)
        *Type = entry.Node.Type;
    if (Id)
        *Id = entry.Node.ID;
    // The whole fixed-size field is copied, so the caller's buffer must be as large as the field,
    // however short the text.
    if (Serial)
        std::memcpy(Serial, entry.Node.SerialNumber, sizeof entry.Node.SerialNumber);
    if (Description)
        std::memcpy(Description, entry.Node.Description, sizeof entry.Node.Description);
    return FT_OK;
}

FT_STATUS TFtdiW32Api::GetDriverVersion(FT_HANDLE Handle, DWORD* Version)
{
    TEntry entry;
    if (!Version)
        return FT_INVALID_PARAMETER;
    if (!Find(Handle, entry))
        return FT_INVALID_HANDLE;
    *Version = DriverVersion();
    return FT_OK;
}

// Opens the first cable that matches and returns its handle; the access, share and creation
// arguments are ignored. Failure returns INVALID_HANDLE_VALUE, not null: ERROR_ACCESS_DENIED when
// the match is in use or cannot be opened, ERROR_FILE_NOT_FOUND when nothing matches. A failed
// match ends the search, so later cables are not tried.
FT_HANDLE TFtdiW32Api::W32_CreateFile(const void* Name, DWORD, DWORD, DWORD, DWORD Flags)
{
    const DWORD how = Flags & (FT_OPEN_BY_SERIAL_NUMBER | FT_OPEN_BY_DESCRIPTION | FT_OPEN_BY_LOCATION);
    std::vector<TNode> list;
    if (ListDevices(list))
        MarkOpen(list);
    for (const TNode& node : list) {
        if (!Matches(node, Name, how))
            continue;
        if (node.Flags & FT_FLAGS_OPENED) {
            TFtdiDevice::SetLastError(Win32::ERROR_ACCESS_DENIED);
            return Win32::INVALID_HANDLE_VALUE;
        }
        // Never take the chip from under a program that uses its tty.
        auto ttyLock = std::make_shared<TDeviceLock>(TtyPath(node));
        // The lock comes before the wire, so the chip is left alone when the tty is in use.
        auto wire = ttyLock->Taken() ? OpenWire(node) : nullptr;
        if (!wire) {
            TFtdiDevice::SetLastError(Win32::ERROR_ACCESS_DENIED);
            return Win32::INVALID_HANDLE_VALUE;
        }
        TFtdiDevice::SetLastError(Win32::ERROR_SUCCESS);
        // The entry takes over the tty lock; dropping it here would let other programs take the
        // tty while the cable is open.
        return Add(TEntry{ node, std::make_shared<TFtdiDevice>(std::move(wire)), std::move(ttyLock) });
    }
    TFtdiDevice::SetLastError(Win32::ERROR_FILE_NOT_FOUND);
    return Win32::INVALID_HANDLE_VALUE;
}

// Refuses a plain handle and leaves it in the table; only Close releases those.
bool TFtdiW32Api::W32_CloseHandle(FT_HANDLE Handle)
{
    TEntry entry;
    if (!Find(Handle, entry) || !entry.Device) {
        TFtdiDevice::SetLastError(Win32::ERROR_INVALID_HANDLE);
        return false;
    }
    Close(Handle);
    return true;
}

// The pattern of the forwarding calls below: when DeviceOf finds nothing it has already set the
// error, so the call just returns false; otherwise the device's own result is passed on.
bool TFtdiW32Api::W32_SetCommMask(FT_HANDLE Handle, DWORD Mask)
{
    const auto device = DeviceOf(Handle);
    return device && device->SetCommMask(Mask);
}

bool TFtdiW32Api::W32_SetCommTimeouts(FT_HANDLE Handle, const Win32::COMMTIMEOUTS& TimeOuts)
{
    const auto device = DeviceOf(Handle);
    return device && device->SetCommTimeouts(TimeOuts);
}

bool TFtdiW32Api::W32_SetCommState(FT_HANDLE Handle, const Win32::DCB& State)
{
    const auto device = DeviceOf(Handle);
    return device && device->SetCommState(State);
}

bool TFtdiW32Api::W32_WaitCommEvent(FT_HANDLE Handle, DWORD* Mask, Win32::OVERLAPPED* Overlapped)
{
    const auto device = DeviceOf(Handle);
    return device && device->WaitCommEvent(Mask, Overlapped);
}

bool TFtdiW32Api::W32_GetOverlappedResult(FT_HANDLE Handle, Win32::OVERLAPPED* Overlapped, DWORD* Transferred,
    bool Wait)
{
    const auto device = DeviceOf(Handle);
    return device && device->GetOverlappedResult(Overlapped, Transferred, Wait);
}

bool TFtdiW32Api::W32_ReadFile(FT_HANDLE Handle, void* Buffer, DWORD Size, DWORD* Transferred,
    Win32::OVERLAPPED* Overlapped)
{
    const auto device = DeviceOf(Handle);
    return device && device->ReadFile(Buffer, Size, Transferred, Overlapped);
}

bool TFtdiW32Api::W32_WriteFile(FT_HANDLE Handle, const void* Buffer, DWORD Size, DWORD* Transferred,
    Win32::OVERLAPPED* Overlapped)
{
    const auto device = DeviceOf(Handle);
    return device && device->WriteFile(Buffer, Size, Transferred, Overlapped);
}

// The code belongs to the calling thread, not to the handle, so ask on the thread whose call
// failed and before its next call.
DWORD TFtdiW32Api::W32_GetLastError(FT_HANDLE)
{
    return TFtdiDevice::LastError();
}

bool TFtdiW32Api::W32_ClearCommError(FT_HANDLE Handle, DWORD* Errors, Win32::COMSTAT* Status)
{
    const auto device = DeviceOf(Handle);
    return device && device->ClearCommError(Errors, Status);
}

bool TFtdiW32Api::W32_GetCommModemStatus(FT_HANDLE Handle, DWORD* ModemStatus)
{
    const auto device = DeviceOf(Handle);
    return device && device->GetCommModemStatus(ModemStatus);
}

bool TFtdiW32Api::W32_PurgeComm(FT_HANDLE Handle, DWORD Flags)
{
    const auto device = DeviceOf(Handle);
    return device && device->PurgeComm(Flags);
}

bool TFtdiW32Api::W32_SetCommBreak(FT_HANDLE Handle)
{
    const auto device = DeviceOf(Handle);
    return device && device->SetBreak(true);
}

bool TFtdiW32Api::W32_ClearCommBreak(FT_HANDLE Handle)
{
    const auto device = DeviceOf(Handle);
    return device && device->SetBreak(false);
}

bool TFtdiW32Api::W32_CancelIo(FT_HANDLE Handle)
{
    const auto device = DeviceOf(Handle);
    return device && device->CancelIo();
}
