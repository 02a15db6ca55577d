#pragma once
#include "platform/vcl/TThread.h"

#include <QDBusConnection>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>

// The search for Bluetooth serial modules nearby: one bounded discovery on
// the first adapter, then every unpaired module found (class of device
// exactly 0x1F00) is paired through our agent and trusted; paired devices
// are left alone. Created suspended and started by its owner; stopped from
// the main thread by ending the discovery (and a pairing under way). Its
// last act is a synchronous hand-over of Finished to the main thread.
class TBlueToothPortsInstall : public TThread {
public:
    struct TTimes {
        int DiscoveryMs;
        int CallMs;
        int PairMs;
    };

    TBlueToothPortsInstall(const QDBusConnection& Bus, const TTimes& Times, std::function<void()> Finished);
    ~TBlueToothPortsInstall() override;

    // Main thread: ends the discovery, cancels a pairing under way and asks
    // the thread to stop; the worker leaves its wait at once.
    void Stop();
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
    mutable std::mutex FLock;
    std::condition_variable FWake;
    QString FAdapter;
    QString FPairing;
    bool FDiscovering = false;
    bool FStopped = false;
};
