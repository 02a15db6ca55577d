/*
 * Opens a udev netlink monitor for tty and whole USB devices and hands its events out one at a
 * time. The constructor does all the setup; when a step of it fails, FMonitor is null, and then
 * Descriptor gives -1 and Next nothing.
 */
#include "platform/devices/TUdevEventSource.h"

#include <QFileInfo>
#include <libudev.h>

TUdevEventSource::TUdevEventSource() : FUdev(udev_new())
{
    if (!FUdev)
        return;
    // The daemon's events carry its properties; without a daemon only the
    // kernel's own events arrive.
    const bool daemon = QFileInfo::exists(QStringLiteral("/run/udev/control"));
    FMonitor = udev_monitor_new_from_netlink(FUdev, daemon ? "udev" : "kernel");
    if (!FMonitor)
        return;
    // The filters go in before receiving is enabled, so that no event of another subsystem gets
    // queued.
    udev_monitor_filter_add_match_subsystem_devtype(FMonitor, "tty", nullptr);
    udev_monitor_filter_add_match_subsystem_devtype(FMonitor, "usb", "usb_device");
    if (udev_monitor_enable_receiving(FMonitor) < 0) {
        udev_monitor_unref(FMonitor);
        FMonitor = nullptr;
    }
}

TUdevEventSource::~TUdevEventSource()
{
    if (FMonitor)
        udev_monitor_unref(FMonitor);
    if (FUdev)
        udev_unref(FUdev);
}

int TUdevEventSource::Descriptor() const
{
    return FMonitor ? udev_monitor_get_fd(FMonitor) : -1;
}

std::optional<TDeviceEvent> TUdevEventSource::Next()
{
    if (!FMonitor)
        return std::nullopt;
    udev_device* device = udev_monitor_receive_device(FMonitor);
    if (!device)
        return std::nullopt;
    const char* subsystem = udev_device_get_subsystem(device);
    const char* action = udev_device_get_action(device);
    // The strings belong to the device, so they are copied before the unref; either may be null.
    TDeviceEvent event{ QString::fromUtf8(subsystem ? subsystem : ""), QString::fromUtf8(action ? action : "") };
    udev_device_unref(device);
    return event;
}
