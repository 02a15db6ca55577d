/*
 * Runs the background search and the pairing of single devices from the main thread, both after
 * RegisterAgent has put the agent on the bus. PairDevice pairs an unpaired device directly; a
 * paired one first goes through a rediscovery, whose result is handed to Pair. The outcome arrives
 * later through DevicePaired, because waiting here would block the thread in which the agent must
 * answer.
 */
#include "mainwindow/TBluetoothPairing.h"

#include "link/TCommPortInfo.h"
#include "mainwindow/BluezObjects.h"
#include "mainwindow/TBluezAgent.h"
#include "mainwindow/TBluezDiscovery.h"
#include "mainwindow/TBluezRediscovery.h"

#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>

TBluetoothPairing::TBluetoothPairing(const QDBusConnection& Bus, QObject* Parent)
    : QObject(Parent)
    , FBus(Bus)
    , FAgent(new TBluezAgent(QString::fromLatin1(Pin), this))
    , FDiscovery(std::make_unique<TBluezDiscovery>(Bus))
{
}

TBluetoothPairing::~TBluetoothPairing()
{
    // Destroying the search joins its worker, which must happen while the discovery and this
    // object's signals still exist.
    FSearch.reset();
    if (FAgentRegistered)
        FBus.unregisterObject(QString::fromLatin1(TBluezAgent::Path));
}

bool TBluetoothPairing::RegisterAgent()
{
    if (FAgentRegistered)
        return true;
    // The object is exported before BlueZ is told of it, so that BlueZ's first call finds it
    // there.
    if (!FBus.isConnected()
        || !FBus.registerObject(QString::fromLatin1(TBluezAgent::Path), FAgent, QDBusConnection::ExportAllSlots))
        return false;
    FAgentRegistered = true;
    QDBusMessage registration = BluezObjects::Call(QStringLiteral("/org/bluez"),
        QStringLiteral("org.bluez.AgentManager1"), QStringLiteral("RegisterAgent"));
    // This capability tells BlueZ that the agent can both enter and show a code.
    registration << QVariant::fromValue(QDBusObjectPath(QString::fromLatin1(TBluezAgent::Path)))
                 << QStringLiteral("KeyboardDisplay");
    FBus.asyncCall(registration, Times.CallMs);
    return true;
}

bool TBluetoothPairing::Searching() const
{
    return FSearch && !FSearch->Finished();
}

void TBluetoothPairing::Start(bool Enabled)
{
    // A finished search is freed here and not in its callback: the worker is still waiting for
    // that callback to return, and the destructor would wait for the worker.
    if (FSearch && FSearch->Finished())
        FSearch.reset();
    // RegisterAgent is tested last, so a disabled start or a running search does not touch the
    // bus.
    if (!Enabled || FSearch || !RegisterAgent())
        return;
    FSearch = std::make_unique<TBlueToothPortsInstall>(FBus, *FDiscovery, Times, [this] { emit SearchFinished(); });
    ++FSearchesStarted;
    FSearch->Start();
}

void TBluetoothPairing::Stop()
{
    if (FSearch)
        FSearch->Stop();
    if (FRediscovery)
        FRediscovery->Stop();
    // FPairing is not cleared here; the handler in Pair does that when the call ends, and reports
    // the result.
    if (!FPairing.isEmpty())
        FBus.asyncCall(
            BluezObjects::Call(FPairing, QStringLiteral("org.bluez.Device1"), QStringLiteral("CancelPairing")),
            Times.CallMs);
}

void TBluetoothPairing::PairPortByName(const QString& Name, const std::vector<TCommEnumerator::TCommPortInfo>& Ports)
{
    if (Name.isEmpty())
        return;
    for (const TCommEnumerator::TCommPortInfo& port : Ports)
        if (port.BluetoothAddress != 0 && port.Name == Name) {
            PairDevice(port.BluetoothAddress);
            return;
        }
}

void TBluetoothPairing::PairDevice(quint64 Address)
{
    if (Address == 0 || !RegisterAgent())
        return;
    // Blocks this thread until BlueZ answers or the call's time limit passes.
    const BluezObjects::TDevice device
        = BluezObjects::DeviceByAddress(BluezDevices::ManagedObjects(FBus, Times.CallMs), Address);
    // BlueZ lists no such device, or did not answer in time: nothing to pair.
    if (device.Path.isEmpty()) {
        emit DevicePaired(QString(), false);
        return;
    }
    if (!device.Paired) {
        Pair(device.Path);
        return;
    }
    if (FRediscovery)
        FRediscovery->Stop();
    FRediscovery = std::make_unique<TBluezRediscovery>(FBus, *FDiscovery, device.Adapter, device.Path, Address);
    // Connected before Start, so an early end is not missed. The path handed back is the one to
    // pair; an empty one means that the device did not return.
    connect(FRediscovery.get(), &TBluezRediscovery::Finished, this, [this, device](const QString& Returned) {
        if (Returned.isEmpty())
            emit DevicePaired(device.Path, false);
        else
            Pair(Returned);
    });
    FRediscovery->Start(Times.DiscoveryMs, Times.CallMs);
}

void TBluetoothPairing::Pair(const QString& Device)
{
    FPairing = Device;
    // Never awaited here: our agent answers in this thread.
    auto* watcher = new QDBusPendingCallWatcher(
        FBus.asyncCall(BluezObjects::Call(Device, QStringLiteral("org.bluez.Device1"), QStringLiteral("Pair")),
            Times.PairMs),
        this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, Device](QDBusPendingCallWatcher* Call) {
        const bool paired = !Call->isError();
        // A later Pair may have put another device here meanwhile; its entry must stay, so that
        // Stop can still cancel it.
        if (FPairing == Device)
            FPairing.clear();
        if (paired)
            BluezObjects::Trust(FBus, Device);
        // The watcher is still sending its signal, so it may only be deleted once control is back
        // in the event loop.
        Call->deleteLater();
        emit DevicePaired(Device, paired);
    });
}
