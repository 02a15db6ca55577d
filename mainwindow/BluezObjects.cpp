/*
 * Answers the pairing's questions from a list of BlueZ objects the caller already holds, and
 * builds the D-Bus messages sent back. The lookups go by the interfaces an object carries, so
 * adapters and devices can share one list. Nothing is cached here, so the answers are as current
 * as the list passed in.
 */
#include "mainwindow/BluezObjects.h"

#include "platform/devices/BluezDevices.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>

namespace BluezObjects {

namespace {

const QString Service = QStringLiteral("org.bluez");
const QString AdapterInterface = QStringLiteral("org.bluez.Adapter1");
const QString DeviceInterface = QStringLiteral("org.bluez.Device1");

} // namespace

QDBusMessage Call(const QString& Path, const QString& Interface, const QString& Method)
{
    return QDBusMessage::createMethodCall(Service, Path, Interface, Method);
}

QString FirstAdapter(const QList<TObject>& Objects)
{
    for (const TObject& object : Objects)
        if (object.Interfaces.contains(AdapterInterface))
            return object.Path;
    return {};
}

QStringList UnpairedModules(const QList<TObject>& Objects, const QString& Adapter)
{
    QStringList devices;
    for (const TObject& object : Objects) {
        const auto device = object.Interfaces.find(DeviceInterface);
        if (device == object.Interfaces.end())
            continue;
        const QVariantMap& properties = *device;
        // An absent Adapter property reads as an empty path, which does not match a real adapter.
        if (properties.value(QStringLiteral("Adapter")).value<QDBusObjectPath>().path() != Adapter)
            continue;
        // An absent Class reads as 0 and rules the device out; an absent Paired reads as false and
        // keeps it.
        if (properties.value(QStringLiteral("Class")).toUInt() == SerialModuleClass
            && !properties.value(QStringLiteral("Paired")).toBool())
            devices.append(object.Path);
    }
    return devices;
}

TDevice DeviceByAddress(const QList<TObject>& Objects, quint64 Address)
{
    for (const TObject& object : Objects) {
        const auto device = object.Interfaces.find(DeviceInterface);
        // Addresses are compared as numbers, and the first match in list order wins.
        if (device != object.Interfaces.end()
            && BluezDevices::ParseAddress(device->value(QStringLiteral("Address")).toString()) == Address)
            return { object.Path, device->value(QStringLiteral("Adapter")).value<QDBusObjectPath>().path(),
                device->value(QStringLiteral("Paired")).toBool() };
    }
    return {};
}

void Trust(const QDBusConnection& Bus, const QString& Device)
{
    QDBusMessage set = Call(Device, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    // Set expects its value as a D-Bus variant; a bare bool would give the message the wrong
    // signature.
    set << DeviceInterface << QStringLiteral("Trusted") << QVariant::fromValue(QDBusVariant(true));
    // The pending reply is dropped, so the caller neither waits nor learns the outcome.
    Bus.asyncCall(set);
}

} // namespace BluezObjects
