#pragma once
#include "link/TCommPortInfo.h"

#include <list>

// The ports the machine has, for the port menu and the connection settings.
namespace TCommEnumerator {

// Clears the list and fills it with the serial ports present (on-board ports,
// USB-serial adapters, bound Bluetooth serial ports, paired Bluetooth devices
// with the serial-port profile but no bound port) and, without
// `skipParallel`, the parallel printer ports; unsorted. The device paths in
// the environment variable PELM_EXTRA_PORTS (separated by colons) follow as
// serial ports, those that exist.
void GetPortList(std::list<TCommPortInfo>& list, bool skipParallel);
// Clears the list and fills it with the FTDI chips present, each named by its
// USB serial number; unsorted.
void GetFTDIPortList(std::list<TCommPortInfo>& list);

// "COM" or "LPT" followed by n in decimal.
QString CommPortName(quint32 n, bool com);
// The last path component: "\\.\COM12" gives "COM12", "/dev/ttyUSB0" "ttyUSB0".
QString CommPortName(const QString& fileName);
// The device path of a port name: a bare name is looked up under /dev.
QString CommFileName(const QString& name);
QString CommFileName(quint32 n, bool com);
// The number after the first "COM" (or "LPT", letter case as given) when all
// the rest is digits, else 0.
quint32 CommPortId(const QString& name, bool com);
bool CommPortId(const QString& name, quint32& id, bool com);

} // namespace TCommEnumerator
