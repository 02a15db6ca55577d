#pragma once
#include "platform/devices/TBluetoothDevice.h"

#include <QDBusConnection>
#include <QList>
#include <QMap>
#include <QVariantMap>

// Remote Bluetooth devices known to BlueZ, read over D-Bus.
namespace BluezDevices {

// "00:16:A4:12:34:56" as one number (0x0016A4123456); 0 for any other text.
quint64 ParseAddress(const QString& Text);

struct TObject {
    QString Path;
    // Interface name -> its properties.
    QMap<QString, QVariantMap> Interfaces;
};

// Everything BlueZ's object manager lists; empty when BlueZ does not answer
// within `TimeoutMs` or answers with something else.
QList<TObject> ManagedObjects(const QDBusConnection& Bus, int TimeoutMs);

// The devices of every adapter in BlueZ's object order, each named by its
// alias (its name when it has no alias), paired or not, with or without the
// serial-port profile. Empty when BlueZ does not answer
// within `TimeoutMs` or answers with something else.
QList<TBluetoothDevice> KnownDevices(const QDBusConnection& Bus, int TimeoutMs);

} // namespace BluezDevices
