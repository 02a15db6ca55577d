/*
 * Gathers the machine's ports from udev, BlueZ and an environment variable, and converts between
 * port names, device paths and port numbers. GetPortList hands each source to PortInfoBuilder in
 * turn: the udev chains come first and the Bluetooth and extra ports follow in the same list. The
 * name functions hold no state and build on each other, so a number becomes a name and the name
 * then becomes a path.
 */
#include "link/TCommEnumerator.h"

#include "link/PortInfoBuilder.h"
#include "link/TCommPort.h"
#include "platform/devices/BluezDevices.h"
#include "platform/devices/UdevDevices.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace TCommEnumerator {
namespace {

// How long the port list waits for BlueZ to name the Bluetooth devices.
constexpr int BluezTimeoutMs = 2000;

QString Prefix(bool com)
{
    return com ? QStringLiteral("COM") : QStringLiteral("LPT");
}

// The device paths PELM_EXTRA_PORTS names that exist now: a path gone (a
// pseudo-terminal whose far end has ended) is no port to offer.
QStringList ExtraPorts()
{
    QStringList paths;
    for (const QString& name : qEnvironmentVariable("PELM_EXTRA_PORTS").split(u':', Qt::SkipEmptyParts)) {
        const QString path = CommFileName(name);
        if (QFileInfo::exists(path))
            paths << path;
    }
    return paths;
}

} // namespace

void GetPortList(std::list<TCommPortInfo>& list, bool skipParallel)
{
    // Filled by the first lookup and kept for this call, so BlueZ is asked once at most and its
    // time-out cannot be spent twice.
    std::optional<QList<TBluetoothDevice>> devices;
    const auto lookup = [&] {
        if (!devices)
            devices = BluezDevices::KnownDevices(QDBusConnection::systemBus(), BluezTimeoutMs);
        return *devices;
    };
    PortInfoBuilder::BuildPortList(UdevDevices::PortChains(), skipParallel, lookup, list);
    PortInfoBuilder::AddBluetoothSocketPorts(lookup(), list);
    PortInfoBuilder::AddExtraPorts(ExtraPorts(), list);
}

void GetFTDIPortList(std::list<TCommPortInfo>& list)
{
    PortInfoBuilder::BuildFtdiList(UdevDevices::UsbDevices(), list);
}

QString CommPortName(quint32 n, bool com)
{
    return Prefix(com) + QString::number(n);
}

QString CommPortName(const QString& fileName)
{
    return TCommPort::LastPathComponent(fileName);
}

QString CommFileName(const QString& name)
{
    if (name.isEmpty())
        return name;
    return QDir::cleanPath(QDir::isAbsolutePath(name) ? name : TCommPort::DeviceNameSpace + name);
}

QString CommFileName(quint32 n, bool com)
{
    return CommFileName(CommPortName(n, com));
}

quint32 CommPortId(const QString& name, bool com)
{
    const QString prefix = Prefix(com);
    const qsizetype at = name.indexOf(prefix);
    if (at < 0)
        return 0;
    // "COM12" leaves "12". The digit test is needed because toUInt would also take a sign or
    // spaces; a number beyond 32 bits fails in toUInt and gives 0.
    const QString rest = name.mid(at + prefix.size());
    if (rest.isEmpty() || !std::all_of(rest.begin(), rest.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return 0;
    bool ok = false;
    const quint32 id = rest.toUInt(&ok);
    return ok ? id : 0;
}

bool CommPortId(const QString& name, quint32& id, bool com)
{
    id = CommPortId(name, com);
    // "COM0" counts as not found, because 0 is also the failure value.
    return id != 0;
}

} // namespace TCommEnumerator
