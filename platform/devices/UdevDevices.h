#pragma once
#include "platform/devices/TDeviceNode.h"

// The machine's devices as udev reports them (read from sysfs; no udev daemon
// is needed, though its database adds properties when it runs).
namespace UdevDevices {

// Every tty with a device behind it, every rfcomm tty and every parallel
// printer port, each with its chain of parents. Bound rfcomm ttys carry the
// address of their remote Bluetooth device.
QList<TDeviceChain> PortChains();
// Every USB device (not its interfaces), without parents.
QList<TDeviceNode> UsbDevices();

} // namespace UdevDevices
