#pragma once
#include "platform/devices/TDeviceEventSource.h"

struct udev;
struct udev_monitor;

// The device events of tty and usb devices, from udev's monitor: through the
// udev daemon where one runs, else straight from the kernel.
class TUdevEventSource : public TDeviceEventSource {
public:
    TUdevEventSource();
    ~TUdevEventSource() override;
    TUdevEventSource(const TUdevEventSource&) = delete;
    TUdevEventSource& operator=(const TUdevEventSource&) = delete;

    int Descriptor() const override;
    std::optional<TDeviceEvent> Next() override;

private:
    udev* FUdev = nullptr;
    udev_monitor* FMonitor = nullptr;
};
