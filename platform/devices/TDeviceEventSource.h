#pragma once
#include <QString>
#include <optional>

// One device event of the kernel: the device's subsystem ("tty", "usb") and
// what happened to it ("add", "remove", ...).
struct TDeviceEvent {
    QString Subsystem;
    QString Action;
};

// Where device events come from: a descriptor that turns readable when
// events wait, and the events themselves.
class TDeviceEventSource {
public:
    virtual ~TDeviceEventSource() = default;
    // -1 when the source could not be opened.
    virtual int Descriptor() const = 0;
    // The next waiting event; none when nothing waits.
    virtual std::optional<TDeviceEvent> Next() = 0;
};
