#include "platform/d2xx/FtdiApi.h"

#include "platform/d2xx/LibFtdiApi.h"
#include "platform/serial/TDeviceLock.h"

#include <algorithm>
#include <cstring>

using namespace D2xx;
using Win32::DWORD;

namespace {

std::mutex instanceMutex;
std::shared_ptr<FtdiApi> instance;

bool SameText(const char* Field, std::size_t FieldSize, const char* Text)
{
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
        return Node.LocId == static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(Name));
    default:
        return false;
    }
}

bool SameDevice(const FT_DEVICE_LIST_INFO_NODE& A, const FT_DEVICE_LIST_INFO_NODE& B)
{
    return A.LocId == B.LocId && A.ID == B.ID && std::strncmp(A.SerialNumber, B.SerialNumber, 16) == 0;
}

} // namespace

std::shared_ptr<FtdiApi> FtdiApi::Instance()
{
    std::lock_guard lock(instanceMutex);
    if (!instance)
        instance = std::make_shared<LibFtdiApi>();
    return instance;
}

void FtdiApi::SetInstance(std::shared_ptr<FtdiApi> Api)
{
    std::lock_guard lock(instanceMutex);
    instance = std::move(Api);
}

std::int32_t FtdiApi::ComPortNumber(const TNode&)
{
    return -1;
}

QString FtdiApi::TtyPath(const TNode&)
{
    return {};
}

FT_HANDLE FtdiApi::Add(const TEntry& Entry)
{
    std::lock_guard lock(mutex_);
    const std::uintptr_t id = nextHandle_++;
    handles_[id] = Entry;
    return reinterpret_cast<FT_HANDLE>(id);
}

bool FtdiApi::Find(FT_HANDLE Handle, TEntry& Entry)
{
    std::lock_guard lock(mutex_);
    const auto it = handles_.find(reinterpret_cast<std::uintptr_t>(Handle));
    if (it == handles_.end())
        return false;
    Entry = it->second;
    return true;
}

void FtdiApi::MarkOpen(std::vector<TNode>& List)
{
    std::lock_guard lock(mutex_);
    for (TNode& node : List) {
        node.Flags &= ~FT_FLAGS_OPENED;
        node.ftHandle = nullptr;
        for (const auto& [id, entry] : handles_)
            if (entry.Cable && SameDevice(entry.Node, node)) {
                node.Flags |= FT_FLAGS_OPENED;
                node.ftHandle = reinterpret_cast<FT_HANDLE>(id);
            }
    }
}

FT_STATUS FtdiApi::CreateDeviceInfoList(DWORD* Count)
{
    if (!Count)
        return FT_INVALID_PARAMETER;
    std::vector<TNode> list;
    if (!ListDevices(list))
        return FT_OTHER_ERROR;
    MarkOpen(list);
    std::lock_guard lock(mutex_);
    list_ = std::move(list);
    *Count = static_cast<DWORD>(list_.size());
    return FT_OK;
}

FT_STATUS FtdiApi::GetDeviceInfoList(TNode* List, DWORD* Count)
{
    if (!List || !Count)
        return FT_INVALID_PARAMETER;
    std::lock_guard lock(mutex_);
    const DWORD n = std::min<DWORD>(*Count, static_cast<DWORD>(list_.size()));
    std::copy_n(list_.begin(), n, List);
    *Count = n;
    return FT_OK;
}

FT_STATUS FtdiApi::Open(int Index, FT_HANDLE* Handle)
{
    if (!Handle)
        return FT_INVALID_PARAMETER;
    *Handle = nullptr;
    std::vector<TNode> list;
    if (!ListDevices(list))
        return FT_DEVICE_NOT_FOUND;
    if (Index < 0 || static_cast<std::size_t>(Index) >= list.size())
        return FT_DEVICE_NOT_FOUND;
    *Handle = Add(TEntry{ list[static_cast<std::size_t>(Index)], false, nullptr });
    return FT_OK;
}

FT_STATUS FtdiApi::Close(FT_HANDLE Handle)
{
    TEntry entry;
    {
        std::lock_guard lock(mutex_);
        const auto it = handles_.find(reinterpret_cast<std::uintptr_t>(Handle));
        if (it == handles_.end())
            return FT_INVALID_HANDLE;
        entry = it->second;
        handles_.erase(it);
    }
    return FT_OK;
}

FT_STATUS FtdiApi::GetComPortNumber(FT_HANDLE Handle, std::int32_t* Number)
{
    TEntry entry;
    if (!Number)
        return FT_INVALID_PARAMETER;
    if (!Find(Handle, entry))
        return FT_INVALID_HANDLE;
    *Number = ComPortNumber(entry.Node);
    return FT_OK;
}

FT_STATUS FtdiApi::GetTtyPath(FT_HANDLE Handle, QString* Path)
{
    TEntry entry;
    if (!Path)
        return FT_INVALID_PARAMETER;
    if (!Find(Handle, entry))
        return FT_INVALID_HANDLE;
    *Path = TtyPath(entry.Node);
    return FT_OK;
}

FT_STATUS FtdiApi::GetDeviceInfo(FT_HANDLE Handle, DWORD* Type, DWORD* Id, char* Serial, char* Description)
{
    TEntry entry;
    if (!Find(Handle, entry))
        return FT_INVALID_HANDLE;
    if (Type)
        *Type = entry.Node.Type;
    if (Id)
        *Id = entry.Node.ID;
    if (Serial)
        std::memcpy(Serial, entry.Node.SerialNumber, sizeof entry.Node.SerialNumber);
    if (Description)
        std::memcpy(Description, entry.Node.Description, sizeof entry.Node.Description);
    return FT_OK;
}

FT_STATUS FtdiApi::GetDriverVersion(FT_HANDLE Handle, DWORD* Version)
{
    TEntry entry;
    if (!Version)
        return FT_INVALID_PARAMETER;
    if (!Find(Handle, entry))
        return FT_INVALID_HANDLE;
    *Version = DriverVersion();
    return FT_OK;
}

std::unique_ptr<TFtdiWire> FtdiApi::OpenCable(const void* Name, DWORD How, FT_HANDLE* Handle, std::uint32_t* Error)
{
    std::vector<TNode> list;
    if (ListDevices(list))
        MarkOpen(list);
    for (const TNode& node : list) {
        if (!Matches(node, Name, How))
            continue;
        *Error = Win32::ERROR_ACCESS_DENIED;
        if (node.Flags & FT_FLAGS_OPENED)
            return nullptr;
        // Never take the chip from under a program that uses its tty.
        auto ttyLock = std::make_shared<TDeviceLock>(TtyPath(node));
        auto wire = ttyLock->Taken() ? OpenWire(node) : nullptr;
        if (!wire)
            return nullptr;
        *Error = Win32::ERROR_SUCCESS;
        *Handle = Add(TEntry{ node, true, std::move(ttyLock) });
        return wire;
    }
    *Error = Win32::ERROR_FILE_NOT_FOUND;
    return nullptr;
}
