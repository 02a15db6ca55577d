/*
 * Keeps the in-memory cables in a list and a temporary folder tree with sys and dev, and points
 * the shared FtdiApi at that tree while the bus lives. A cable's place in the list gives its tty
 * name, from which the link-making methods build their entries. One mutex guards the pointer to
 * the current bus, another the list and the listing count.
 */
#include "tests/support/ftdi/FakeFtdiBus.h"

#include "platform/d2xx/FtdiApi.h"

#include <QDir>
#include <QFile>

namespace {

std::mutex currentMutex;
FakeFtdiBus* current = nullptr;

// The cable's USB interface as sysfs names it: "bus-port.port...:1.0".
QString InterfaceName(const FakeFtdiCable& Cable)
{
    QStringList ports;
    for (const std::uint8_t port : Cable.Ports)
        ports << QString::number(port);
    return QStringLiteral("%1-%2:1.0").arg(Cable.Bus).arg(ports.join(u'.'));
}

} // namespace

FakeFtdiBus::FakeFtdiBus()
{
    QDir(FRoot.path()).mkpath(QStringLiteral("sys"));
    QDir(FRoot.path()).mkpath(QStringLiteral("dev"));
    {
        std::lock_guard lock(currentMutex);
        current = this;
    }
    FtdiApi::SetInstance(std::make_shared<FtdiApi>(FRoot.filePath("sys"), FRoot.filePath("dev")));
}

FakeFtdiBus::~FakeFtdiBus()
{
    // The driver goes first, while the bus can still be found through Current.
    FtdiApi::SetInstance(nullptr);
    std::lock_guard lock(currentMutex);
    current = nullptr;
}

FakeFtdiBus* FakeFtdiBus::Current()
{
    std::lock_guard lock(currentMutex);
    return current;
}

std::shared_ptr<FakeFtdiCable> FakeFtdiBus::AddCable(const char* Serial, std::uint32_t Id, std::uint32_t LocId,
    const char* Description)
{
    auto cable = std::make_shared<FakeFtdiCable>(Serial, Id, LocId, Description);
    std::lock_guard lock(FMutex);
    FCables.push_back(cable);
    return cable;
}

QString FakeFtdiBus::TtyName(const FakeFtdiCable& Cable) const
{
    std::lock_guard lock(FMutex);
    // Pulled cables keep their place and are counted too, so pulling one doesn't rename the
    // others.
    for (std::size_t i = 0; i < FCables.size(); ++i)
        if (FCables[i].get() == &Cable)
            return QStringLiteral("ttyUSB%1").arg(i);
    return {};
}

void FakeFtdiBus::SetTtyPath(const FakeFtdiCable& Cable, const QString& Path)
{
    const QString tty = TtyName(Cable);
    QDir(FRoot.path()).mkpath(QStringLiteral("sys/%1/%2").arg(InterfaceName(Cable), tty));
    // QFile::link fails when the name is taken, so an earlier link has to go before the tty can
    // lead elsewhere.
    QFile::remove(FRoot.filePath("dev/" + tty));
    QFile::link(Path, FRoot.filePath("dev/" + tty));
}

void FakeFtdiBus::SetComPort(const FakeFtdiCable& Cable, int Number)
{
    const QString tty = TtyName(Cable);
    // The check follows links: a tty link whose target is missing counts as none and gets an empty
    // file to lead to.
    if (!QFileInfo::exists(FRoot.filePath("dev/" + tty))) {
        QFile file(FRoot.filePath(tty));
        file.open(QIODevice::WriteOnly);
        SetTtyPath(Cable, file.fileName());
    }
    // The COM link leads to the tty link, not to its target, so a later SetTtyPath moves both.
    QFile::link(FRoot.filePath("dev/" + tty), FRoot.filePath(QStringLiteral("dev/COM%1").arg(Number)));
}

std::vector<std::shared_ptr<FakeFtdiCable>> FakeFtdiBus::List()
{
    std::lock_guard lock(FMutex);
    ++FListings;
    std::vector<std::shared_ptr<FakeFtdiCable>> plugged;
    for (const auto& cable : FCables)
        if (cable->Plugged())
            plugged.push_back(cable);
    return plugged;
}

int FakeFtdiBus::Listings() const
{
    std::lock_guard lock(FMutex);
    return FListings;
}
