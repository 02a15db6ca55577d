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
    // While our stop awaits its answer, BlueZ would refuse the start as in
    // progress: the stop's answer starts it.
    if (++state.Wishes == 1 && !state.Starting && !state.Running && !state.Stopping)
        Start(Adapter, state);
}

void TBluezDiscovery::Release(const QString& Adapter)
{
    TAdapter& state = FAdapters[Adapter];
    // One still starting is stopped by its answer.
    if (--state.Wishes > 0 || !state.Running)
        return;
    Stop(Adapter, state);
}

bool TBluezDiscovery::Discovering(const QString& Adapter) const
{
    return FAdapters.value(Adapter).Running;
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
    // A refusal (an adapter switched off, say) is no failure to the wishes:
    // they wait out their time all the same, and a later first wish tries
    // again.
    if (!Success)
        return;
    if (state.Wishes > 0)
        state.Running = true;
    else
        Stop(Adapter, state);
}

void TBluezDiscovery::Stop(const QString& Adapter, TAdapter& State)
{
    State.Running = false;
    State.Stopping = true;
    auto* stop = new QDBusPendingCallWatcher(SendStop(FBus, Adapter, State.CallMs), this);
    connect(stop, &QDBusPendingCallWatcher::finished, this, [this, Adapter](QDBusPendingCallWatcher* Call) {
        Call->deleteLater();
        Stopped(Adapter);
    });
}

void TBluezDiscovery::Stopped(const QString& Adapter)
{
    TAdapter& state = FAdapters[Adapter];
    state.Stopping = false;
    // Answered or timed out, the stop is over: a wish made meanwhile
    // starts the discovery anew.
    if (state.Wishes > 0)
        Start(Adapter, state);
}

QDBusPendingCall TBluezDiscovery::SendStop(const QDBusConnection& Bus, const QString& Adapter, int CallMs)
{
    return Bus.asyncCall(BluezObjects::Call(Adapter, AdapterInterface, QStringLiteral("StopDiscovery")), CallMs);
}
