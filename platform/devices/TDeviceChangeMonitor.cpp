/*
 * Runs from the source's descriptor to OnChange: readable input calls Drain, which classifies
 * events with Meaning, keeps the weightiest in FPending and restarts FSettle; its time-out calls
 * Report.
 */
#include "platform/devices/TDeviceChangeMonitor.h"

#include <QSocketNotifier>
#include <algorithm>

TDeviceChangeMonitor::TDeviceChangeMonitor(std::unique_ptr<TDeviceEventSource> Source, QObject* Parent)
    : QObject(Parent)
    , FSource(std::move(Source))
{
    FSettle.setSingleShot(true);
    FSettle.setInterval(SettleMs);
    connect(&FSettle, &QTimer::timeout, this, &TDeviceChangeMonitor::Report);
    // Without a usable descriptor there is no notifier, so Active stays false and Drain is not
    // triggered.
    if (!FSource || FSource->Descriptor() < 0)
        return;
    FNotifier = new QSocketNotifier(FSource->Descriptor(), QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TDeviceChangeMonitor::Drain);
}

TDeviceChangeMonitor::~TDeviceChangeMonitor() = default;

TDeviceChange TDeviceChangeMonitor::Meaning(const TDeviceEvent& Event)
{
    const bool add = Event.Action == QLatin1String("add");
    const bool remove = Event.Action == QLatin1String("remove");
    if (Event.Subsystem == QLatin1String("tty"))
        return add ? TDeviceChange::PortArrival : remove ? TDeviceChange::PortRemoval : TDeviceChange::None;
    if (Event.Subsystem == QLatin1String("usb") && (add || remove))
        return TDeviceChange::NodesChanged;
    return TDeviceChange::None;
}

void TDeviceChangeMonitor::Drain()
{
    bool any = false;
    while (const std::optional<TDeviceEvent> event = FSource->Next()) {
        const TDeviceChange change = Meaning(*event);
        if (change == TDeviceChange::None)
            continue;
        // Relies on the order of the TDeviceChange values: a removal followed by an arrival stays
        // an arrival.
        FPending = std::max(FPending, change);
        any = true;
    }
    // Each relevant batch restarts the 300 ms wait; ignored events do not prolong it.
    if (any)
        FSettle.start();
}

void TDeviceChangeMonitor::Report()
{
    const TDeviceChange change = FPending;
    // Cleared before the callback, so Pending already gives None inside OnChange.
    FPending = TDeviceChange::None;
    if (change != TDeviceChange::None && OnChange)
        OnChange(change);
}
