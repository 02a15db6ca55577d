/*
 * Ties one wish at the shared discovery to an object's lifetime, so that the adapter's count gets
 * one Release for one Want, however often either is called here.
 */
#include "mainwindow/TBluezDiscoveryWish.h"

#include "mainwindow/TBluezDiscovery.h"

TBluezDiscoveryWish::TBluezDiscoveryWish(TBluezDiscovery& Discovery) : FDiscovery(Discovery)
{
}

TBluezDiscoveryWish::~TBluezDiscoveryWish()
{
    Release();
}

void TBluezDiscoveryWish::Want(const QString& Adapter, int CallMs)
{
    if (FReleased || !FAdapter.isEmpty() || Adapter.isEmpty())
        return;
    FAdapter = Adapter;
    FDiscovery.Want(Adapter, CallMs);
}

void TBluezDiscoveryWish::Release()
{
    // Set even when no wish is held, so that a later Want is ignored.
    FReleased = true;
    if (FAdapter.isEmpty())
        return;
    FDiscovery.Release(FAdapter);
    FAdapter.clear();
}

bool TBluezDiscoveryWish::Discovering() const
{
    return !FAdapter.isEmpty() && FDiscovery.Discovering(FAdapter);
}
