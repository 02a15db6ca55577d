/*
 * Asks BlueZ over D-Bus for its object tree and reduces it to a list of Bluetooth devices.
 * KnownDevices calls ManagedObjects, which blocks the calling thread for the reply and unpacks it,
 * then keeps the objects with a device interface and turns their address text into a number with
 * ParseAddress.
 */
#include "platform/devices/BluezDevices.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QVariantMap>

namespace BluezDevices {
namespace {

// The serial-port profile's service class.
const QString SerialPortUuid = QStringLiteral("00001101-0000-1000-8000-00805f9b34fb");

// Accepts ASCII digits only; QChar's own digit test would also pass digits of other scripts.
bool IsHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace

quint64 ParseAddress(const QString& Text)
{
    const QStringList bytes = Text.split(u':');
    if (bytes.size() != 6)
        return 0;
    quint64 address = 0;
    for (const QString& byte : bytes) {
        if (byte.size() != 2 || !IsHexDigit(byte[0]) || !IsHexDigit(byte[1]))
            return 0;
        const uint value = byte.toUInt(nullptr, 16);
        // The first byte ends up most significant: 0x0016 followed by A4 gives 0x0016A4.
        address = address << 8 | value;
    }
    return address;
}

QList<TObject> ManagedObjects(const QDBusConnection& Bus, int TimeoutMs)
{
    QList<TObject> list;
    const QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), QStringLiteral("/"),
        QStringLiteral("org.freedesktop.DBus.ObjectManager"), QStringLiteral("GetManagedObjects"));
    // An error or a time-out comes back as a message that is not a ReplyMessage. The signature is
    // checked before unpacking, since the reads below rely on exactly this nesting and on a first
    // argument being there.
    const QDBusMessage reply = Bus.call(call, QDBus::Block, TimeoutMs);
    // Objects -> interfaces -> properties.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String("a{oa{sa{sv}}}"))
        return list;
    const QDBusArgument objects = reply.arguments().at(0).value<QDBusArgument>();
    objects.beginMap();
    // atEnd refers to the innermost map open at that moment, so each begin needs its matching end
    // before the outer loop tests again.
    while (!objects.atEnd()) {
        TObject object;
        QDBusObjectPath path;
        objects.beginMapEntry();
        objects >> path;
        object.Path = path.path();
        objects.beginMap();
        while (!objects.atEnd()) {
            QString interface;
            QVariantMap properties;
            objects.beginMapEntry();
            objects >> interface >> properties;
            objects.endMapEntry();
            object.Interfaces.insert(interface, properties);
        }
        objects.endMap();
        objects.endMapEntry();
        list.append(object);
    }
    objects.endMap();
    return list;
}

QList<TBluetoothDevice> KnownDevices(const QDBusConnection& Bus, int TimeoutMs)
{
    QList<TBluetoothDevice> devices;
    for (const TObject& object : ManagedObjects(Bus, TimeoutMs)) {
        const auto found = object.Interfaces.constFind(QStringLiteral("org.bluez.Device1"));
        // Adapters and other objects without the device interface are skipped.
        if (found == object.Interfaces.cend())
            continue;
        const QVariantMap& properties = *found;
        TBluetoothDevice device;
        device.Address = ParseAddress(properties.value(QStringLiteral("Address")).toString());
        device.Name = properties.value(QStringLiteral("Alias")).toString();
        if (device.Name.isEmpty())
            device.Name = properties.value(QStringLiteral("Name")).toString();
        device.Paired = properties.value(QStringLiteral("Paired")).toBool();
        device.SerialPort
            = properties.value(QStringLiteral("UUIDs")).toStringList().contains(SerialPortUuid, Qt::CaseInsensitive);
        // Zero marks an address that did not parse, so such a device is dropped.
        if (device.Address != 0)
            devices.append(device);
    }
    return devices;
}

} // namespace BluezDevices
