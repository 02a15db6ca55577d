#pragma once
#include "mainwindow/TBlueToothPortsInstall.h"

#include <QDBusConnection>
#include <QObject>

#include <memory>
#include <vector>

class TBluezAgent;
class TBluezDiscovery;
class TBluezRediscovery;
namespace TCommEnumerator {
struct TCommPortInfo;
}

// Pairing of Bluetooth serial modules through BlueZ: the background search
// (at most one at a time) and the pairing of one device the user connects
// through. Both go through our own agent, which answers the modules' PIN.
// Without a bus or BlueZ nothing happens, and no call waits longer than its
// time limit.
class TBluetoothPairing : public QObject {
    Q_OBJECT
public:
    // The PIN the serial modules expect, and how long a search listens.
    static constexpr const char* Pin = "1234";
    static constexpr TBlueToothPortsInstall::TTimes DefaultTimes{ 12000, 3000, 30000 };

    explicit TBluetoothPairing(const QDBusConnection& Bus, QObject* Parent = nullptr);
    ~TBluetoothPairing() override;

    TBlueToothPortsInstall::TTimes Times = DefaultTimes;

    // Starts a search when Enabled and none runs (a finished one is freed).
    void Start(bool Enabled);
    // Ends the search's discovery and asks it to stop, and cancels a
    // pairing under way (one waiting for its device to come back fails).
    void Stop();
    // A search object exists and has not finished.
    bool Searching() const;
    TBlueToothPortsInstall* Search() const { return FSearch.get(); }
    // Pairs the device of the first listed port with that name and a
    // Bluetooth address; asynchronous, the device is trusted once paired.
    // A device BlueZ lists as paired is paired anew: its key may be one the
    // device no longer has.
    void PairPortByName(const QString& Name, const std::vector<TCommEnumerator::TCommPortInfo>& Ports);
    void PairDevice(quint64 Address);
    const TBluezAgent* Agent() const { return FAgent; }
    int SearchesStarted() const { return FSearchesStarted; }

Q_SIGNALS:
    void SearchFinished();
    // The end of each pairing PairDevice asks for: the device's object and
    // whether it is paired now. Device is empty when BlueZ listed no device
    // of the address or did not answer in time.
    void DevicePaired(const QString& Device, bool Paired);

private:
    bool RegisterAgent();
    void Pair(const QString& Device);

    QDBusConnection FBus;
    TBluezAgent* FAgent = nullptr;
    bool FAgentRegistered = false;
    // The adapters' discovery the search and the re-pairs ask for; it
    // outlives them.
    std::unique_ptr<TBluezDiscovery> FDiscovery;
    std::unique_ptr<TBlueToothPortsInstall> FSearch;
    int FSearchesStarted = 0;
    // The device PairDevice is pairing; empty when none.
    QString FPairing;
    // The last paired device PairDevice brought back to pair it anew.
    std::unique_ptr<TBluezRediscovery> FRediscovery;
};
