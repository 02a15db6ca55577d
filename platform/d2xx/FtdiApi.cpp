/*
 * Lists FTDI chips through libftdi1, gives out numbered handles for them and opens a chip for
 * transfers. Each query by index or address scans the buses afresh, and a handle keeps a copy of
 * the chip's facts from that scan in a table guarded by one mutex. Open makes a handle for queries
 * without touching the chip, while OpenCable opens the chip, returns its context and ties the tty
 * lock to the handle. Only handles of the second kind mark a chip as opened in later lists.
 */
#include "platform/d2xx/FtdiApi.h"

#include "platform/serial/TDeviceLock.h"

#include <QDir>
#include <cstring>
#include <ftdi.h>
#include <libusb.h>

using namespace D2xx;
using Win32::DWORD;

namespace {

// Guards the shared pointer below, not the object it points to, which has a mutex of its own.
std::mutex instanceMutex;
std::shared_ptr<FtdiApi> instance;

// Compares with a fixed-size, zero-terminated field. A text that leaves no room for the terminator
// never matches: a 16-byte serial field takes at most 15 characters.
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
        // Here the pointer is itself the number and is never dereferenced, so null simply means
        // location 0.
        return Node.LocId == static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(Name));
    default:
        return false;
    }
}

// The chip's place on the buses: its location id and its name in sysfs.
struct TPlace {
    DWORD LocId = 0;
    QString BusName;
};

// Bus 1 with ports 2 and 3 gives LocId 0x00012300 and BusName "1-2.3". When libusb reports an
// error, depth is negative, the loop is skipped and only the bus part remains.
TPlace PlaceOf(libusb_device* Device)
{
    std::uint8_t ports[7];
    const int depth = libusb_get_port_numbers(Device, ports, sizeof ports);
    const std::uint8_t bus = libusb_get_bus_number(Device);
    TPlace place{ DWORD(bus) << 16, QString::number(bus) + u'-' };
    for (int i = 0; i < depth; ++i) {
        // The location id has room for four levels of four bits; deeper ports go into BusName
        // alone, which is why chips are told apart by that name.
        if (i < 4)
            place.LocId |= DWORD(ports[i] & 0x0F) << (12 - 4 * i);
        place.BusName += (i ? QStringLiteral(".") : QString()) + QString::number(ports[i]);
    }
    return place;
}

// Packs the last two decimal digits into one byte: 15 becomes 0x15, and 123 becomes 0x23.
int ToBcd(int Value)
{
    return ((Value / 10) % 10) << 4 | (Value % 10);
}

// Calls Visit for every chip that libftdi1's default search opens (the
// FT232/245 BM and R, FT2232, FT4232, FT232H and X series products) until
// Visit returns true; false when the buses cannot be read.
template <class TVisit>
bool ForEachChip(ftdi_context* Context, TVisit Visit)
{
    ftdi_device_list* list = nullptr;
    if (ftdi_usb_find_all(Context, &list, 0, 0) < 0)
        return false;
    for (ftdi_device_list* item = list; item; item = item->next)
        if (Visit(item->dev))
            break;
    // Also drops the list's references to the devices, so Visit must not keep the pointer it was
    // given. An opened device holds a reference of its own.
    ftdi_list_free(&list);
    return true;
}

} // namespace

FtdiApi::FtdiApi(QString UsbDevices, QString Devices) : FUsbDevices(std::move(UsbDevices)), FDevices(std::move(Devices))
{
}

FtdiApi::~FtdiApi() = default;

// Made on first use. Callers share ownership, so one who still holds the old object can go on
// using it after SetInstance replaces it.
std::shared_ptr<FtdiApi> FtdiApi::Instance()
{
    std::lock_guard lock(instanceMutex);
    if (!instance)
        instance = std::make_shared<FtdiApi>();
    return instance;
}

void FtdiApi::SetInstance(std::shared_ptr<FtdiApi> Api)
{
    std::lock_guard lock(instanceMutex);
    instance = std::move(Api);
}

// ---------------------------------------------------------------- libftdi1

bool FtdiApi::ListChips(std::vector<TChip>& List)
{
    List.clear();
    ftdi_context* context = ftdi_new();
    if (!context)
        return false;
    const bool ok = ForEachChip(context, [&](libusb_device* device) {
        TChip chip;
        TNode& node = chip.Node;
        libusb_device_descriptor descriptor{};
        // When the descriptor cannot be read the chip is still listed, with an ID of 0, so that it
        // keeps its place in the index order.
        if (libusb_get_device_descriptor(device, &descriptor) == 0)
            node.ID = DWORD(descriptor.idVendor) << 16 | descriptor.idProduct;
        const TPlace place = PlaceOf(device);
        node.LocId = place.LocId;
        chip.BusName = place.BusName;
        // Fails without access to the chip: the texts stay empty.
        ftdi_usb_get_strings(context, device, nullptr, 0, node.Description, sizeof node.Description, node.SerialNumber,
            sizeof node.SerialNumber);
        node.Description[sizeof node.Description - 1] = 0;
        node.SerialNumber[sizeof node.SerialNumber - 1] = 0;
        List.push_back(chip);
        // False asks ForEachChip to go on to the next chip.
        return false;
    });
    // The strings are copied by now, so the context can go. The table is locked only after the
    // slow bus scan, so handle calls on other threads don't wait for USB.
    ftdi_free(context);
    // The chips open here, told by their place and serial number.
    std::lock_guard lock(FMutex);
    // Query handles are passed over: they hold no chip, and counting them would make OpenCable
    // refuse a chip that was merely looked up.
    for (TChip& chip : List)
        for (const auto& [id, entry] : FHandles)
            if (entry.Cable && entry.Chip.BusName == chip.BusName
                && std::strncmp(entry.Chip.Node.SerialNumber, chip.Node.SerialNumber, 16) == 0) {
                chip.Node.Flags |= FT_FLAGS_OPENED;
                chip.Node.ftHandle = reinterpret_cast<FT_HANDLE>(id);
            }
    return ok;
}

// Finds the chip again in a fresh scan, since the device pointers of the earlier list are gone. A
// serial number decides when there is one, otherwise the bus name does; a chip whose serial cannot
// be read is skipped. The caller owns the returned context.
ftdi_context* FtdiApi::OpenChip(const TChip& Chip)
{
    ftdi_context* context = ftdi_new();
    if (!context)
        return nullptr;
    // Lets libftdi1 detach the kernel's serial driver while the chip is in use and attach it again
    // on close.
    context->module_detach_mode = AUTO_DETACH_REATACH_SIO_MODULE;
    const TNode& node = Chip.Node;
    const bool bySerial = node.SerialNumber[0] != 0;
    bool opened = false;
    ForEachChip(context, [&](libusb_device* device) {
        if (bySerial) {
            char serial[sizeof node.SerialNumber] = {};
            if (ftdi_usb_get_strings(context, device, nullptr, 0, nullptr, 0, serial, sizeof serial) != 0
                || std::strncmp(serial, node.SerialNumber, sizeof serial) != 0)
                return false;
        } else if (PlaceOf(device).BusName != Chip.BusName) {
            return false;
        }
        opened = ftdi_usb_open_dev(context, device) == 0;
        // The search ends at the matching chip even if opening it failed; the flag tells the two
        // outcomes apart.
        return true;
    });
    // A chip that opens but refuses its latency timer or the reset to serial mode counts as not
    // opened, and is closed before its context is freed.
    if (!opened || ftdi_set_latency_timer(context, LatencyTimer) != 0
        || ftdi_set_bitmode(context, 0, BITMODE_RESET) != 0) {
        if (opened)
            ftdi_usb_close(context);
        ftdi_free(context);
        return nullptr;
    }
    return context;
}

QString FtdiApi::TtyPath(const TChip& Chip) const
{
    // The chip's first interface, "bus-port.port...:1.0", holds its tty.
    const QStringList ttys = QDir(FUsbDevices + u'/' + Chip.BusName + QStringLiteral(":1.0"))
                                 .entryList({ QStringLiteral("ttyUSB*") }, QDir::Dirs | QDir::NoDotAndDotDot);
    return ttys.isEmpty() ? QString() : FDevices + u'/' + ttys.first();
}

std::int32_t FtdiApi::ComPortNumber(const TChip& Chip) const
{
    // Resolves links so that both sides compare as real paths. The result is empty when there is
    // no tty or its device file doesn't exist.
    const QString tty = QFileInfo(TtyPath(Chip)).canonicalFilePath();
    if (tty.isEmpty())
        return -1;
    const QFileInfoList links
        = QDir(FDevices).entryInfoList({ QStringLiteral("COM*") }, QDir::AllEntries | QDir::System, QDir::Name);
    // "COM12" yields 12, while names such as "COM" or "COMx" fail the conversion and are skipped.
    // Links come in name order, so if COM10 and COM2 both lead to the tty, 10 is returned.
    for (const QFileInfo& link : links) {
        bool ok = false;
        const int number = link.fileName().mid(3).toInt(&ok);
        if (ok && number > 0 && link.canonicalFilePath() == tty)
            return number;
    }
    return -1;
}

// ---------------------------------------------------------------- handles

FT_HANDLE FtdiApi::Add(const TEntry& Entry)
{
    std::lock_guard lock(FMutex);
    // Numbers count upward from 0x1000 and aren't reused after Close, so an old handle cannot come
    // to mean a newer entry.
    const std::uintptr_t id = FNextHandle++;
    FHandles[id] = Entry;
    return reinterpret_cast<FT_HANDLE>(id);
}

// Copies the entry out, so callers work on it without holding the mutex and a Close on another
// thread cannot pull it away. The copy shares the tty lock, which lives until the last copy is
// gone.
bool FtdiApi::Find(FT_HANDLE Handle, TEntry& Entry)
{
    std::lock_guard lock(FMutex);
    const auto it = FHandles.find(reinterpret_cast<std::uintptr_t>(Handle));
    if (it == FHandles.end())
        return false;
    Entry = it->second;
    return true;
}

FT_STATUS FtdiApi::GetDeviceList(std::vector<TNode>& List)
{
    List.clear();
    std::vector<TChip> chips;
    if (!ListChips(chips))
        return FT_OTHER_ERROR;
    for (const TChip& chip : chips)
        List.push_back(chip.Node);
    return FT_OK;
}

FT_STATUS FtdiApi::Open(int Index, FT_HANDLE* Handle)
{
    if (!Handle)
        return FT_INVALID_PARAMETER;
    *Handle = nullptr;
    // The index counts in this new scan, so it matches an earlier GetDeviceList only while the
    // attached chips stay the same.
    std::vector<TChip> chips;
    if (!ListChips(chips) || Index < 0 || static_cast<std::size_t>(Index) >= chips.size())
        return FT_DEVICE_NOT_FOUND;
    *Handle = Add(TEntry{ chips[static_cast<std::size_t>(Index)], false, nullptr });
    return FT_OK;
}

// Erasing the entry lets go of its tty lock but leaves the ftdi context alone. A cable's context
// therefore has to be closed first, or another program could take the tty while the chip is still
// in use.
FT_STATUS FtdiApi::Close(FT_HANDLE Handle)
{
    std::lock_guard lock(FMutex);
    return FHandles.erase(reinterpret_cast<std::uintptr_t>(Handle)) ? FT_OK : FT_INVALID_HANDLE;
}

FT_STATUS FtdiApi::GetComPortNumber(FT_HANDLE Handle, std::int32_t* Number)
{
    TEntry entry;
    if (!Number)
        return FT_INVALID_PARAMETER;
    if (!Find(Handle, entry))
        return FT_INVALID_HANDLE;
    *Number = ComPortNumber(entry.Chip);
    return FT_OK;
}

FT_STATUS FtdiApi::GetTtyPath(FT_HANDLE Handle, QString* Path)
{
    TEntry entry;
    if (!Path)
        return FT_INVALID_PARAMETER;
    if (!Find(Handle, entry))
        return FT_INVALID_HANDLE;
    *Path = TtyPath(entry.Chip);
    return FT_OK;
}

FT_STATUS FtdiApi::GetDeviceInfo(FT_HANDLE Handle, DWORD* Id, char* Serial, char* Description)
{
    TEntry entry;
    if (!Find(Handle, entry))
        return FT_INVALID_HANDLE;
    const TNode& node = entry.Chip.Node;
    if (Id)
        *Id = node.ID;
    // Copies the whole fixed-size field, terminator included, so the buffer must have the full
    // size even for a short text.
    if (Serial)
        std::memcpy(Serial, node.SerialNumber, sizeof node.SerialNumber);
    if (Description)
        std::memcpy(Description, node.Description, sizeof node.Description);
    return FT_OK;
}

FT_STATUS FtdiApi::GetDriverVersion(FT_HANDLE Handle, DWORD* Version)
{
    TEntry entry;
    if (!Version)
        return FT_INVALID_PARAMETER;
    if (!Find(Handle, entry))
        return FT_INVALID_HANDLE;
    // Version 1.5.0 is reported as 0x00010500.
    const ftdi_version_info version = ftdi_get_library_version();
    *Version = DWORD(ToBcd(version.major)) << 16 | DWORD(ToBcd(version.minor)) << 8 | DWORD(ToBcd(version.micro));
    return FT_OK;
}

ftdi_context* FtdiApi::OpenCable(const void* Name, DWORD How, FT_HANDLE* Handle, std::uint32_t* Error)
{
    std::vector<TChip> chips;
    // A failed scan leaves the list empty, so it ends as "file not found" below.
    ListChips(chips);
    for (const TChip& chip : chips) {
        if (!Matches(chip.Node, Name, How))
            continue;
        *Error = Win32::ERROR_ACCESS_DENIED;
        // The error is set beforehand and covers each refusal from here on: chip already open, tty
        // held, or OpenChip failing. The first match decides; later chips are not tried.
        if (chip.Node.Flags & FT_FLAGS_OPENED)
            return nullptr;
        // Never take the chip from under a program that uses its tty.
        auto ttyLock = std::make_shared<TDeviceLock>(TtyPath(chip));
        // The lock comes before the open because opening detaches the serial driver, and the tty
        // to be locked disappears with it.
        ftdi_context* context = ttyLock->Taken() ? OpenChip(chip) : nullptr;
        if (!context)
            return nullptr;
        *Error = Win32::ERROR_SUCCESS;
        *Handle = Add(TEntry{ chip, true, std::move(ttyLock) });
        return context;
    }
    *Error = Win32::ERROR_FILE_NOT_FOUND;
    return nullptr;
}
