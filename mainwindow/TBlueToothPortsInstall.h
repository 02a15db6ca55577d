#pragma once
#include "mainwindow/TBluezDiscoveryWish.h"
#include "platform/vcl/TThread.h"

#include <QDBusConnection>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>

// The search for Bluetooth serial modules nearby: a bounded discovery on
// the first adapter, then every unpaired module found (class of device
// exactly 0x1F00) is paired through our agent and trusted; paired devices
// are left alone. The discovery is wished of Discovery, which lives in the
// main thread and serves the re-pairs as well: the wish and its withdrawal
// are handed over to the main thread. Created suspended and started by its
// owner; stopped from the main thread, which withdraws the wish at once and
// cancels a pairing under way. Its last act is a synchronous hand-over of
// Finished to the main thread.
class TBlueToothPortsInstall : public TThread {
public:
    struct TTimes {
        int DiscoveryMs;
        int CallMs;
        int PairMs;
    };

    // Discovery outlives the search.
    TBlueToothPortsInstall(const QDBusConnection& Bus, TBluezDiscovery& Discovery, const TTimes& Times,
        std::function<void()> Finished);
    ~TBlueToothPortsInstall() override;

    // Main thread: withdraws the wish for the discovery, cancels a pairing
    // under way and asks the thread to stop; the worker leaves its wait at
    // once.
    void Stop();
    // Main thread: the adapter discovers on the search's wish.
    bool Discovering() const;

protected:
    void Execute() override;

private:
    // Waits out the discovery time unless stopped first.
    void WaitForDiscovery();
    void Pair(const QString& Device);

    QDBusConnection FBus;
    TTimes FTimes;
    std::function<void()> FFinished;
    // Main thread only: the worker hands its calls over (Queue).
    TBluezDiscoveryWish FDiscovery;
    std::mutex FLock;
    std::condition_variable FWake;
    QString FPairing;
    bool FStopped = false;
};
