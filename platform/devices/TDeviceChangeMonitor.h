#pragma once
#include "platform/devices/TDeviceEventSource.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class QSocketNotifier;

// What a device change means to the list of ports.
enum class TDeviceChange { None, NodesChanged, PortRemoval, PortArrival };

// Turns the device events of a source into port changes: a tty added is a
// port arrival, a tty removed a port removal, a usb device added or removed
// changes the device nodes. Plugging one cable gives a burst of events; the
// burst is reported once, as its weightiest change (arrival before removal
// before nodes changed), after the events have settled.
class TDeviceChangeMonitor : public QObject {
    Q_OBJECT
public:
    static constexpr int SettleMs = 300;

    explicit TDeviceChangeMonitor(std::unique_ptr<TDeviceEventSource> Source, QObject* Parent = nullptr);
    ~TDeviceChangeMonitor() override;

    static TDeviceChange Meaning(const TDeviceEvent& Event);
    // The change of the burst still settling; None when none waits.
    TDeviceChange Pending() const { return FPending; }
    bool Active() const { return FNotifier != nullptr; }

    std::function<void(TDeviceChange)> OnChange;

private:
    void Drain();
    void Report();

    std::unique_ptr<TDeviceEventSource> FSource;
    QSocketNotifier* FNotifier = nullptr;
    QTimer FSettle;
    TDeviceChange FPending = TDeviceChange::None;
};
