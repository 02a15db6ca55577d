#pragma once
#include "link/TCommPortInfo.h"
#include "platform/devices/TBluetoothDevice.h"
#include "platform/devices/TDeviceNode.h"

#include <QList>

#include <functional>
#include <list>

// Turns devices of the kernel's device tree into port entries. Pure: the
// devices and the Bluetooth names come in as data.
namespace PortInfoBuilder {

using TCommEnumerator::TCommPortInfo;
// Remote Bluetooth devices in the order the system knows them; asked only
// when a listed port belongs to a Bluetooth device.
using TBluetoothLookup = std::function<QList<TBluetoothDevice>()>;

// The entry of a tty or printer port given with its parents; false when the
// device is no port to list (a console, a pseudo-terminal, a serial line
// without a UART, a parallel port when `SkipParallel`).
bool BuildPortInfo(const TDeviceChain& Chain, bool SkipParallel, TCommPortInfo& Info);
// The entry of an FTDI chip, named by its USB serial number; false for other
// USB devices and for chips without a serial number.
bool BuildFtdiInfo(const TDeviceNode& UsbDevice, TCommPortInfo& Info);
// What a device calls itself: its USB product text, else the hardware
// database's model name, else `Fallback`.
QString GetDeviceDesc(const TDeviceNode& Node, const QString& Fallback);

// Clears the list and fills it with one entry per port, in the order of the
// chains; Bluetooth ports get the names of their remote devices (when two
// ports share a device, the later one).
void BuildPortList(const QList<TDeviceChain>& Chains, bool SkipParallel, const TBluetoothLookup& Lookup,
    std::list<TCommPortInfo>& List);
// The entry of a device path the user names beside the system's ports (a
// pseudo-terminal, say): a serial port on the system board.
TCommPortInfo BuildExtraPortInfo(const QString& Path);
// Appends an entry for each path not yet in the list, in their order.
void AddExtraPorts(const QStringList& Paths, std::list<TCommPortInfo>& List);
// Appends an entry for each paired device that offers the serial-port profile
// and has no bound rfcomm tty in the list: a port reached through an RFCOMM
// socket, named "bluetooth:" and the device's address.
void AddBluetoothSocketPorts(const QList<TBluetoothDevice>& Devices, std::list<TCommPortInfo>& List);
// Clears the list and fills it with one entry per FTDI chip.
void BuildFtdiList(const QList<TDeviceNode>& UsbDevices, std::list<TCommPortInfo>& List);

} // namespace PortInfoBuilder
