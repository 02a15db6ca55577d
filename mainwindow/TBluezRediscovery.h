#pragma once
#include "mainwindow/TBluezDiscoveryWish.h"

#include <QDBusConnection>
#include <QObject>
#include <QTimer>

class QDBusMessage;
class TBluezDiscovery;

// Brings back, without its pairing, a device that BlueZ lists as paired, so
// that it can be paired anew (BlueZ refuses to pair a paired device, even
// when the device has lost its key): the device is removed from its
// adapter, which forgets the key and drops the device's object, and the
// adapter then discovers (through Discovery, shared with the search) until
// BlueZ lists the address again or the time limit passes. Asynchronous
// throughout; reports once.
class TBluezRediscovery : public QObject {
    Q_OBJECT
public:
    TBluezRediscovery(const QDBusConnection& Bus, TBluezDiscovery& Discovery, const QString& Adapter,
        const QString& Device, quint64 Address);
    // Withdraws its wish for the discovery, without a report.
    ~TBluezRediscovery() override;

    void Start(int TimeoutMs, int CallMs);
    // Gives up the wait: reported as not found.
    void Stop();

Q_SIGNALS:
    // The object BlueZ lists for the address again; empty when the device
    // did not come back.
    void Finished(const QString& Device);

private Q_SLOTS:
    void OnInterfacesAdded(const QDBusMessage& Message);

private:
    void Finish(const QString& Device);
    bool Listen(bool On);

    QDBusConnection FBus;
    TBluezDiscoveryWish FDiscovery;
    QString FAdapter;
    QString FDevice;
    quint64 FAddress;
    int FCallMs = 0;
    QTimer FTimeout;
    bool FListening = false;
    bool FFinished = false;
};
