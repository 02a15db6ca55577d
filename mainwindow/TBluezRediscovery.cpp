/*
 * Removes a device from its BlueZ adapter, then has the adapter discover until an InterfacesAdded
 * signal brings the same address again. Start subscribes, arms the timer and sends the removal,
 * whose successful answer makes the discovery wish. The signal, the timer, a failed removal and
 * Stop all meet in Finish, where the first call ends the wait and reports.
 */
#include "mainwindow/TBluezRediscovery.h"

#include "mainwindow/BluezObjects.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>

namespace {

const QString AdapterInterface = QStringLiteral("org.bluez.Adapter1");
const QString DeviceInterface = QStringLiteral("org.bluez.Device1");

} // namespace

TBluezRediscovery::TBluezRediscovery(const QDBusConnection& Bus, TBluezDiscovery& Discovery, const QString& Adapter,
    const QString& Device, quint64 Address)
    : FBus(Bus)
    , FDiscovery(Discovery)
    , FAdapter(Adapter)
    , FDevice(Device)
    , FAddress(Address)
{
    FTimeout.setSingleShot(true);
    connect(&FTimeout, &QTimer::timeout, this, [this] { Finish({}); });
}

TBluezRediscovery::~TBluezRediscovery()
{
    // The discovery wish needs no call here: its own destructor withdraws it.
    Listen(false);
}

bool TBluezRediscovery::Listen(bool On)
{
    const QString service = QStringLiteral("org.bluez");
    const QString path = QStringLiteral("/");
    const QString manager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
    const QString added = QStringLiteral("InterfacesAdded");
    const char* slot = SLOT(OnInterfacesAdded(QDBusMessage));
    if (On)
        FListening = FBus.connect(service, path, manager, added, this, slot);
    else if (FListening)
        FListening = !FBus.disconnect(service, path, manager, added, this, slot);
    // Tells whether the subscription stands, so it is false after a successful disconnect.
    return FListening;
}

void TBluezRediscovery::Start(int TimeoutMs, int CallMs)
{
    FCallMs = CallMs;
    // Listening before the removal, a return cannot slip by.
    if (!Listen(true)) {
        // Finished is emitted from within Start here, so it has to be connected before Start is
        // called.
        Finish({});
        return;
    }
    // The limit runs from here and so covers the wait for the removal's answer too.
    FTimeout.start(TimeoutMs);
    auto* removal = new QDBusPendingCallWatcher(
        FBus.asyncCall(BluezObjects::Call(FAdapter, AdapterInterface, QStringLiteral("RemoveDevice"))
                << QVariant::fromValue(QDBusObjectPath(FDevice)),
            FCallMs),
        this);
    connect(removal, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* Call) {
        Call->deleteLater();
        // Ended meanwhile, its wish was withdrawn already and is made no more.
        if (Call->isError())
            Finish({});
        else
            FDiscovery.Want(FAdapter, FCallMs);
    });
}

void TBluezRediscovery::OnInterfacesAdded(const QDBusMessage& Message)
{
    const QVariantList arguments = Message.arguments();
    if (FFinished || arguments.size() != 2)
        return;
    const auto interfaces = qdbus_cast<QMap<QString, QVariantMap>>(arguments.at(1));
    const auto device = interfaces.constFind(DeviceInterface);
    // Matched by address, since the device's old object is gone; the path reported is the one the
    // signal carries.
    if (device != interfaces.cend()
        && BluezDevices::ParseAddress(device->value(QStringLiteral("Address")).toString()) == FAddress)
        Finish(arguments.at(0).value<QDBusObjectPath>().path());
}

void TBluezRediscovery::Stop()
{
    Finish({});
}

void TBluezRediscovery::Finish(const QString& Device)
{
    if (FFinished)
        return;
    // Set before the signal goes out, so that a Stop called from a Finished handler does nothing.
    FFinished = true;
    FTimeout.stop();
    Listen(false);
    FDiscovery.Release();
    emit Finished(Device);
}
