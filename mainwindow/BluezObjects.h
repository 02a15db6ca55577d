#pragma once
#include "platform/devices/BluezDevices.h"

#include <QDBusConnection>
#include <QList>

// The few questions the pairing asks of what BlueZ's object manager lists
// (BluezDevices::ManagedObjects).
namespace BluezObjects {

using TObject = BluezDevices::TObject;

// The class of device of the Bluetooth serial modules the program pairs.
constexpr quint32 SerialModuleClass = 0x1F00;

// The first adapter's path; empty without one.
QString FirstAdapter(const QList<TObject>& Objects);
// The unpaired devices of the adapter whose class is exactly a serial module's.
QStringList UnpairedModules(const QList<TObject>& Objects, const QString& Adapter);
// A device as BlueZ lists it: its object and the adapter that knows it.
struct TDevice {
    // Empty when BlueZ lists no such device.
    QString Path;
    QString Adapter;
    bool Paired = false;
};
// The device with that address.
TDevice DeviceByAddress(const QList<TObject>& Objects, quint64 Address);

QDBusMessage Call(const QString& Path, const QString& Interface, const QString& Method);
// Sets the device's Trusted property (asynchronously).
void Trust(const QDBusConnection& Bus, const QString& Device);

} // namespace BluezObjects
