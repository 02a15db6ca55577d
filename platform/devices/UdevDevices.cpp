#include "platform/devices/UdevDevices.h"

#include "platform/devices/RfcommLinks.h"

#include <QDir>

#include <libudev.h>

#include <algorithm>
#include <array>
#include <climits>
#include <dirent.h>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

namespace UdevDevices {
namespace {

struct TUdevUnref {
    void operator()(udev* u) const { udev_unref(u); }
    void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
    void operator()(udev_device* d) const { udev_device_unref(d); }
};
template <class T>
using TUdevPtr = std::unique_ptr<T, TUdevUnref>;

// The sysfs attributes the port entries are made from.
const char* const WantedAttributes[] = { "type", "manufacturer", "product", "serial", "idVendor", "idProduct" };

QString Text(const char* value)
{
    return value ? QString::fromUtf8(value).trimmed() : QString();
}

TDeviceNode NodeOf(udev_device* device)
{
    TDeviceNode node;
    node.SysPath = Text(udev_device_get_syspath(device));
    node.SysName = Text(udev_device_get_sysname(device));
    node.Subsystem = Text(udev_device_get_subsystem(device));
    node.DevType = Text(udev_device_get_devtype(device));
    node.Driver = Text(udev_device_get_driver(device));
    node.DevNode = Text(udev_device_get_devnode(device));
    udev_list_entry* entry;
    udev_list_entry_foreach(entry, udev_device_get_properties_list_entry(device))
        node.Properties.insert(Text(udev_list_entry_get_name(entry)), Text(udev_list_entry_get_value(entry)));
    for (const char* name : WantedAttributes)
        if (const char* value = udev_device_get_sysattr_value(device, name))
            node.Attributes.insert(QString::fromLatin1(name), Text(value));
    return node;
}

// Calls `visit` with every device of the subsystems.
void ForEachDevice(std::initializer_list<const char*> subsystems, const std::function<void(udev_device*)>& visit)
{
    TUdevPtr<udev> context(udev_new());
    if (!context)
        return;
    TUdevPtr<udev_enumerate> enumerate(udev_enumerate_new(context.get()));
    if (!enumerate)
        return;
    for (const char* subsystem : subsystems)
        udev_enumerate_add_match_subsystem(enumerate.get(), subsystem);
    if (udev_enumerate_scan_devices(enumerate.get()) < 0)
        return;
    udev_list_entry* entry;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get()))
    {
        TUdevPtr<udev_device> device(udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)));
        if (device)
            visit(device.get());
    }
}

// Whether a device in sysfs has a parent device: a directory above it that
// holds a uevent file, up to /sys/devices.
bool HasParent(QByteArray path)
{
    static const QByteArray top = QByteArrayLiteral("/sys/devices");
    for (;;) {
        path.truncate(path.lastIndexOf('/'));
        if (path.size() <= top.size())
            return false;
        if (access((path + QByteArrayLiteral("/uevent")).constData(), F_OK) == 0)
            return true;
    }
}

// Calls `visit` with each device of the classes whose sysfs path `wanted`
// accepts, in the order of their paths as udev's enumeration gives them. The
// class folders are read here rather than by that enumeration, which
// resolves every member path by path before anything can be passed over.
void ForEachClassDevice(std::initializer_list<const char*> classes,
    const std::function<bool(const QByteArray& path, const QByteArray& name)>& wanted,
    const std::function<void(udev_device*)>& visit)
{
    std::vector<QByteArray> paths;
    for (const char* name : classes) {
        const QByteArray folder = QByteArrayLiteral("/sys/class/") + name + '/';
        std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(folder.constData()), closedir);
        if (!listing)
            continue;
        while (const dirent* entry = readdir(listing.get())) {
            if (entry->d_name[0] == '.')
                continue;
            std::array<char, PATH_MAX> link;
            const ssize_t length = readlinkat(dirfd(listing.get()), entry->d_name, link.data(), link.size());
            if (length <= 0 || static_cast<std::size_t>(length) >= link.size())
                continue;
            QByteArray path
                = QDir::cleanPath(QString::fromLocal8Bit(folder + QByteArray(link.data(), length))).toLocal8Bit();
            if (wanted(path, entry->d_name))
                paths.push_back(std::move(path));
        }
    }
    std::sort(paths.begin(), paths.end());
    TUdevPtr<udev> context(udev_new());
    for (const QByteArray& path : paths)
        if (TUdevPtr<udev_device> device{
                context ? udev_device_new_from_syspath(context.get(), path.constData()) : nullptr })
            visit(device.get());
}

// "rfcomm7" gives 7; anything else -1.
int RfcommId(const QString& sysName)
{
    static const QString prefix = QStringLiteral("rfcomm");
    if (!sysName.startsWith(prefix))
        return -1;
    bool ok = false;
    const int id = sysName.mid(prefix.size()).toInt(&ok);
    return ok ? id : -1;
}

} // namespace

QList<TDeviceChain> PortChains()
{
    QList<TDeviceChain> chains;
    bool anyRfcomm = false;
    // Consoles and pseudo-terminals have no device behind them and are no
    // ports; every system has dozens, so they are passed over unread. An
    // rfcomm tty waiting for its connection has none either but is a port.
    const auto wanted = [](const QByteArray& path, const QByteArray& name) {
        return RfcommId(QString::fromLatin1(name)) >= 0 || HasParent(path);
    };
    ForEachClassDevice({ "tty", "printer" }, wanted, [&](udev_device* device) {
        TDeviceChain chain{ NodeOf(device) };
        // Parents belong to the child and go with it.
        for (udev_device* parent = udev_device_get_parent(device); parent; parent = udev_device_get_parent(parent))
            chain.append(NodeOf(parent));
        anyRfcomm = anyRfcomm || RfcommId(chain.front().SysName) >= 0;
        chains.append(std::move(chain));
    });
    if (anyRfcomm) {
        const QMap<int, quint64> remotes = RfcommLinks::RemoteAddresses();
        for (TDeviceChain& chain : chains)
            chain.front().BluetoothAddress = remotes.value(RfcommId(chain.front().SysName), 0);
    }
    return chains;
}

QList<TDeviceNode> UsbDevices()
{
    QList<TDeviceNode> devices;
    ForEachDevice({ "usb" }, [&](udev_device* device) {
        if (qstrcmp(udev_device_get_devtype(device), "usb_device") == 0)
            devices.append(NodeOf(device));
    });
    return devices;
}

} // namespace UdevDevices
