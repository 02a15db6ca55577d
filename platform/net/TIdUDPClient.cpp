/*
 * Checks the destination, then sends through a socket created on the first valid send and reused
 * afterwards.
 */
#include "platform/net/TIdUDPClient.h"

#include "platform/net/IdStack.h"

#include <QHostAddress>
#include <QUdpSocket>

TIdUDPClient::TIdUDPClient() = default;

TIdUDPClient::~TIdUDPClient() = default;

bool TIdUDPClient::SendBuffer(const QByteArray& Data)
{
    const QHostAddress address(host_);
    // A host name gives a null address and is refused, as no lookup happens here.
    if (address.isNull() || address.protocol() != IdStack::Protocol(ipVersion_) || port_ == 0)
        return false;
    if (!socket_)
        socket_ = std::make_unique<QUdpSocket>();
    return socket_->writeDatagram(Data, address, port_) == Data.size();
}
