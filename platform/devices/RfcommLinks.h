#pragma once
#include <QMap>

// The kernel's bound RFCOMM ttys (/dev/rfcommN).
namespace RfcommLinks {

// The remote Bluetooth address of each bound rfcomm tty, by its number N.
// Empty when the machine has no Bluetooth or nothing is bound.
QMap<int, quint64> RemoteAddresses();

} // namespace RfcommLinks
