/*
 * Searches for modules and pairs them one after another on a worker thread, with blocking bus
 * calls bounded by FTimes. The worker and Stop share FStopped and FPairing, both guarded by FLock,
 * while the discovery wish is touched only from the main thread.
 */
#include "mainwindow/TBlueToothPortsInstall.h"

#include "mainwindow/BluezObjects.h"

#include <QDBusPendingCall>

#include <chrono>

namespace {

const QString DeviceInterface = QStringLiteral("org.bluez.Device1");

} // namespace

TBlueToothPortsInstall::TBlueToothPortsInstall(const QDBusConnection& Bus, TBluezDiscovery& Discovery,
    const TTimes& Times, std::function<void()> Finished)
    : TThread(true)
    , FBus(Bus)
    , FTimes(Times)
    , FFinished(std::move(Finished))
    , FDiscovery(Discovery)
{
}

TBlueToothPortsInstall::~TBlueToothPortsInstall()
{
    // The order matters: once the worker has been stopped and has ended, it can queue nothing
    // more, so the removal below catches everything.
    Stop();
    WaitFor();
    // Hand-overs of the worker not yet run would find this object gone.
    RemoveQueuedEvents(this);
}

bool TBlueToothPortsInstall::Discovering() const
{
    return FDiscovery.Discovering();
}

void TBlueToothPortsInstall::Stop()
{
    QString pairing;
    {
        // Pair checks FStopped and sets FPairing under the same lock, so either Stop sees the
        // device or Pair sees the stop.
        std::lock_guard lock(FLock);
        if (FStopped)
            return;
        FStopped = true;
        pairing = FPairing;
    }
    Terminate();
    FWake.notify_all();
    // The worker's wish, still on its way, comes to nothing.
    FDiscovery.Release();
    // Not awaited: BlueZ ends the pairing whatever it says.
    if (!pairing.isEmpty())
        FBus.asyncCall(BluezObjects::Call(pairing, DeviceInterface, QStringLiteral("CancelPairing")));
}

void TBlueToothPortsInstall::Execute()
{
    const QString adapter = BluezObjects::FirstAdapter(BluezDevices::ManagedObjects(FBus, FTimes.CallMs));
    if (!adapter.isEmpty() && !Terminated()) {
        Queue([this, adapter] { FDiscovery.Want(adapter, FTimes.CallMs); });
        WaitForDiscovery();
        Queue([this] { FDiscovery.Release(); });
        // The objects are read afresh, because modules found during the discovery are missing from
        // the first answer.
        for (const QString& device :
            BluezObjects::UnpairedModules(BluezDevices::ManagedObjects(FBus, FTimes.CallMs), adapter)) {
            if (Terminated())
                break;
            Pair(device);
        }
    }
    // Reached without an adapter and after a stop too, so the owner hears of the end in those
    // cases as well.
    Synchronize([this] {
        if (FFinished)
            FFinished();
    });
}

void TBlueToothPortsInstall::WaitForDiscovery()
{
    std::unique_lock lock(FLock);
    // The predicate also catches a stop that came before the wait began, and ignores spurious
    // wake-ups.
    FWake.wait_for(lock, std::chrono::milliseconds(FTimes.DiscoveryMs), [this] { return FStopped; });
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
