/*
 * Turns made-up chains of device nodes into port entries and compares them with the expected
 * names, classes and descriptions, so no hardware is needed. A chain starts with the port's own
 * node and goes on through its parents. BuildPortInfo handles one chain and BuildPortList a whole
 * list, to which AddBluetoothSocketPorts then appends devices that have no tty. BuildFtdiList
 * works differently: it takes single USB nodes instead of chains. The shared fixtures are
 * constants copied into one another, so each has to be defined above those that use it.
 */
#include "link/PortInfoBuilder.h"
#include "platform/devices/DeviceSetupClass.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using PortInfoBuilder::TCommPortInfo;

namespace {

// A device of a fixture chain.
TDeviceNode Node(const char* subsystem, const char* sysName, const char* driver = "", const char* devType = "",
    QMap<QString, QString> attributes = {})
{
    // Fields without a parameter, such as DevNode and BluetoothAddress, keep their defaults; Tty
    // and BluetoothPort fill them in where a test needs them.
    TDeviceNode node;
    node.Subsystem = QString::fromLatin1(subsystem);
    node.SysName = QString::fromLatin1(sysName);
    node.Driver = QString::fromLatin1(driver);
    node.DevType = QString::fromLatin1(devType);
    node.Attributes = std::move(attributes);
    return node;
}

// The device file follows from the system name, so "ttyUSB0" gets "/dev/ttyUSB0". The node has no
// driver of its own; the expected Service comes from a parent, as with "pl2303", or from the name,
// as with "ttyAMA" for ttyAMA0.
TDeviceNode Tty(const char* sysName, QMap<QString, QString> attributes = {})
{
    TDeviceNode node = Node("tty", sysName, "", "", std::move(attributes));
    node.DevNode = QStringLiteral("/dev/") + node.SysName;
    return node;
}

TDeviceNode UsbDevice(const char* sysName, const char* vendor, const char* product, const char* manufacturer,
    const char* serial = "")
{
    // Product and manufacturer are entered even when they are empty strings, which the chip
    // without a product name in the FTDI test relies on.
    QMap<QString, QString> attributes{ { "idVendor", vendor }, { "product", product },
        { "manufacturer", manufacturer } };
    // Without a serial number the attribute is missing altogether instead of being present and
    // empty.
    if (*serial)
        attributes.insert("serial", serial);
    return Node("usb", sysName, "usb", "usb_device", attributes);
}

// The hub is a "usb_device" just like the adapters below it. Its texts differ from theirs, so a
// walk that went past the adapter and took the hub's description would fail the comparison.
const TDeviceNode RootHub = UsbDevice("usb1", "1d6b", "xHCI Host Controller", "Linux 6.1.0 xhci-hcd");
const TDeviceNode HostController = Node("pci", "0000:00:14.0", "xhci_hcd");
// The node is taken by value, so adding the product id leaves the node passed in unchanged.
TDeviceNode WithProductId(TDeviceNode Device, const char* ProductId)
{
    Device.Attributes.insert("idProduct", ProductId);
    return Device;
}

// FtdiCable holds a copy of this node, and the FTDI list test also passes it on its own, where its
// serial number becomes the name of the entry.
const TDeviceNode FtdiChip = WithProductId(UsbDevice("1-1", "0403", "FT232R USB UART", "FTDI", "A50285BI"), "6001");

// A USB-serial adapter (Prolific) behind the xHCI root hub.
const TDeviceChain Pl2303Adapter{ Tty("ttyUSB0"), Node("usb-serial", "ttyUSB0", "pl2303"),
    Node("usb", "1-2:1.0", "pl2303", "usb_interface"),
    UsbDevice("1-2", "067b", "USB-Serial Controller", "Prolific Technology Inc."), RootHub, HostController };
// An FTDI interface cable driven by the kernel's ftdi_sio.
const TDeviceChain FtdiCable{ Tty("ttyUSB1"), Node("usb-serial", "ttyUSB1", "ftdi_sio"),
    Node("usb", "1-1:1.0", "ftdi_sio", "usb_interface"), FtdiChip, RootHub, HostController };
// A CDC-ACM device.
const TDeviceChain AcmDevice{ Tty("ttyACM0"), Node("usb", "1-3:1.0", "cdc_acm", "usb_interface"),
    UsbDevice("1-3", "2341", "Arduino Uno", "Arduino (www.arduino.cc)"), RootHub };
// The on-board port as recent kernels show it (serial-core nodes between the
// tty and the ACPI device) and as older ones do.
const TDeviceChain OnBoardPort{ Tty("ttyS0", { { "type", "4" } }), Node("serial-base", "00:00:0.0", "port", "port"),
    Node("serial-base", "00:00:0", "ctrl", "ctrl"), Node("pnp", "00:00", "serial"), Node("", "pnp0") };
// The serial-base nodes are missing here, yet the expected entry is the same as for OnBoardPort:
// those nodes must add nothing to the class path.
const TDeviceChain OnBoardPortOldKernel{ Tty("ttyS0", { { "type", "4" } }), Node("pnp", "00:01", "serial"),
    Node("", "pnp0") };
// A serial-core line without a UART behind it.
const TDeviceChain PhantomPort{ Tty("ttyS3", { { "type", "0" } }),
    Node("serial-base", "serial8250:0.3", "port", "port"), Node("serial-base", "serial8250:0", "ctrl", "ctrl"),
    Node("platform", "serial8250", "serial8250") };
// A bound rfcomm tty connected through a USB Bluetooth adapter.
TDeviceChain BluetoothPort(const char* sysName, quint64 address)
{
    // The USB adapter above the link must not show in the entry: the class path expected is
    // "Bluetooth\Ports" without "USB", and the service is "rfcomm", not "btusb".
    TDeviceChain chain{ Tty(sysName), Node("bluetooth", "hci0:12", "", "link"), Node("bluetooth", "hci0", "", "host"),
        Node("usb", "1-4:1.0", "btusb", "usb_interface"), UsbDevice("1-4", "8087", "Bluetooth Radio", "Intel") };
    // The address of the remote device sits on the tty node itself, the first of the chain, and is
    // what ties the port to a device record.
    chain.front().BluetoothAddress = address;
    return chain;
}
// A port on a network adapter's function, under a PCI bridge.
const TDeviceChain PortUnderNetworkAdapter{ Tty("ttyS4", { { "type", "4" } }), Node("net", "wwan0"),
    Node("pci", "0000:00:1c.0", "pcieport") };
// Tty gives the first node the subsystem "tty", so this chain describes a parallel port only after
// it has gone through AsPrinter.
const TDeviceChain PrinterPort{ Tty("lp0"), Node("parport", "parport0"), Node("pnp", "00:02", "parport_pc") };

// Works on a copy of the chain and changes only its first node, so PrinterPort stays as it was.
TDeviceChain AsPrinter(TDeviceChain chain)
{
    chain.front().Subsystem = QStringLiteral("printer");
    return chain;
}

QUuid ClassGuid(const QString& name)
{
    return DeviceSetupClass::GuidOf(name);
}

// One row of the table below: a chain and the entry it has to produce. The friendly name, the
// device GUID and the Bluetooth address have no field, since the loop derives them from the
// others.
struct TExpectedPort {
    const char* Case;
    TDeviceChain Chain;
    const char* Name;
    const char* ClassPath;
    const char* Service;
    bool SystemDevice;
    QString ParentClass;
    const char* DeviceDesc;
    const char* BusDeviceDesc;
    const char* Manufacturer;
    const char* Description; // GetDeviceDescription
};

} // namespace

TEST(PortInfoBuilder, FillsEntriesOfTheKindsOfPorts)
{
    using namespace DeviceSetupClass;
    // clang-format off
    const TExpectedPort cases[] = {
        {"USB-serial adapter", Pl2303Adapter, "/dev/ttyUSB0", "USB\\Ports", "pl2303", false, Usb, "USB Serial Port",
         "USB-Serial Controller", "Prolific Technology Inc.", "USB-Serial Controller"},
        {"FTDI cable", FtdiCable, "/dev/ttyUSB1", "USB\\Ports", "ftdi_sio", false, Usb, "USB Serial Port",
         "FT232R USB UART", "FTDI", "FT232R USB UART"},
        {"CDC-ACM device", AcmDevice, "/dev/ttyACM0", "USB\\Ports", "cdc_acm", false, Usb, "USB Serial Device",
         "Arduino Uno", "Arduino (www.arduino.cc)", "Arduino Uno"},
        {"on-board port", OnBoardPort, "/dev/ttyS0", "System\\Ports", "serial", true, System, "Communications Port",
         "Communications Port", "", "Communications Port"},
        {"on-board port, older kernel", OnBoardPortOldKernel, "/dev/ttyS0", "System\\Ports", "serial", true, System,
         "Communications Port", "Communications Port", "", "Communications Port"},
        {"Bluetooth serial port", BluetoothPort("rfcomm0", 0x0016A4123456), "/dev/rfcomm0", "Bluetooth\\Ports",
         "rfcomm", false, Bluetooth, "Standard Serial over Bluetooth link", "Standard Serial over Bluetooth link", "",
         "Standard Serial over Bluetooth link"},
        // Bound but not connected: the kernel gives it no parent.
        {"Bluetooth serial port without a link", TDeviceChain{Tty("rfcomm1")}, "/dev/rfcomm1", "Ports", "rfcomm",
         true, Ports, "Standard Serial over Bluetooth link", "Standard Serial over Bluetooth link", "",
         "Standard Serial over Bluetooth link"},
        {"port under a network adapter", PortUnderNetworkAdapter, "/dev/ttyS4", "System\\Net\\Ports", "ttyS",
         true, System, "Communications Port", "Communications Port", "", "Communications Port"},
        // A parent of no known class ends the walk at once.
        {"port under an unknown bus", TDeviceChain{Tty("ttyAMA0"), Node("i2c", "i2c-1", "sc16is7xx")},
         "/dev/ttyAMA0", "Ports", "ttyAMA", true, Ports, "Communications Port", "Communications Port", "",
         "Communications Port"},
        {"parallel port", AsPrinter(PrinterPort), "/dev/lp0", "System\\Ports", "parport", true, System,
         "Printer Port", "Printer Port", "", "Printer Port"},
    };
    // clang-format on
    for (const TExpectedPort& c : cases) {
        SCOPED_TRACE(c.Case);
        TCommPortInfo info;
        // Passing false admits the parallel port of the last row. A refused chain ends the whole
        // test here, because the checks below would only compare an unfilled entry.
        ASSERT_TRUE(PortInfoBuilder::BuildPortInfo(c.Chain, false, info));
        EXPECT_EQ(info.Name, c.Name);
        EXPECT_EQ(info.ClassName, "Ports");
        EXPECT_EQ(info.ClassPath, c.ClassPath);
        EXPECT_EQ(info.Service, c.Service);
        EXPECT_EQ(info.SystemDevice, c.SystemDevice);
        EXPECT_EQ(info.ClassGuid, ClassGuid(Ports));
        EXPECT_EQ(info.ParentClassGuid, ClassGuid(c.ParentClass));
        // A system device is shown under the class of ports and any other under the class of its
        // parent: ttyS0 gets the Ports GUID, ttyUSB0 the Usb GUID.
        EXPECT_EQ(info.GetDeviceGuid(), c.SystemDevice ? ClassGuid(Ports) : ClassGuid(c.ParentClass));
        EXPECT_EQ(info.DeviceDesc, c.DeviceDesc);
        // The bracket holds the system name without its folder, as in "USB Serial Port (ttyUSB0)".
        EXPECT_EQ(info.FriendlyName, QString::fromLatin1(c.DeviceDesc) + " (" + c.Chain.front().SysName + ")");
        EXPECT_EQ(info.BusDeviceDesc, c.BusDeviceDesc);
        EXPECT_EQ(info.Manufacturer, c.Manufacturer);
        EXPECT_EQ(info.GetDeviceDescription(), c.Description);
        EXPECT_EQ(info.BluetoothAddress, c.Chain.front().BluetoothAddress);
        // This holds for the parallel port too, so PortKind does not tell it from the serial
        // ports.
        EXPECT_EQ(info.PortKind, 0);
    }
}

TEST(PortInfoBuilder, LeavesOutWhatIsNoPort)
{
    // Apart from the cleared device file this is an ordinary USB-serial chain, so the missing path
    // alone has to be the reason for leaving it out.
    TDeviceNode noDevNode = Tty("ttyUSB7");
    noDevNode.DevNode.clear();
    const struct {
        const char* Case;
        TDeviceChain Chain;
    } cases[] = {
        { "empty chain", {} },
        { "virtual console", { Tty("tty1") } },
        { "pseudo-terminal master", { Tty("ptmx") } },
        { "serial line without a UART", PhantomPort },
        { "tty without a device file", { noDevNode, Node("usb-serial", "ttyUSB7", "pl2303") } },
        { "other subsystem",
            { [] {
                 // Tty also supplies the path "/dev/sda", which leaves the subsystem as the only
                 // thing to object to in this node.
                 TDeviceNode n = Tty("sda");
                 n.Subsystem = "block";
                 return n;
             }(),
                HostController } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // The name set beforehand shows that a refused chain leaves the caller's entry alone.
        TCommPortInfo info(QStringLiteral("untouched"));
        EXPECT_FALSE(PortInfoBuilder::BuildPortInfo(c.Chain, false, info));
        EXPECT_EQ(info.Name, "untouched");
    }
}

TEST(PortInfoBuilder, ParallelPortsAreSkippedOnRequest)
{
    // The printer stands between two serial ports, so the results show both that it is skipped and
    // that the order of the chains is kept.
    const QList<TDeviceChain> chains{ Pl2303Adapter, AsPrinter(PrinterPort), OnBoardPort };
    // This entry must disappear, as BuildPortList replaces what the list held.
    std::list<TCommPortInfo> list{ TCommPortInfo(QStringLiteral("stale")) };

    PortInfoBuilder::BuildPortList(chains, true, {}, list);
    QStringList names;
    for (const TCommPortInfo& info : list)
        names << info.Name;
    EXPECT_EQ(names, QStringList({ "/dev/ttyUSB0", "/dev/ttyS0" }));

    // The list still holds the two entries of the first call. Three names afterwards, not five,
    // show that it is filled anew.
    PortInfoBuilder::BuildPortList(chains, false, {}, list);
    names.clear();
    for (const TCommPortInfo& info : list)
        names << info.Name;
    EXPECT_EQ(names, QStringList({ "/dev/ttyUSB0", "/dev/lp0", "/dev/ttyS0" }));
}

TEST(PortInfoBuilder, BluetoothPortsAreNamedByTheirRemoteDevices)
{
    const quint64 phone = 0x0016A4123456;
    const quint64 car = 0x001122334455;
    // The phone is bound to two ports with the car's port and a USB adapter between them, so a
    // name cannot be matched by position.
    const QList<TDeviceChain> chains{ BluetoothPort("rfcomm0", phone), Pl2303Adapter, BluetoothPort("rfcomm1", car),
        BluetoothPort("rfcomm2", phone) };
    int lookups = 0;
    // The lookup counts its own calls. Its answer contains a headset that no port belongs to,
    // which must not add an entry, and two records of the phone.
    const auto lookup = [&] {
        ++lookups;
        return QList<TBluetoothDevice>{ { 0x0A0B0C0D0E0F, "Headset" }, { phone, "Phone" }, { car, "Car kit" },
            { phone, "Phone again" } };
    };
    std::list<TCommPortInfo> list;
    PortInfoBuilder::BuildPortList(chains, true, lookup, list);

    // The calls to back() below need a list that is not empty, so a wrong size ends the test.
    ASSERT_EQ(list.size(), 4u);
    QStringList names;
    for (const TCommPortInfo& info : list)
        names << info.BluetoothName;
    // Of two ports of one device only the later one is named, by the first
    // record of the device.
    EXPECT_EQ(names, QStringList({ "", "", "Car kit", "Phone" }));
    // The name of the remote device takes the place of the general text "Standard Serial over
    // Bluetooth link".
    EXPECT_EQ(list.back().GetDeviceDescription(), "Phone");
    // Three Bluetooth ports share a single lookup for the whole list.
    EXPECT_EQ(lookups, 1);

    // No Bluetooth port, no lookup.
    PortInfoBuilder::BuildPortList({ Pl2303Adapter, OnBoardPort }, true, lookup, list);
    EXPECT_EQ(list.size(), 2u);
    // The counter runs on from the first list, so 1 means that the second one asked for nothing.
    EXPECT_EQ(lookups, 1);
}

TEST(PortInfoBuilder, PairedSerialDevicesWithoutABoundTtyBecomeSocketPorts)
{
    const quint64 bound = 0x0016A4123456;
    std::list<TCommPortInfo> list;
    // The rfcomm0 entry carries the address of the bound module; this is how the list shows that
    // the device already has a port.
    PortInfoBuilder::BuildPortList({ BluetoothPort("rfcomm0", bound), OnBoardPort }, true, {}, list);
    const QList<TBluetoothDevice> devices{
        { 0x00066600A1B2, "OBDII", true, true },
        { bound, "Bound module", true, true },         // reached through its tty
        { 0x001122334455, "Phone", true, false },      // no serial-port profile
        { 0x00AABBCCDDEE, "Not paired", false, true }, // pairing makes it a port
        { 0x00066600A1B2, "OBDII on a second adapter", true, true },
    };
    // Entries are appended here and those already listed stay: two ports plus one new device make
    // three. The last record repeats the first one's address and therefore adds nothing, which
    // leaves "OBDII" as the name.
    PortInfoBuilder::AddBluetoothSocketPorts(devices, list);

    ASSERT_EQ(list.size(), 3u);
    const TCommPortInfo& port = list.back();
    // The address is written as six pairs of capital hexadecimal digits with leading zeros kept:
    // 0x00066600A1B2 gives 00:06:66:00:A1:B2.
    EXPECT_EQ(port.Name, "bluetooth:00:06:66:00:A1:B2");
    EXPECT_EQ(port.BluetoothAddress, 0x00066600A1B2u);
    EXPECT_EQ(port.GetDeviceDescription(), "OBDII");
    // With no tty there is no short system name, so the bracket holds the full port name.
    EXPECT_EQ(port.FriendlyName, "Standard Serial over Bluetooth link (bluetooth:00:06:66:00:A1:B2)");
    EXPECT_EQ(port.ClassPath, "Bluetooth\\Ports");
    EXPECT_EQ(port.ClassName, "Ports");
    // Listed with the serial ports under the Bluetooth icon.
    EXPECT_EQ(port.GetDeviceGuid(), DeviceSetupClass::GuidOf(QStringLiteral("Bluetooth")));
}

TEST(PortInfoBuilder, FtdiListNamesChipsBySerialNumber)
{
    // An entry is named by the chip's serial number, and this device has none to offer.
    TDeviceNode noSerial = UsbDevice("1-6", "0403", "FT232R USB UART", "FTDI");
    // This is the interface node 1-1:1.0 of the cable. Even with the vendor id added it must not
    // appear as a second entry beside its chip.
    TDeviceNode ftdiInterface = FtdiCable[2];
    ftdiInterface.Attributes.insert("idVendor", "0403");
    // Product and manufacturer are empty here, which leads to the driver's description checked at
    // the end.
    const TDeviceNode secondChip = WithProductId(UsbDevice("1-5", "0403", "", "", "FT4KX2AB"), "6015");
    // Another maker's product on the same vendor id: the back-end cannot open it.
    const TDeviceNode foreignProduct = WithProductId(UsbDevice("1-7", "0403", "Programmer", "Other", "X1"), "faf0");
    std::list<TCommPortInfo> list{ TCommPortInfo(QStringLiteral("stale")) };

    // Seven single nodes go in, and only FtdiChip and secondChip come out, in the order given. The
    // root hub and the Prolific adapter carry other vendor ids.
    PortInfoBuilder::BuildFtdiList(
        { RootHub, FtdiChip, noSerial, ftdiInterface, Pl2303Adapter[3], foreignProduct, secondChip }, list);

    ASSERT_EQ(list.size(), 2u);
    const TCommPortInfo& cable = list.front();
    EXPECT_EQ(cable.Name, "A50285BI");
    EXPECT_EQ(cable.ClassName, "USB");
    // Compared in capitals, so the spelling of the service name may vary in case.
    EXPECT_EQ(cable.Service.toUpper(), "FTDIBUS");
    EXPECT_EQ(cable.Manufacturer, "FTDI");
    EXPECT_EQ(cable.DeviceDesc, "USB Serial Converter");
    EXPECT_EQ(cable.BusDeviceDesc, "FT232R USB UART");
    EXPECT_EQ(cable.ClassGuid, ClassGuid(DeviceSetupClass::Usb));
    EXPECT_EQ(cable.GetDeviceGuid(), ClassGuid(DeviceSetupClass::Usb));
    EXPECT_FALSE(cable.SystemDevice);
    // Unlike the tty entries, which have a path ending in "Ports", an FTDI entry has no class
    // path.
    EXPECT_TRUE(cable.ClassPath.isEmpty());
    EXPECT_EQ(cable.GetDeviceDescription(), "FT232R USB UART");
    // A chip that names no product is described by its driver.
    EXPECT_EQ(list.back().Name, "FT4KX2AB");
    EXPECT_EQ(list.back().GetDeviceDescription(), "USB Serial Converter");
}
