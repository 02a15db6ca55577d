/*
 * Sends one ioctl on a short-lived RFCOMM control socket and decodes the records in its buffer
 * into a map from tty number to remote address. A failed socket or ioctl gives an empty map, just
 * as having no records does.
 */
#include "platform/devices/RfcommLinks.h"

#include <QByteArray>

#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace RfcommLinks {
namespace {

// The kernel's records of the RFCOMM device list request (Linux ABI).
constexpr int AddressFamilyBluetooth = 31;
constexpr int ProtocolRfcomm = 3;
constexpr unsigned long RequestDeviceList = _IOR('R', 211, int);
constexpr std::uint16_t MaxDevices = 256;

struct TRfcommDeviceInfo {
    std::int16_t Id;
    std::uint32_t Flags;
    std::uint16_t State;
    std::uint8_t Source[6];
    std::uint8_t Destination[6];
    std::uint8_t Channel;
};
// Records are copied as raw bytes, so the layout must hold: two padding bytes after Id and one
// after Channel make 24.
static_assert(sizeof(TRfcommDeviceInfo) == 24 && offsetof(TRfcommDeviceInfo, Destination) == 16);

struct TRfcommListHeader {
    std::uint16_t Count;
    TRfcommDeviceInfo First[1];
};
// Count takes two bytes, but the alignment of Flags moves the first record to offset 4.
constexpr std::size_t ListOffset = offsetof(TRfcommListHeader, First);

} // namespace

QMap<int, quint64> RemoteAddresses()
{
    QMap<int, quint64> addresses;
    const int control = ::socket(AddressFamilyBluetooth, SOCK_RAW | SOCK_CLOEXEC, ProtocolRfcomm);
    if (control < 0)
        return addresses;
    // Room for the header and 256 records: 4 + 256 * 24 = 6148 bytes.
    QByteArray request(int(ListOffset + MaxDevices * sizeof(TRfcommDeviceInfo)), '\0');
    const std::uint16_t asked = MaxDevices;
    std::memcpy(request.data(), &asked, sizeof asked);
    const int result = ::ioctl(control, RequestDeviceList, request.data());
    ::close(control);
    if (result < 0)
        return addresses;
    std::uint16_t count = 0;
    std::memcpy(&count, request.constData(), sizeof count);
    // The second test keeps the reads inside the buffer whatever count it holds.
    for (std::uint16_t i = 0; i < count && i < MaxDevices; ++i) {
        TRfcommDeviceInfo info;
        std::memcpy(&info, request.constData() + ListOffset + i * sizeof info, sizeof info);
        quint64 address = 0;
        // The bytes lie least significant first, so reading starts at the last: 56 34 12 A4 16 00
        // becomes 0x0016A4123456.
        for (int b = 5; b >= 0; --b)
            address = address << 8 | info.Destination[b];
        addresses.insert(info.Id, address);
    }
    return addresses;
}

} // namespace RfcommLinks
