#pragma once
#include <QString>
#include <QUuid>

namespace TCommEnumerator {

// One port found by the enumeration: a serial port (Name is its device path)
// or, in the FTDI list, an FTDI chip (Name is its USB serial number).
struct TCommPortInfo {
    TCommPortInfo() = default;
    explicit TCommPortInfo(const QString& name) : Name(name) {}

    QString Name;
    QString BluetoothName; // the remote device of a Bluetooth serial port
    QString FriendlyName;
    QString ClassName; // setup class: "Ports", or "USB" in the FTDI list
    QString ClassPath; // classes of the parents walked, outermost first: "USB\Ports"
    QString Service;   // the driver serving the port
    QString Manufacturer;
    QString DeviceDesc;    // the driver's description of the port
    QString BusDeviceDesc; // what the device (or its USB parent) calls itself
    quint64 BluetoothAddress = 0;
    QUuid ClassGuid;
    QUuid ParentClassGuid; // class of the parent that ended the walk, else ClassGuid
    bool SystemDevice = false;
    qint32 PortKind = 0; // set by the caller

    // The text to show: the Bluetooth name, else the better of the two
    // descriptions for the kind of device.
    QString GetDeviceDescription() const;
    // The class whose icon stands for the entry.
    QUuid GetDeviceGuid() const;
    // By name, runs of digits compared by value: COM2 before COM10.
    bool operator<(const TCommPortInfo& other) const;
};

} // namespace TCommEnumerator
