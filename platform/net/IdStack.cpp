/*
 * Parses addresses and sorts them by family, counting an IPv4 address mapped into IPv6 as IPv4.
 */
#include "platform/net/IdStack.h"

namespace IdStack {

bool IsIP(const QString& Text)
{
    QHostAddress address;
    return address.setAddress(Text);
}

QAbstractSocket::NetworkLayerProtocol Protocol(TIdIPVersion IPVersion)
{
    return IPVersion == Id_IPv6 ? QAbstractSocket::IPv6Protocol : QAbstractSocket::IPv4Protocol;
}

TIdIPVersion VersionOf(const QHostAddress& Address)
{
    bool mapped = false;
    Address.toIPv4Address(&mapped);
    return mapped ? Id_IPv4 : Id_IPv6;
}

QString Text(const QHostAddress& Address)
{
    bool mapped = false;
    const quint32 v4 = Address.toIPv4Address(&mapped);
    return mapped ? QHostAddress(v4).toString() : Address.toString();
}

} // namespace IdStack
