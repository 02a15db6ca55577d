/*
 * Checks the lookups of setup classes, the device chains read from udev and the Bluetooth devices
 * read from BlueZ. The udev test looks at the real machine, so it checks rules that hold for
 * whatever is plugged in and skips where there is nothing to follow. The BlueZ tests start a
 * private D-Bus daemon and then a mock service on it, fill the mock with adapters and devices, and
 * compare what KnownDevices reports.
 */
#include "platform/devices/BluezDevices.h"
#include "platform/devices/DeviceSetupClass.h"
#include "platform/devices/TDeviceClassImages.h"
#include "platform/devices/UdevDevices.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

TEST(DeviceSetupClass, NamesAndGuidsBothWays)
{
    for (const DeviceSetupClass::TSetupClass& setupClass : DeviceSetupClass::All()) {
        // Lower case going in and the listed spelling coming out show that the lookup by name
        // ignores case.
        EXPECT_EQ(DeviceSetupClass::GuidOf(setupClass.Name.toLower()), setupClass.Guid);
        EXPECT_EQ(DeviceSetupClass::NameOf(setupClass.Guid), setupClass.Name);
    }
    // GuidOf takes names alone: the text of a GUID, even that of a listed class, gives a null
    // QUuid.
    EXPECT_EQ(DeviceSetupClass::GuidOf(QStringLiteral("{4D36E978-E325-11CE-BFC1-08002BE10318}")), QUuid());
    EXPECT_EQ(DeviceSetupClass::GuidOf(QStringLiteral("Ports")),
        QUuid::fromString(QStringLiteral("{4D36E978-E325-11CE-BFC1-08002BE10318}")));
    EXPECT_EQ(DeviceSetupClass::NameOf(QUuid()), QString());
}

TEST(TDeviceClassImages, FolderWithoutPicturesGivesNoList)
{
    EXPECT_EQ(TDeviceClassImages::Load(QStringLiteral("/nonexistent-folder")), nullptr);
}

TEST(UdevDevices, ChainsRunFromEachDeviceUpItsParents)
{
    if (!QDir(QStringLiteral("/sys/class/tty")).exists())
        GTEST_SKIP() << "no sysfs";
    for (const TDeviceNode& device : UdevDevices::UsbDevices())
        EXPECT_EQ(device.DevType, "usb_device");
    const QList<TDeviceChain> chains = UdevDevices::PortChains();
    if (chains.isEmpty())
        GTEST_SKIP() << "this machine has no serial or printer port to follow";
    for (const TDeviceChain& chain : chains) {
        SCOPED_TRACE(chain.front().SysPath.toStdString());
        EXPECT_TRUE(chain.front().Subsystem == "tty" || chain.front().Subsystem == "printer");
        // Consoles and pseudo-terminals, which have nothing behind them, are
        // passed over.
        EXPECT_TRUE(chain.size() > 1 || chain.front().SysName.startsWith(u"rfcomm"));
        // Each path must lie inside the next one. The added slash makes it a whole folder name:
        // "/a/usb10" starts with "/a/usb1" but not with "/a/usb1/", so a sibling does not pass for
        // a parent.
        for (qsizetype i = 1; i < chain.size(); ++i)
            EXPECT_TRUE(chain[i - 1].SysPath.startsWith(chain[i].SysPath + u'/'));
    }
}

TEST(BluezDevices, AddressTexts)
{
    const struct {
        const char* Text;
        // The first pair of digits is the highest byte, and 0 stands for text that is not six
        // pairs of hex digits. A sign in place of a digit is refused too, though a plain number
        // parser would take "+0".
        quint64 Expected;
        // clang-format off
    } cases[] = {
        {"00:16:A4:12:34:56", 0x0016A4123456}, {"ff:ee:dd:cc:bb:aa", 0xFFEEDDCCBBAA}, {"00:16:A4:12:34", 0},
        {"00:16:A4:12:34:5G", 0},               {"0:16:A4:12:34:56", 0},             {"00:16:A4:12:34:56:78", 0},
        {"+0:16:A4:12:34:56", 0},               {"", 0},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(BluezDevices::ParseAddress(QString::fromLatin1(c.Text)), c.Expected) << c.Text;
}

namespace {

// A bus of our own with python-dbusmock's BlueZ on it.
class MockedBluez : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without forking the daemon stays our child, so that TearDown can kill it, and it prints
        // its address on standard output, where SetUp reads it.
        Daemon.start(QStringLiteral("dbus-daemon"),
            { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1") });
        // Skipping here keeps the test body from running, but TearDown still runs, with Bus empty.
        if (!Daemon.waitForStarted() || !Daemon.waitForReadyRead(10000))
            GTEST_SKIP() << "no dbus-daemon";
        Address = QString::fromUtf8(Daemon.readLine()).trimmed();
        // The connection goes by a name of its own, under which TearDown closes it.
        Bus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(Address, QStringLiteral("enum-bluez")));
        ASSERT_TRUE(Bus->isConnected());
    }

    void TearDown() override
    {
        // Our handle goes first, then the named connection, and the processes last, the mock
        // before the daemon it talks to.
        Bus.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("enum-bluez"));
        for (QProcess* process : { &Mock, &Daemon }) {
            process->kill();
            process->waitForFinished();
        }
    }

    // Starts the mock and waits until it owns its name.
    bool StartBluez()
    {
        // The watcher must be in place before the mock starts, or the registration could pass
        // unseen and the loop would wait for the timer.
        QDBusServiceWatcher watcher(QStringLiteral("org.bluez"), *Bus, QDBusServiceWatcher::WatchForRegistration);
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, &loop, &QEventLoop::quit);
        QTimer::singleShot(15000, &loop, &QEventLoop::quit);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The BlueZ template works on the system bus; this variable makes our private daemon that
        // bus for the mock.
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), Address);
        Mock.setProcessEnvironment(environment);
        Mock.start(QStringLiteral("/usr/bin/python3"),
            { QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                QStringLiteral("bluez5") });
        if (!Mock.waitForStarted())
            return false;
        loop.exec();
        // The loop ends on the registration or after 15 seconds, so the bus is asked which it was.
        return Bus->interface()->isServiceRegistered(QStringLiteral("org.bluez"));
    }

    // Calls one of the template's own methods and waits for the reply. A failed ASSERT leaves this
    // helper but not the test that called it.
    void CallMock(const QString& method, const QVariantList& arguments)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), QStringLiteral("/"),
            QStringLiteral("org.bluez.Mock"), method);
        call.setArguments(arguments);
        const QDBusMessage reply = Bus->call(call);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    QProcess Daemon;
    QProcess Mock;
    QString Address;
    std::unique_ptr<QDBusConnection> Bus;
};

} // namespace

TEST_F(MockedBluez, DevicesOfEveryAdapterByAddressAndName)
{
    // Without BlueZ on the bus the answer is quick and empty.
    EXPECT_TRUE(BluezDevices::KnownDevices(*Bus, 2000).isEmpty());

    if (!StartBluez())
        GTEST_SKIP() << "python3-dbusmock's bluez5 template did not start";
    // The adapter has to exist before devices can be added to it.
    CallMock(QStringLiteral("AddAdapter"), { QStringLiteral("hci0"), QStringLiteral("workshop-pc") });
    CallMock(QStringLiteral("AddDevice"),
        { QStringLiteral("hci0"), QStringLiteral("00:16:A4:12:34:56"), QStringLiteral("Phone") });
    CallMock(QStringLiteral("AddDevice"),
        { QStringLiteral("hci0"), QStringLiteral("00:11:22:33:44:55"), QStringLiteral("Car kit") });

    // Keyed by address, so the order in which the devices are reported does not matter.
    QMap<quint64, QString> found;
    for (const TBluetoothDevice& device : BluezDevices::KnownDevices(*Bus, 5000))
        found.insert(device.Address, device.Name);
    const QMap<quint64, QString> expected{ { 0x0016A4123456, "Phone" }, { 0x001122334455, "Car kit" } };
    EXPECT_EQ(found, expected);
}

TEST_F(MockedBluez, PairedDevicesWithTheSerialPortProfileAreTold)
{
    if (!StartBluez())
        GTEST_SKIP() << "python3-dbusmock's bluez5 template did not start";
    CallMock(QStringLiteral("AddAdapter"), { QStringLiteral("hci0"), QStringLiteral("workshop-pc") });
    for (const char* address : { "00:06:66:00:A1:B2", "00:16:A4:12:34:56", "00:11:22:33:44:55" })
        CallMock(QStringLiteral("AddDevice"),
            { QStringLiteral("hci0"), QString::fromLatin1(address), QString::fromLatin1(address) });
    // A phone: paired, its profiles without the serial port.
    CallMock(QStringLiteral("PairDevice"), { QStringLiteral("hci0"), QStringLiteral("00:16:A4:12:34:56"), 0x5a020c });
    const QStringList serialPort{ QStringLiteral("00001101-0000-1000-8000-00805F9B34FB") };
    for (const auto& [path, paired] : { std::pair{ "/org/bluez/hci0/dev_00_06_66_00_A1_B2", true },
             std::pair{ "/org/bluez/hci0/dev_00_11_22_33_44_55", false } }) {
        // Properties are set on the device's own object, whose path is made of the adapter and the
        // address with underscores for colons.
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), QString::fromLatin1(path),
            QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("UpdateProperties"));
        call.setArguments({ QStringLiteral("org.bluez.Device1"),
            QVariantMap{ { QStringLiteral("Paired"), paired }, { QStringLiteral("UUIDs"), serialPort } } });
        const QDBusMessage reply = Bus->call(call);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    QMap<quint64, std::pair<bool, bool>> found;
    for (const TBluetoothDevice& device : BluezDevices::KnownDevices(*Bus, 5000))
        found.insert(device.Address, { device.Paired, device.SerialPort });
    // Three of the four combinations of the flags, so neither can be worked out from the other:
    // paired with the profile, paired without it, and the profile without pairing.
    const QMap<quint64, std::pair<bool, bool>> expected{ { 0x00066600A1B2, { true, true } },
        { 0x0016A4123456, { true, false } }, { 0x001122334455, { false, true } } };
    EXPECT_EQ(found, expected);
}
