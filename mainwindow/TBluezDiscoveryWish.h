#pragma once
#include <QString>

class TBluezDiscovery;

// One wish for an adapter's discovery, made at most once and withdrawn at
// most once, at the latest when it goes. Once withdrawn it is made no more:
// a wish handed over from a worker after its owner was stopped comes to
// nothing. Main thread only, like the discovery it asks.
class TBluezDiscoveryWish {
public:
    explicit TBluezDiscoveryWish(TBluezDiscovery& Discovery);
    ~TBluezDiscoveryWish();
    TBluezDiscoveryWish(const TBluezDiscoveryWish&) = delete;
    TBluezDiscoveryWish& operator=(const TBluezDiscoveryWish&) = delete;

    void Want(const QString& Adapter, int CallMs);
    void Release();
    // The wish is held and the adapter discovers.
    bool Discovering() const;

private:
    TBluezDiscovery& FDiscovery;
    // The adapter of the wish held; empty when none is.
    QString FAdapter;
    bool FReleased = false;
};
