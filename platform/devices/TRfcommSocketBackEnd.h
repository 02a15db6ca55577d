#pragma once
#include "platform/serial/TTermiosBackEnd.h"

#include <functional>
#include <mutex>

// A paired Bluetooth device that offers the serial-port profile but has no
// bound rfcomm tty, reached through an RFCOMM socket of our own. Its port
// name is "bluetooth:" and the device's address ("bluetooth:00:16:A4:12:34:56").
// The socket carries the bytes as the line would; it has no line settings,
// no break and no modem lines, so setting them does nothing and succeeds.
class TRfcommSocketBackEnd : public TTermiosBackEnd {
public:
    // Makes a connected, non-blocking socket to a device: its descriptor, or
    // the errno of the failure negated.
    using TConnector = std::function<int(quint64 Address)>;

    // Connects with Connect, by default through the kernel's RFCOMM sockets.
    explicit TRfcommSocketBackEnd(TConnector Connect = {});

    static QString PortName(quint64 Address);
    // The device a port name stands for; 0 when the name is no such port.
    static quint64 AddressOf(const QString& Name);
    // The RFCOMM connection to the device's serial-port channel, ended when
    // the device does not answer in time.
    static int ConnectRfcomm(quint64 Address);

    std::uint32_t Open(const QString& Name) override;
    std::uint32_t Close() override;
    std::uint32_t SetLine(const Win32::DCB& State) override;
    std::uint32_t Purge(bool Input, bool Output) override;

private:
    const TConnector FConnect;
    std::mutex FSocketMutex;
    int FSocket = -1;
};
