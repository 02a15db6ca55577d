#pragma once
#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QHash>
#include <QObject>

// The discovery of BlueZ adapters on behalf of our connection to the bus,
// the one place that starts and stops it. BlueZ keeps one discovery per
// client and adapter: it refuses a second start from the same client as in
// progress, also while the client's stop awaits its answer, and the
// client's first stop ends it, whoever asked for it. So the search and the
// re-pairs ask here instead (through TBluezDiscoveryWish): the adapter's
// discovery starts with the first wish and stops once no wish is left.
// Asynchronous; a call waits at most the time given with the wish. Main
// thread only.
class TBluezDiscovery : public QObject {
    Q_OBJECT
public:
    explicit TBluezDiscovery(const QDBusConnection& Bus);
    // Ends every discovery that runs.
    ~TBluezDiscovery() override;

    void Want(const QString& Adapter, int CallMs);
    // Withdraws one wish Want made for the adapter.
    void Release(const QString& Adapter);
    // BlueZ has started the adapter's discovery for us and it is not stopped.
    bool Discovering(const QString& Adapter) const;

private:
    struct TAdapter {
        int Wishes = 0;
        int CallMs = 0;
        // Our StartDiscovery awaits its answer.
        bool Starting = false;
        // Our StartDiscovery was answered with success and not yet stopped.
        bool Running = false;
        // Our StopDiscovery awaits its answer.
        bool Stopping = false;
    };

    void Start(const QString& Adapter, TAdapter& State);
    void Started(const QString& Adapter, bool Success);
    void Stop(const QString& Adapter, TAdapter& State);
    void Stopped(const QString& Adapter);
    static QDBusPendingCall SendStop(const QDBusConnection& Bus, const QString& Adapter, int CallMs);

    QDBusConnection FBus;
    QHash<QString, TAdapter> FAdapters;
};
