#include "mainwindow/BluezObjects.h"

#include "platform/devices/BluezDevices.h"

#include <QDBusArgument>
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

QList<TObject> All(const QDBusConnection& Bus, int TimeoutMs)
{
    QList<TObject> list;
    const QDBusMessage reply = Bus.call(Call(QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                            QStringLiteral("GetManagedObjects")),
        QDBus::Block, TimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String("a{oa{sa{sv}}}"))
        return list;
    const QDBusArgument objects = reply.arguments().at(0).value<QDBusArgument>();
    objects.beginMap();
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
        if (properties.value(QStringLiteral("Adapter")).value<QDBusObjectPath>().path() != Adapter)
            continue;
        if (properties.value(QStringLiteral("Class")).toUInt() == SerialModuleClass
            && !properties.value(QStringLiteral("Paired")).toBool())
            devices.append(object.Path);
    }
    return devices;
}

QString DeviceByAddress(const QList<TObject>& Objects, quint64 Address)
{
    for (const TObject& object : Objects) {
        const auto device = object.Interfaces.find(DeviceInterface);
        if (device != object.Interfaces.end()
            && BluezDevices::ParseAddress(device->value(QStringLiteral("Address")).toString()) == Address)
            return object.Path;
    }
    return {};
}

void Trust(const QDBusConnection& Bus, const QString& Device)
{
    QDBusMessage set = Call(Device, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    set << DeviceInterface << QStringLiteral("Trusted") << QVariant::fromValue(QDBusVariant(true));
    Bus.asyncCall(set);
}

} // namespace BluezObjects
