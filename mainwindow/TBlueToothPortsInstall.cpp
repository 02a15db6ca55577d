#include "mainwindow/TBlueToothPortsInstall.h"

#include "mainwindow/BluezObjects.h"

#include <QDBusPendingCall>

#include <chrono>

namespace {

const QString AdapterInterface = QStringLiteral("org.bluez.Adapter1");
const QString DeviceInterface = QStringLiteral("org.bluez.Device1");

} // namespace

TBlueToothPortsInstall::TBlueToothPortsInstall(const QDBusConnection& Bus, const TTimes& Times,
    std::function<void()> Finished)
    : TThread(true)
    , FBus(Bus)
    , FTimes(Times)
    , FFinished(std::move(Finished))
{
}

TBlueToothPortsInstall::~TBlueToothPortsInstall()
{
    Stop();
    WaitFor();
}

bool TBlueToothPortsInstall::Discovering() const
{
    std::lock_guard lock(FLock);
    return FDiscovering;
}

void TBlueToothPortsInstall::Stop()
{
    QString adapter;
    QString pairing;
    {
        std::lock_guard lock(FLock);
        if (FStopped)
            return;
        FStopped = true;
        adapter = FDiscovering ? FAdapter : QString();
        FDiscovering = false;
        pairing = FPairing;
    }
    Terminate();
    FWake.notify_all();
    // Neither answer is awaited: BlueZ ends both whatever it says.
    if (!adapter.isEmpty())
        FBus.asyncCall(BluezObjects::Call(adapter, AdapterInterface, QStringLiteral("StopDiscovery")));
    if (!pairing.isEmpty())
        FBus.asyncCall(BluezObjects::Call(pairing, DeviceInterface, QStringLiteral("CancelPairing")));
}

void TBlueToothPortsInstall::Execute()
{
    const QString adapter = BluezObjects::FirstAdapter(BluezDevices::ManagedObjects(FBus, FTimes.CallMs));
    if (!adapter.isEmpty() && !Terminated()) {
        const QDBusMessage started
            = FBus.call(BluezObjects::Call(adapter, AdapterInterface, QStringLiteral("StartDiscovery")), QDBus::Block,
                FTimes.CallMs);
        if (started.type() == QDBusMessage::ReplyMessage) {
            {
                std::lock_guard lock(FLock);
                FAdapter = adapter;
                // Stopped meanwhile, the wait below ends the discovery at once.
                FDiscovering = true;
            }
            WaitForDiscovery();
            for (const QString& device :
                BluezObjects::UnpairedModules(BluezDevices::ManagedObjects(FBus, FTimes.CallMs), adapter)) {
                if (Terminated())
                    break;
                Pair(device);
            }
        }
    }
    Synchronize([this] {
        if (FFinished)
            FFinished();
    });
}

void TBlueToothPortsInstall::WaitForDiscovery()
{
    bool stopDiscovery = false;
    {
        std::unique_lock lock(FLock);
        FWake.wait_for(lock, std::chrono::milliseconds(FTimes.DiscoveryMs), [this] { return FStopped; });
        stopDiscovery = FDiscovering;
        FDiscovering = false;
    }
    if (stopDiscovery)
        FBus.call(BluezObjects::Call(FAdapter, AdapterInterface, QStringLiteral("StopDiscovery")), QDBus::Block,
            FTimes.CallMs);
}

void TBlueToothPortsInstall::Pair(const QString& Device)
{
    {
        std::lock_guard lock(FLock);
        if (FStopped)
            return;
        FPairing = Device;
    }
    // Our agent answers in the main thread, so this thread may wait here.
    QDBusPendingCall pairing
        = FBus.asyncCall(BluezObjects::Call(Device, DeviceInterface, QStringLiteral("Pair")), FTimes.PairMs);
    pairing.waitForFinished();
    {
        std::lock_guard lock(FLock);
        FPairing.clear();
    }
    if (!pairing.isError())
        BluezObjects::Trust(FBus, Device);
}
