/*
 * Lists FTDI chips through libftdi1 and opens one of them as a wire for transfers. ListDevices
 * fills nodes, and the caller hands such a node back to OpenWire or TtyPath, which find the chip
 * again from its serial number or location id. No state is kept between calls: each scan has its
 * own context, which is freed here unless it goes to a LibFtdiWire.
 */
#include "platform/d2xx/LibFtdiApi.h"

#include "platform/d2xx/LibFtdiWire.h"

#include <QDir>
#include <cstring>
#include <ftdi.h>
#include <libusb.h>

using namespace D2xx;

namespace {

// Puts the bus in bits 16 and up and the first four ports below it, four bits each: bus 1 with
// ports 2 and 3 gives 0x00012300. TtyPath reads this layout back, so the two must change together.
DWORD LocationOf(libusb_device* Device)
{
    std::uint8_t ports[7];
    const int depth = libusb_get_port_numbers(Device, ports, sizeof ports);
    DWORD location = DWORD(libusb_get_bus_number(Device)) << 16;
    for (int i = 0; i < depth && i < 4; ++i)
        location |= DWORD(ports[i] & 0x0F) << (12 - 4 * i);
    return location;
}

// Tells the chip type from the release number in the USB descriptor. The high byte decides, except
// that the BM type needs exactly 0x0400: 0x0401 is unknown, while 0x0601 still counts as a 232R.
DWORD TypeOf(std::uint16_t BcdDevice)
{
    switch (BcdDevice & 0xFF00) {
    case 0x0400:
        return BcdDevice == 0x0400 ? FT_DEVICE_BM : FT_DEVICE_UNKNOWN;
    case 0x0500:
        return FT_DEVICE_2232C;
    case 0x0600:
        return FT_DEVICE_232R;
    case 0x0700:
        return FT_DEVICE_2232H;
    case 0x0800:
        return FT_DEVICE_4232H;
    case 0x0900:
        return FT_DEVICE_232H;
    case 0x1000:
        return FT_DEVICE_X_SERIES;
    default:
        return FT_DEVICE_UNKNOWN;
    }
}

// Keeps only the last two decimal digits, one to each half of the byte: 12 becomes 0x12.
int ToBcd(int Value)
{
    return ((Value / 10) % 10) << 4 | (Value % 10);
}

// Calls Visit for every FTDI chip on the buses; false when they cannot be
// read.
template <class TVisit>
bool ForEachChip(ftdi_context* Context, TVisit Visit)
{
    ftdi_device_list* list = nullptr;
    if (ftdi_usb_find_all(Context, &list, 0, 0) < 0)
        return false;
    for (ftdi_device_list* item = list; item; item = item->next)
        if (Visit(item->dev))
            break;
    ftdi_list_free(&list);
    return true;
}

} // namespace

LibFtdiApi::~LibFtdiApi() = default;

bool LibFtdiApi::ListDevices(std::vector<TNode>& List)
{
    List.clear();
    ftdi_context* context = ftdi_new();
    if (!context)
        return false;
    const bool ok = ForEachChip(context, [&](libusb_device* device) {
        // Zeroed first, so a chip whose descriptor or texts cannot be read is still listed with ID
        // 0 or empty strings.
        TNode node{};
        libusb_device_descriptor descriptor{};
        if (libusb_get_device_descriptor(device, &descriptor) == 0) {
            node.ID = DWORD(descriptor.idVendor) << 16 | descriptor.idProduct;
            node.Type = TypeOf(descriptor.bcdDevice);
        }
        node.LocId = LocationOf(device);
        // Fails without access to the chip: the texts stay empty.
        ftdi_usb_get_strings(context, device, nullptr, 0, node.Description, sizeof node.Description, node.SerialNumber,
            sizeof node.SerialNumber);
        node.Description[sizeof node.Description - 1] = 0;
        node.SerialNumber[sizeof node.SerialNumber - 1] = 0;
        List.push_back(node);
        // Keeps the scan going to the last chip.
        return false;
    });
    ftdi_free(context);
    return ok;
}

// Scans again and takes the chip with the node's serial number, or with its location id when the
// serial is empty. Null means that the chip was not found, could not be opened or refused its
// setup.
std::unique_ptr<TFtdiWire> LibFtdiApi::OpenWire(const TNode& Node)
{
    ftdi_context* context = ftdi_new();
    if (!context)
        return nullptr;
    context->module_detach_mode = AUTO_DETACH_REATACH_SIO_MODULE;
    const bool bySerial = Node.SerialNumber[0] != 0;
    bool opened = false;
    ForEachChip(context, [&](libusb_device* device) {
        if (bySerial) {
            char serial[sizeof Node.SerialNumber] = {};
            if (ftdi_usb_get_strings(context, device, nullptr, 0, nullptr, 0, serial, sizeof serial) != 0
                || std::strncmp(serial, Node.SerialNumber, sizeof serial) != 0)
                return false;
        } else if (LocationOf(device) != Node.LocId) {
            return false;
        }
        opened = ftdi_usb_open_dev(context, device) == 0;
        // Stops at the match whether or not the open worked, so no other chip is tried in its
        // place.
        return true;
    });
    if (!opened || ftdi_set_latency_timer(context, LibFtdiWire::LatencyTimer) != 0
        || ftdi_set_bitmode(context, 0, BITMODE_RESET) != 0) {
        // Only an opened chip needs closing; the context is freed either way.
        if (opened)
            ftdi_usb_close(context);
        ftdi_free(context);
        return nullptr;
    }
    return std::make_unique<LibFtdiWire>(context);
}

QString LibFtdiApi::TtyPath(const TNode& Node)
{
    // The chip's first interface in sysfs, "bus-port.port...:1.0", holds its tty.
    QString name = QString::number((Node.LocId >> 16) & 0xFF) + u'-';
    // Turns the location id back into the sysfs name: 0x00012300 becomes "1-2.3". Ports count from
    // 1, so a zero digit marks the end of the path.
    for (int shift = 12; shift >= 0; shift -= 4) {
        const DWORD port = (Node.LocId >> shift) & 0x0F;
        if (port == 0)
            break;
        name += (shift == 12 ? QString() : QStringLiteral(".")) + QString::number(port);
    }
    const QStringList ttys = QDir(QStringLiteral("/sys/bus/usb/devices/%1:1.0").arg(name))
                                 .entryList({ QStringLiteral("ttyUSB*") }, QDir::Dirs | QDir::NoDotAndDotDot);
    // Empty when the folder is missing or holds no tty, as when the kernel's serial driver isn't
    // attached to the chip.
    return ttys.isEmpty() ? QString() : QStringLiteral("/dev/") + ttys.first();
}

// One byte for each part, so 1.5.0 reads as 0x00010500.
DWORD LibFtdiApi::DriverVersion() const
{
    const ftdi_version_info version = ftdi_get_library_version();
    return DWORD(ToBcd(version.major)) << 16 | DWORD(ToBcd(version.minor)) << 8 | DWORD(ToBcd(version.micro));
}
