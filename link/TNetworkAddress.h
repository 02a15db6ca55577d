#pragma once
#include "platform/net/IdTypes.h"

#include <QString>

// Where a WLAN module is: its IP address as text (the key it is found by),
// the name it was reached by, and the address family.
struct TNetworkAddress {
    QString Address;
    QString Host;
    TIdIPVersion IPVersion = Id_IPv4;

    TNetworkAddress() = default;
    TNetworkAddress(const QString& Text, TIdIPVersion Version) : Address(Text), Host(Text), IPVersion(Version) {}
    TNetworkAddress(const QString& AAddress, const QString& AHost, TIdIPVersion Version)
        : Address(AAddress)
        , Host(AHost)
        , IPVersion(Version)
    {
    }
};
