#include "mainwindow/TBluezDiscovery.h"

#include "mainwindow/BluezObjects.h"

#include <QCoreApplication>
#include <QDBusPendingCallWatcher>
#include <QPointer>

namespace {

const QString AdapterInterface = QStringLiteral("org.bluez.Adapter1");

} // namespace

TBluezDiscovery::TBluezDiscovery(const QDBusConnection& Bus) : FBus(Bus)
{
}

TBluezDiscovery::~TBluezDiscovery()
{
    for (auto adapter = FAdapters.cbegin(); adapter != FAdapters.cend(); ++adapter)
        if (adapter->Running)
            SendStop(FBus, adapter.key(), adapter->CallMs);
}

void TBluezDiscovery::Want(const QString& Adapter, int CallMs)
{
    TAdapter& state = FAdapters[Adapter];
    state.CallMs = CallMs;
    if (++state.Wishes == 1 && !state.Starting && !state.Running)
        Start(Adapter, state);
}

void TBluezDiscovery::Release(const QString& Adapter)
{
    TAdapter& state = FAdapters[Adapter];
    // One still starting is stopped by its answer.
    if (--state.Wishes > 0 || !state.Running)
        return;
    state.Running = false;
    SendStop(FBus, Adapter, state.CallMs);
}

void TBluezDiscovery::Start(const QString& Adapter, TAdapter& State)
{
    State.Starting = true;
    // The answer outlives this object: a discovery it started after this
    // object was gone is stopped all the same.
    auto* start = new QDBusPendingCallWatcher(
        FBus.asyncCall(BluezObjects::Call(Adapter, AdapterInterface, QStringLiteral("StartDiscovery")), State.CallMs),
        QCoreApplication::instance());
    const QPointer<TBluezDiscovery> self(this);
    connect(start, &QDBusPendingCallWatcher::finished, start,
        [self, bus = FBus, Adapter, callMs = State.CallMs](QDBusPendingCallWatcher* Call) {
            Call->deleteLater();
            if (self)
                self->Started(Adapter, !Call->isError());
            else if (!Call->isError())
                SendStop(bus, Adapter, callMs);
        });
}

void TBluezDiscovery::Started(const QString& Adapter, bool Success)
{
    TAdapter& state = FAdapters[Adapter];
    state.Starting = false;
    // A refusal is no failure to the wishes: the search's discovery, which
    // shares our connection, may run already, and devices show up through
    // it just as well.
    if (!Success)
        return;
    if (state.Wishes > 0)
        state.Running = true;
    else
        SendStop(FBus, Adapter, state.CallMs);
}

void TBluezDiscovery::SendStop(const QDBusConnection& Bus, const QString& Adapter, int CallMs)
{
    Bus.asyncCall(BluezObjects::Call(Adapter, AdapterInterface, QStringLiteral("StopDiscovery")), CallMs);
}
