#pragma once
// Address helpers shared by the TCP and UDP components.
#include "platform/net/IdTypes.h"

#include <QAbstractSocket>
#include <QHostAddress>

namespace IdStack {

// Whether Text is a numeric IPv4 or IPv6 address.
bool IsIP(const QString& Text);
QAbstractSocket::NetworkLayerProtocol Protocol(TIdIPVersion IPVersion);
TIdIPVersion VersionOf(const QHostAddress& Address);
// The address as text; an IPv4 address mapped into IPv6 shows as IPv4.
QString Text(const QHostAddress& Address);

} // namespace IdStack
