#pragma once
#include <QList>
#include <QMap>
#include <QString>

// One device of the kernel's device tree with what the port enumeration reads
// of it. Plain data, so that the code that turns devices into port entries is
// tested with hand-made chains.
struct TDeviceNode {
    QString SysPath;
    QString SysName;                   // "ttyUSB0", "1-1.2", "00:00"
    QString Subsystem;                 // "tty", "usb", "pnp"; empty for bare bus nodes
    QString DevType;                   // "usb_device", "usb_interface", ...
    QString Driver;                    // bound kernel driver, empty when none
    QString DevNode;                   // "/dev/ttyUSB0"; empty for devices without one
    QMap<QString, QString> Properties; // udev properties (ID_MODEL_FROM_DATABASE, ...)
    QMap<QString, QString> Attributes; // sysfs attributes that were asked for
    quint64 BluetoothAddress = 0;      // remote device of a bound rfcomm tty, else 0

    QString Property(const QString& Name) const { return Properties.value(Name); }
    QString Attribute(const QString& Name) const { return Attributes.value(Name); }
};

// A device followed by its parents, nearest first.
using TDeviceChain = QList<TDeviceNode>;
