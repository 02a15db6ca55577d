/*
 * Subscribes to logind's sleep and shutdown signals and keeps its inhibitors as file descriptors,
 * each in force while its descriptor is open. Start asks for the delay inhibitor; PrepareForSleep
 * gives it up once OnSleep has returned and asks again on waking, while SetBlockShutdown looks
 * after the block inhibitor. The answers reach Inhibit's callback later, so a wanted flag beside
 * each descriptor says whether an arriving one is still to be kept.
 */
#include "platform/system/TLogindSession.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>

namespace {

const QString Service = QStringLiteral("org.freedesktop.login1");
const QString Path = QStringLiteral("/org/freedesktop/login1");
const QString Manager = QStringLiteral("org.freedesktop.login1.Manager");
const QString Who = QStringLiteral("PELM-VUSK");

} // namespace

TLogindSession::TLogindSession(QDBusConnection Bus, QObject* Parent) : QObject(Parent), FBus(std::move(Bus))
{
}

TLogindSession::~TLogindSession()
{
    if (FStarted && FBus.isConnected()) {
        FBus.disconnect(Service, Path, Manager, QStringLiteral("PrepareForSleep"), this, SLOT(PrepareForSleep(bool)));
        FBus.disconnect(Service, Path, Manager, QStringLiteral("PrepareForShutdown"), this,
            SLOT(PrepareForShutdown(bool)));
    }
}

void TLogindSession::Start()
{
    if (FStarted || !FBus.isConnected())
        return;
    FStarted = true;
    // The slots are bound by their text signatures: a renamed slot or a changed parameter still
    // compiles, but the connection then fails at run time.
    FBus.connect(Service, Path, Manager, QStringLiteral("PrepareForSleep"), this, SLOT(PrepareForSleep(bool)));
    FBus.connect(Service, Path, Manager, QStringLiteral("PrepareForShutdown"), this, SLOT(PrepareForShutdown(bool)));
    FDelayWanted = true;
    Inhibit(QStringLiteral("sleep:shutdown"), QStringLiteral("The controller is disconnected first"),
        QStringLiteral("delay"), FDelay, FDelayWanted);
}

void TLogindSession::SetBlockShutdown(bool On)
{
    // A repeated request sends no second call and releases nothing twice.
    if (On == FBlockWanted)
        return;
    FBlockWanted = On;
    if (!On) {
        Release(FBlock);
        return;
    }
    if (FStarted)
        Inhibit(QStringLiteral("shutdown"), QStringLiteral("A calibration of the controller runs"),
            QStringLiteral("block"), FBlock, FBlockWanted);
}

void TLogindSession::Inhibit(const QString& What, const QString& Why, const QString& Mode,
    QDBusUnixFileDescriptor& Target, const bool& StillWanted)
{
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Manager, QStringLiteral("Inhibit"));
    call << What << Who << Why << Mode;
    auto* watcher = new QDBusPendingCallWatcher(FBus.asyncCall(call), this);
    // Target and StillWanted refer to members of this object; with it as the context, the callback
    // cannot run after they are gone.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, &Target, &StillWanted] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *watcher;
        // Let go at once when it was given up while the answer was on its way.
        if (reply.isError() || !StillWanted || Target.isValid())
            return;
        Target = reply.value();
        if (OnInhibitorsChanged)
            OnInhibitorsChanged();
    });
}

void TLogindSession::Release(QDBusUnixFileDescriptor& Inhibitor)
{
    if (!Inhibitor.isValid())
        return;
    // Closing our copy of the descriptor ends the inhibitor.
    Inhibitor = QDBusUnixFileDescriptor();
    if (OnInhibitorsChanged)
        OnInhibitorsChanged();
}

void TLogindSession::PrepareForSleep(bool Starting)
{
    if (Starting) {
        if (OnSleep)
            OnSleep();
        // Cleared before the release, so that an Inhibit answer still on its way is dropped and
        // does not delay the sleep.
        FDelayWanted = false;
        Release(FDelay);
        return;
    }
    FDelayWanted = true;
    Inhibit(QStringLiteral("sleep:shutdown"), QStringLiteral("The controller is disconnected first"),
        QStringLiteral("delay"), FDelay, FDelayWanted);
    // The new inhibitor is only asked for by now, so DelayHeld may still be false inside OnWake.
    if (OnWake)
        OnWake();
}

void TLogindSession::PrepareForShutdown(bool Starting)
{
    if (Starting && OnShutdown)
        OnShutdown();
}
