#include "platform/devices/TRfcommSocketBackEnd.h"

#include "platform/devices/BluezDevices.h"
#include "platform/serial/SerialErrno.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Win32;

namespace {

const QString NamePrefix = QStringLiteral("bluetooth:");

// The kernel's RFCOMM socket address (Linux ABI).
constexpr int AddressFamilyBluetooth = 31;
constexpr int ProtocolRfcomm = 3;
struct TRfcommAddress {
    sa_family_t Family;
    std::uint8_t Device[6]; // least significant byte first
    std::uint8_t Channel;
};
static_assert(sizeof(TRfcommAddress) == 10);

// Serial-port modules serve the profile on the first channel.
constexpr std::uint8_t SerialPortChannel = 1;
// Paging a device that is off ends after about five seconds; an answer
// takes longer only when the device hangs.
constexpr int ConnectTimeoutMs = 15000;

int Failed(int Socket, int Error)
{
    ::close(Socket);
    return -Error;
}

// A device out of reach is not connected, as an unplugged cable is not.
std::uint32_t FromConnect(int Error)
{
    switch (Error) {
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ETIMEDOUT:
    case ECONNREFUSED:
    case ECONNRESET:
        return ERROR_DEVICE_NOT_CONNECTED;
    default:
        return SerialErrno::FromOpen(Error);
    }
}

} // namespace

TRfcommSocketBackEnd::TRfcommSocketBackEnd(TConnector Connect)
    : FConnect(Connect ? std::move(Connect) : TConnector(&TRfcommSocketBackEnd::ConnectRfcomm))
{
}

QString TRfcommSocketBackEnd::PortName(quint64 Address)
{
    QStringList bytes;
    for (int shift = 40; shift >= 0; shift -= 8)
        bytes << QStringLiteral("%1").arg((Address >> shift) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    return NamePrefix + bytes.join(u':');
}

quint64 TRfcommSocketBackEnd::AddressOf(const QString& Name)
{
    if (!Name.startsWith(NamePrefix))
        return 0;
    return BluezDevices::ParseAddress(Name.mid(NamePrefix.size()));
}

int TRfcommSocketBackEnd::ConnectRfcomm(quint64 Address)
{
    const int socket = ::socket(AddressFamilyBluetooth, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, ProtocolRfcomm);
    if (socket < 0)
        // A machine without Bluetooth has no such device.
        return errno == EAFNOSUPPORT || errno == EPROTONOSUPPORT ? -ENODEV : -errno;
    TRfcommAddress address{};
    address.Family = AddressFamilyBluetooth;
    for (int i = 0; i < 6; ++i)
        address.Device[i] = static_cast<std::uint8_t>(Address >> (8 * i));
    address.Channel = SerialPortChannel;
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return socket;
    if (errno != EINPROGRESS && errno != EAGAIN)
        return Failed(socket, errno);
    pollfd connecting{ socket, POLLOUT, 0 };
    int ready = 0;
    do
        ready = ::poll(&connecting, 1, ConnectTimeoutMs);
    while (ready < 0 && errno == EINTR);
    if (ready <= 0)
        return Failed(socket, ready == 0 ? ETIMEDOUT : errno);
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
        return Failed(socket, errno);
    return error ? Failed(socket, error) : socket;
}

std::uint32_t TRfcommSocketBackEnd::Open(const QString& Name)
{
    const quint64 address = AddressOf(Name);
    if (address == 0)
        return ERROR_FILE_NOT_FOUND;
    const int socket = FConnect(address);
    if (socket < 0)
        return FromConnect(-socket);
    const std::uint32_t result = Adopt(socket);
    if (result == ERROR_SUCCESS) {
        std::lock_guard lock(FSocketMutex);
        FSocket = socket;
    }
    return result;
}

std::uint32_t TRfcommSocketBackEnd::Close()
{
    {
        std::lock_guard lock(FSocketMutex);
        FSocket = -1;
    }
    return TTermiosBackEnd::Close();
}

std::uint32_t TRfcommSocketBackEnd::SetLine(const DCB&)
{
    // Nothing to set; the answer still tells whether the device is there.
    std::uint32_t lines = 0;
    return ModemLines(lines);
}

std::uint32_t TRfcommSocketBackEnd::Purge(bool Input, bool Output)
{
    // A socket has no input queue to flush: what waits in it is read away.
    if (Input) {
        std::lock_guard lock(FSocketMutex);
        char scratch[512];
        while (FSocket >= 0 && ::recv(FSocket, scratch, sizeof scratch, MSG_DONTWAIT) > 0) {}
    }
    return TTermiosBackEnd::Purge(Input, Output);
}
