#pragma once
// Types of the network components: address families, connection states, the
// socket binding a datagram arrived on, and the status event.
#include "platform/vcl/TClosure.h"

#include <QString>
#include <cstdint>

class TObject;

enum TIdIPVersion : std::uint8_t { Id_IPv4 = 0, Id_IPv6 = 1 };

enum TIdStatus : std::uint8_t {
    hsResolving = 0,
    hsConnecting = 1,
    hsConnected = 2,
    hsDisconnecting = 3,
    hsDisconnected = 4,
    hsStatusText = 5,
};

using TIdPort = std::uint16_t;

// The socket a datagram arrived on: the sender's address and port, the local
// port and the address family.
struct TIdSocketHandle {
    QString PeerIP;
    TIdPort PeerPort = 0;
    TIdPort Port = 0;
    TIdIPVersion IPVersion = Id_IPv4;
};

using TIdStatusEvent = TClosure<void(TObject* ASender, TIdStatus AStatus, const QString& AStatusText)>;
