#include "link/PortInfoBuilder.h"

#include "platform/devices/DeviceSetupClass.h"
#include "platform/devices/TRfcommSocketBackEnd.h"

#include <QMap>

#include <algorithm>

namespace PortInfoBuilder {
namespace {

namespace Class = DeviceSetupClass;

const QString FtdiVendorId = QStringLiteral("0403");
const QString BluetoothLinkDescription = QStringLiteral("Standard Serial over Bluetooth link");

bool IsUsbDevice(const TDeviceNode& node)
{
    return node.Subsystem == QLatin1String("usb") && node.DevType == QLatin1String("usb_device");
}

bool HasFtdiVendorId(const TDeviceNode& device)
{
    return device.Attribute(QStringLiteral("idVendor")).compare(FtdiVendorId, Qt::CaseInsensitive) == 0;
}

// The chips the FTDI port's back-end finds and opens: FT232/245 BM and R,
// FT2232, FT4232, FT232H and the X series.
bool IsOpenableFtdiProduct(const TDeviceNode& device)
{
    static const QStringList products{ QStringLiteral("6001"), QStringLiteral("6010"), QStringLiteral("6011"),
        QStringLiteral("6014"), QStringLiteral("6015") };
    return products.contains(device.Attribute(QStringLiteral("idProduct")).toLower());
}

// Nodes that make up the port itself rather than a parent device: the
// USB-serial port and USB interface under a USB adapter, the serial core's
// port and controller, the parallel port under a printer port.
bool IsPartOfPort(const TDeviceNode& node)
{
    static const QStringList subsystems{ QStringLiteral("usb-serial"), QStringLiteral("serial-base"),
        QStringLiteral("parport") };
    return subsystems.contains(node.Subsystem)
        || (node.Subsystem == QLatin1String("usb") && node.DevType == QLatin1String("usb_interface"));
}

// The setup class a parent device belongs to; empty when it has none (the
// parent walk stops there).
QString SetupClassOf(const TDeviceNode& node)
{
    static const QStringList systemBuses{ QStringLiteral("pnp"), QStringLiteral("platform"), QStringLiteral("acpi"),
        QStringLiteral("pci"), QStringLiteral("amba") };
    if (IsUsbDevice(node))
        return Class::Usb;
    if (systemBuses.contains(node.Subsystem))
        return Class::System;
    if (node.Subsystem == QLatin1String("bluetooth"))
        return Class::Bluetooth;
    if (node.Subsystem == QLatin1String("net"))
        return Class::Net;
    return {};
}

// The driver that serves the port: that of the port's own hardware, else the
// kind of tty ("rfcomm" for an rfcomm tty bound to no connection yet).
QString ServiceOf(const TDeviceChain& chain)
{
    const TDeviceNode& port = chain.front();
    if (port.Subsystem == QLatin1String("printer"))
        return QStringLiteral("parport");
    for (qsizetype i = 1; i < chain.size(); ++i) {
        const TDeviceNode& node = chain[i];
        if (IsPartOfPort(node)) {
            // The serial core's own nodes carry driver names of its bus ("port").
            if (node.Subsystem != QLatin1String("serial-base") && !node.Driver.isEmpty())
                return node.Driver;
            continue;
        }
        if (SetupClassOf(node) == Class::System && !node.Driver.isEmpty())
            return node.Driver;
        break;
    }
    QString kind = port.SysName;
    while (!kind.isEmpty() && kind.back().isDigit())
        kind.chop(1);
    return kind;
}

// The description a driver gives its port.
QString PortDescription(const TDeviceNode& port, const QString& service, bool onUsb)
{
    if (port.Subsystem == QLatin1String("printer"))
        return QStringLiteral("Printer Port");
    if (port.SysName.startsWith(QLatin1String("rfcomm")))
        return BluetoothLinkDescription;
    if (service == QLatin1String("cdc_acm"))
        return QStringLiteral("USB Serial Device");
    return onUsb ? QStringLiteral("USB Serial Port") : QStringLiteral("Communications Port");
}

QString UsbDeviceDescription(const TDeviceNode& device)
{
    return HasFtdiVendorId(device) ? QStringLiteral("USB Serial Converter") : QStringLiteral("USB Device");
}

QString ManufacturerOf(const TDeviceNode& node)
{
    const QString text = node.Attribute(QStringLiteral("manufacturer"));
    return text.isEmpty() ? node.Property(QStringLiteral("ID_VENDOR_FROM_DATABASE")) : text;
}

void NameBluetoothPorts(std::list<TCommPortInfo>& list, const TBluetoothLookup& lookup)
{
    QMap<quint64, TCommPortInfo*> byAddress;
    for (TCommPortInfo& info : list)
        if (info.BluetoothAddress != 0)
            byAddress.insert(info.BluetoothAddress, &info);
    if (byAddress.isEmpty() || !lookup)
        return;
    for (const TBluetoothDevice& device : lookup()) {
        const auto found = byAddress.find(device.Address);
        if (found == byAddress.end())
            continue;
        found.value()->BluetoothName = device.Name;
        byAddress.erase(found);
        if (byAddress.isEmpty())
            break;
    }
}

} // namespace

QString GetDeviceDesc(const TDeviceNode& Node, const QString& Fallback)
{
    for (const QString& text :
        { Node.Attribute(QStringLiteral("product")), Node.Property(QStringLiteral("ID_MODEL_FROM_DATABASE")) })
        if (!text.isEmpty())
            return text;
    return Fallback;
}

bool BuildPortInfo(const TDeviceChain& Chain, bool SkipParallel, TCommPortInfo& Info)
{
    if (Chain.isEmpty())
        return false;
    const TDeviceNode& port = Chain.front();
    const bool printer = port.Subsystem == QLatin1String("printer");
    if ((!printer && port.Subsystem != QLatin1String("tty")) || port.DevNode.isEmpty())
        return false;
    // Consoles and pseudo-terminals have no device behind them; an rfcomm
    // tty not yet connected has none either but is a port. The serial core
    // keeps lines of type 0 (unknown) that have no UART.
    if (Chain.size() == 1 && !port.SysName.startsWith(QLatin1String("rfcomm")))
        return false;
    if (port.Attribute(QStringLiteral("type")) == QLatin1String("0"))
        return false;
    const QString service = ServiceOf(Chain);
    if (SkipParallel && service.compare(QLatin1String("Parport"), Qt::CaseInsensitive) == 0)
        return false;

    TCommPortInfo info(port.DevNode);
    info.ClassName = Class::Ports;
    info.Service = service;
    info.BluetoothAddress = port.BluetoothAddress;
    info.SystemDevice = true;
    info.ClassGuid = info.ParentClassGuid = Class::GuidOf(Class::Ports);

    // Walk up past network adapters to the parent that says where the port
    // sits: on a USB device, on the system board, on a Bluetooth adapter.
    QString path;
    const TDeviceNode* usbParent = nullptr;
    for (qsizetype i = 1; i < Chain.size(); ++i) {
        const TDeviceNode& node = Chain[i];
        if (IsPartOfPort(node))
            continue;
        const QString parentClass = SetupClassOf(node);
        if (parentClass.isEmpty())
            break;
        path = parentClass + u'\\' + path;
        if (parentClass == Class::Net)
            continue;
        if (parentClass == Class::Usb)
            usbParent = &node;
        info.SystemDevice = parentClass == Class::System;
        info.ParentClassGuid = Class::GuidOf(parentClass);
        break;
    }
    info.ClassPath = path + info.ClassName;
    info.DeviceDesc = PortDescription(port, service, usbParent != nullptr);
    info.FriendlyName = info.DeviceDesc + QStringLiteral(" (") + port.SysName + u')';
    info.Manufacturer = ManufacturerOf(usbParent ? *usbParent : port);
    info.BusDeviceDesc = usbParent ? GetDeviceDesc(*usbParent, UsbDeviceDescription(*usbParent))
                                   : GetDeviceDesc(port, info.DeviceDesc);
    Info = info;
    return true;
}

bool BuildFtdiInfo(const TDeviceNode& UsbDevice, TCommPortInfo& Info)
{
    if (!IsUsbDevice(UsbDevice) || !HasFtdiVendorId(UsbDevice) || !IsOpenableFtdiProduct(UsbDevice))
        return false;
    // The FTDI port opens a chip by its serial number.
    const QString serial = UsbDevice.Attribute(QStringLiteral("serial"));
    if (serial.isEmpty())
        return false;
    TCommPortInfo info(serial);
    info.ClassName = Class::Usb;
    info.Service = QStringLiteral("FTDIBUS");
    info.Manufacturer = ManufacturerOf(UsbDevice);
    info.DeviceDesc = UsbDeviceDescription(UsbDevice);
    info.BusDeviceDesc = GetDeviceDesc(UsbDevice, info.DeviceDesc);
    info.ClassGuid = info.ParentClassGuid = Class::GuidOf(Class::Usb);
    Info = info;
    return true;
}

void BuildPortList(const QList<TDeviceChain>& Chains, bool SkipParallel, const TBluetoothLookup& Lookup,
    std::list<TCommPortInfo>& List)
{
    List.clear();
    for (const TDeviceChain& chain : Chains) {
        TCommPortInfo info;
        if (BuildPortInfo(chain, SkipParallel, info))
            List.push_back(info);
    }
    NameBluetoothPorts(List, Lookup);
}

TCommPortInfo BuildExtraPortInfo(const QString& Path)
{
    TCommPortInfo info(Path);
    info.ClassName = info.ClassPath = Class::Ports;
    info.Service = QStringLiteral("Serial");
    info.SystemDevice = true;
    info.ClassGuid = info.ParentClassGuid = Class::GuidOf(Class::Ports);
    info.DeviceDesc = info.BusDeviceDesc = QStringLiteral("Communications Port");
    info.FriendlyName = info.DeviceDesc + QStringLiteral(" (") + Path + u')';
    return info;
}

void AddExtraPorts(const QStringList& Paths, std::list<TCommPortInfo>& List)
{
    for (const QString& path : Paths)
        if (std::none_of(List.begin(), List.end(), [&](const TCommPortInfo& info) { return info.Name == path; }))
            List.push_back(BuildExtraPortInfo(path));
}

void AddBluetoothSocketPorts(const QList<TBluetoothDevice>& Devices, std::list<TCommPortInfo>& List)
{
    for (const TBluetoothDevice& device : Devices) {
        if (!device.Paired || !device.SerialPort
            || std::any_of(List.begin(), List.end(),
                [&](const TCommPortInfo& info) { return info.BluetoothAddress == device.Address; }))
            continue;
        TCommPortInfo info(TRfcommSocketBackEnd::PortName(device.Address));
        info.BluetoothName = device.Name;
        info.BluetoothAddress = device.Address;
        info.ClassName = Class::Ports;
        info.ClassPath = Class::Bluetooth + u'\\' + Class::Ports;
        info.Service = QStringLiteral("rfcomm");
        info.ClassGuid = Class::GuidOf(Class::Ports);
        info.ParentClassGuid = Class::GuidOf(Class::Bluetooth);
        info.DeviceDesc = info.BusDeviceDesc = BluetoothLinkDescription;
        info.FriendlyName = info.DeviceDesc + QStringLiteral(" (") + info.Name + u')';
        List.push_back(info);
    }
}

void BuildFtdiList(const QList<TDeviceNode>& UsbDevices, std::list<TCommPortInfo>& List)
{
    List.clear();
    for (const TDeviceNode& device : UsbDevices) {
        TCommPortInfo info;
        if (BuildFtdiInfo(device, info))
            List.push_back(info);
    }
}

} // namespace PortInfoBuilder
