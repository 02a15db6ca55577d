// The search for Bluetooth serial modules and their pairing, against a
// mocked BlueZ on a bus of the test's own.
#include "foundation/TOpcjeProgramuRejestr.h"
#include "link/TCommPortInfo.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TBluetoothPairing.h"
#include "mainwindow/TBluezAgent.h"
#include "mainwindow/TPortMenu.h"
#include "mainwindow/TProgramOptions.h"
#include "platform/devices/BluezDevices.h"
#include "platform/registry/TRegKey.h"
#include "platform/registry/TRegistryStore.h"
#include "platform/vcl/TMenuItem.h"
#include "tests/support/MenuClicks.h"
#include "tests/support/ScriptedDialogs.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

namespace {

const QString Python = QStringLiteral("/usr/bin/python3");
const QString MockInterface = QStringLiteral("org.freedesktop.DBus.Mock");
const QString BluezMockInterface = QStringLiteral("org.bluez.Mock");
const QString Adapter1 = QStringLiteral("org.bluez.Adapter1");
const QString Device1 = QStringLiteral("org.bluez.Device1");
constexpr quint32 ModuleClass = 0x1F00;

class BluetoothPairing : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        // The packages are the tests' own (scripts/install-deps.sh test): a
        // missing one fails, so that the tests never pass untried.
        ASSERT_FALSE(daemon.isEmpty()) << "no dbus-daemon";
        ASSERT_EQ(QProcess::execute(Python, { QStringLiteral("-c"), QStringLiteral("import dbusmock") }), 0)
            << "no python3-dbusmock";
        Daemon.start(daemon,
            { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1") });
        ASSERT_TRUE(QTest::qWaitFor([&] { return Daemon.canReadLine(); }, 60000));
        const QString address = QString::fromLatin1(Daemon.readLine()).trimmed();
        static int connections = 0;
        ConnectionName = QStringLiteral("pelm-bluez-%1").arg(++connections);
        Bus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, ConnectionName));
        ASSERT_TRUE(Bus->isConnected());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address);
        Mock.setProcessEnvironment(environment);
        Mock.start(Python,
            { QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                QStringLiteral("bluez5") });
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return Bus->interface()->isServiceRegistered(QStringLiteral("org.bluez")).value(); }, 30000));
        Adapter = Call(QStringLiteral("/"), BluezMockInterface, QStringLiteral("AddAdapter"),
            { QStringLiteral("hci0"), QStringLiteral("pelm") })
                      .arguments()
                      .value(0)
                      .toString();
        ASSERT_EQ(Adapter, QStringLiteral("/org/bluez/hci0"));
        Call(QStringLiteral("/"), MockInterface, QStringLiteral("AddMethod"),
            { BluezMockInterface, QStringLiteral("Exec"), QStringLiteral("s"), QString(),
                QStringLiteral("exec(args[0], dict(globals()))") });
        QFile discovery(QStringLiteral(PELM_SOURCE_DIR "/tests/mainwindow/bluez_discovery.py"));
        ASSERT_TRUE(discovery.open(QIODevice::ReadOnly));
        Exec(QString::fromUtf8(discovery.readAll()));
        // The mock's maker of modules (AddDevice) stays with it, so that its
        // adapter can bring a removed one back
        // (BringBackRemovedModulesOnDiscovery).
        const QString addModule = QStringLiteral(
            "def add_module(address, device_class, paired):\n"
            "    def pair(device):\n"
            "        if device.props['org.bluez.Device1']['Paired']:\n"
            "            raise dbus.exceptions.DBusException('paired', name='org.bluez.Error.AlreadyExists')\n"
            "        agent = dbus.Interface(device.connection.get_object('%1', '%2'), 'org.bluez.Agent1')\n"
            "        if agent.RequestPinCode(dbus.ObjectPath(device.path)) != '%3':\n"
            "            raise dbus.exceptions.DBusException('wrong PIN', "
            "name='org.bluez.Error.AuthenticationFailed')\n"
            "        device.props['org.bluez.Device1']['Paired'] = dbus.Boolean(True, variant_level=1)\n"
            "    root = objects['/']\n"
            "    path = root.AddDevice('hci0', address, 'module')\n"
            "    device = objects[path]\n"
            "    device.props['org.bluez.Device1']['Class'] = dbus.UInt32(device_class, variant_level=1)\n"
            "    device.props['org.bluez.Device1']['Paired'] = dbus.Boolean(paired, variant_level=1)\n"
            "    device.AddMethod('org.bluez.Device1', 'Pair', '', '', pair)\n"
            "    root.modules[address] = device_class\n"
            "    return path\n"
            "if not hasattr(self, 'modules'):\n"
            "    self.modules = {}\n"
            "    self.add_module = add_module\n"
            "ret = self.add_module(*args)\n")
                                      .arg(Bus->baseService(), QString::fromLatin1(TBluezAgent::Path),
                                          QString::fromLatin1(TBluetoothPairing::Pin));
        Call(QStringLiteral("/"), MockInterface, QStringLiteral("AddMethod"),
            { BluezMockInterface, QStringLiteral("AddModule"), QStringLiteral("sub"), QStringLiteral("s"), addModule });
        Pairing = std::make_unique<TBluetoothPairing>(*Bus);
        // A loaded machine's mock may answer later than BlueZ would: what
        // the tests wait for is the order of the answers, not their speed.
        Pairing->Times.CallMs = 30000;
    }
    void TearDown() override
    {
        Pairing.reset();
        Mock.terminate();
        Mock.waitForFinished(20000);
        Daemon.terminate();
        Daemon.waitForFinished(20000);
        if (Bus)
            QDBusConnection::disconnectFromBus(ConnectionName);
    }

    QDBusMessage Call(const QString& Path, const QString& Interface, const QString& Method,
        const QVariantList& Arguments = {})
    {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), Path, Interface, Method);
        call.setArguments(Arguments);
        const QDBusMessage reply = Bus->call(call, QDBus::Block, 20000);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        return reply;
    }
    // A device near the adapter; its Pair asks our agent for the PIN and
    // pairs only with the right one, and refuses a paired device as BlueZ
    // does.
    QString AddDevice(const QString& Address, quint32 Class, bool Paired)
    {
        return Call(QStringLiteral("/"), BluezMockInterface, QStringLiteral("AddModule"),
            { Address, QVariant::fromValue(Class), Paired })
            .arguments()
            .value(0)
            .toString();
    }
    // Runs Python in the mock, in a namespace of its own over the mock's
    // globals.
    void Exec(const QString& Code) { Call(QStringLiteral("/"), BluezMockInterface, QStringLiteral("Exec"), { Code }); }
    // A discovery finds again, unpaired, every module removed from the
    // adapter, as a radio finds the modules in its range.
    void BringBackRemovedModulesOnDiscovery() { Exec(QStringLiteral("objects['/org/bluez/hci0'].brings_back = True")); }
    // The adapter answers no start ("starts") or no stop ("stops") of a
    // discovery until AnswerHeld sends the answers.
    void Hold(const char* Answers)
    {
        Exec(QStringLiteral("objects['/org/bluez/hci0'].held_%1 = []").arg(QLatin1String(Answers)));
    }
    void AnswerHeld(const char* Answers) { ExecInTurn(AnswerHeldCode(Answers)); }
    // The same, returning at once: the answers come to this process before
    // the answer to any call it makes on the bus afterwards, and are handled
    // in that order.
    void SendHeld(const char* Answers) { Bus->asyncCall(ExecCall(AnswerHeldCode(Answers))); }
    static QString AnswerHeldCode(const char* Answers)
    {
        return QStringLiteral("adapter = objects['/org/bluez/hci0']\n"
                              "for reply in adapter.held_%1:\n"
                              "    reply()\n"
                              "adapter.held_%1 = None\n")
            .arg(QLatin1String(Answers));
    }
    static QDBusMessage ExecCall(const QString& Code)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), QStringLiteral("/"),
            BluezMockInterface, QStringLiteral("Exec"));
        call << Code;
        return call;
    }
    // Runs Code in the mock and returns once this process has handled its
    // answer, and so every answer the mock sent before it.
    void ExecInTurn(const QString& Code)
    {
        QDBusPendingCallWatcher exec(Bus->asyncCall(ExecCall(Code)));
        QSignalSpy answered(&exec, &QDBusPendingCallWatcher::finished);
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered.count() == 1; }, 30000));
        EXPECT_FALSE(exec.isError()) << exec.error().message().toStdString();
    }
    int Calls(const QString& Path, const QString& Method)
    {
        const QDBusMessage reply = Call(Path, MockInterface, QStringLiteral("GetMethodCalls"), { Method });
        const QDBusArgument calls = reply.arguments().value(0).value<QDBusArgument>();
        int count = 0;
        calls.beginArray();
        while (!calls.atEnd()) {
            quint64 time = 0;
            QVariantList arguments;
            calls.beginStructure();
            calls >> time >> arguments;
            calls.endStructure();
            ++count;
        }
        calls.endArray();
        return count;
    }
    bool Property(const QString& Path, const QString& Name, const QString& Interface = Device1)
    {
        const QDBusMessage reply
            = Call(Path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"), { Interface, Name });
        return reply.arguments().value(0).value<QDBusVariant>().variant().toBool();
    }

    QProcess Daemon;
    QProcess Mock;
    QString ConnectionName;
    std::unique_ptr<QDBusConnection> Bus;
    QString Adapter;
    std::unique_ptr<TBluetoothPairing> Pairing;
};

TEST_F(BluetoothPairing, ASearchPairsOnlyNewSerialModules)
{
    const QString module = AddDevice(QStringLiteral("00:11:22:33:44:01"), ModuleClass, false);
    const QString phone = AddDevice(QStringLiteral("00:11:22:33:44:02"), ModuleClass | 0x0C, false);
    const QString known = AddDevice(QStringLiteral("00:11:22:33:44:03"), ModuleClass, true);
    Pairing->Times.DiscoveryMs = 300;
    Pairing->Start(true);
    Pairing->Start(true);
    EXPECT_EQ(Pairing->SearchesStarted(), 1) << "a second start while one runs is ignored";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Pairing->Searching(); }, 60000));

    EXPECT_EQ(Calls(Adapter, QStringLiteral("StartDiscovery")), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Calls(Adapter, QStringLiteral("StopDiscovery")) == 1; }, 30000));
    EXPECT_EQ(Calls(module, QStringLiteral("Pair")), 1);
    EXPECT_TRUE(Property(module, QStringLiteral("Paired")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Property(module, QStringLiteral("Trusted")); }, 60000));
    EXPECT_EQ(Calls(phone, QStringLiteral("Pair")), 0) << "another class of device";
    EXPECT_EQ(Calls(known, QStringLiteral("Pair")), 0) << "paired already";
    EXPECT_EQ(Pairing->Agent()->PinRequests(), 1);

    // A finished search is freed by the next start.
    Pairing->Start(true);
    EXPECT_EQ(Pairing->SearchesStarted(), 2);
    Pairing->Stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Pairing->Searching(); }, 60000));
}

TEST_F(BluetoothPairing, StoppingEndsTheDiscoveryAtOnce)
{
    const QString module = AddDevice(QStringLiteral("00:11:22:33:44:01"), ModuleClass, false);
    Pairing->Times.DiscoveryMs = 600000;
    QSignalSpy finished(Pairing.get(), &TBluetoothPairing::SearchFinished);
    Pairing->Start(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Pairing->Search()->Discovering(); }, 30000));
    Pairing->Stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Pairing->Searching(); }, 30000)) << "long before the discovery time";
    EXPECT_EQ(finished.count(), 1) << "handed over to the main thread last";
    EXPECT_EQ(Calls(Adapter, QStringLiteral("StopDiscovery")), 1);
    EXPECT_EQ(Calls(module, QStringLiteral("Pair")), 0);
}

TEST_F(BluetoothPairing, OffStartsNothing)
{
    Pairing->Start(false);
    EXPECT_EQ(Pairing->Search(), nullptr);
    EXPECT_EQ(Pairing->SearchesStarted(), 0);
    EXPECT_EQ(Calls(Adapter, QStringLiteral("StartDiscovery")), 0);
}

TEST_F(BluetoothPairing, APortIsPairedInTheMainThreadWithoutWaitingForIt)
{
    const QString module = AddDevice(QStringLiteral("00:11:22:33:44:01"), ModuleClass, false);
    std::vector<TCommEnumerator::TCommPortInfo> ports(3);
    ports[0].Name = QStringLiteral("/dev/rfcomm0");
    ports[1].Name = QStringLiteral("/dev/rfcomm1");
    ports[1].BluetoothAddress = 0x001122334401;
    ports[2].Name = QStringLiteral("/dev/rfcomm0");
    ports[2].BluetoothAddress = 0x001122334401;
    QSignalSpy paired(Pairing.get(), &TBluetoothPairing::DevicePaired);
    Pairing->PairPortByName(QStringLiteral("/dev/rfcomm2"), ports);
    Pairing->PairPortByName(QString(), ports);
    EXPECT_EQ(paired.count(), 0);
    EXPECT_EQ(Calls(module, QStringLiteral("Pair")), 0) << "no port of that name with an address";

    // Our agent answers the PIN in this thread while the pairing runs.
    Pairing->PairPortByName(QStringLiteral("/dev/rfcomm0"), ports);
    ASSERT_TRUE(QTest::qWaitFor([&] { return paired.count() == 1; }, 30000));
    EXPECT_TRUE(paired.at(0).at(1).toBool());
    EXPECT_EQ(paired.at(0).at(0).toString(), module);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Property(module, QStringLiteral("Trusted")); }, 60000));
}

// BlueZ pairs no paired device: one is removed and must be found again by a
// discovery first. One that does not come back is reported unpaired, the
// discovery ended either way.
TEST_F(BluetoothPairing, APairedModuleThatDoesNotComeBackIsReportedUnpaired)
{
    struct Case {
        const char* name;
        const char* address;
        int discoveryMs;
        bool stop;
    };
    const Case cases[] = {
        { "out of range", "00:11:22:33:44:01", 300, false },
        { "stopped while it is looked for", "00:11:22:33:44:02", 600000, true },
    };
    for (const Case& c : cases) {
        const QString module = AddDevice(QString::fromLatin1(c.address), ModuleClass, true);
        const int removals = Calls(Adapter, QStringLiteral("RemoveDevice"));
        const int starts = Calls(Adapter, QStringLiteral("StartDiscovery"));
        const int stops = Calls(Adapter, QStringLiteral("StopDiscovery"));
        Pairing->Times.DiscoveryMs = c.discoveryMs;
        QSignalSpy paired(Pairing.get(), &TBluetoothPairing::DevicePaired);
        Pairing->PairDevice(BluezDevices::ParseAddress(QString::fromLatin1(c.address)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Calls(Adapter, QStringLiteral("StartDiscovery")) > starts; }, 30000))
            << c.name;
        if (c.stop)
            Pairing->Stop();
        ASSERT_TRUE(QTest::qWaitFor([&] { return paired.count() == 1; }, 30000)) << c.name;
        EXPECT_EQ(paired.at(0).at(0).toString(), module) << c.name;
        EXPECT_FALSE(paired.at(0).at(1).toBool()) << c.name;
        EXPECT_EQ(Calls(Adapter, QStringLiteral("RemoveDevice")), removals + 1) << c.name;
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return Calls(Adapter, QStringLiteral("StopDiscovery")) == stops + 1; }, 30000))
            << c.name;
    }
}

// A re-pair replaced by the next one before BlueZ has answered the start of
// its discovery: that discovery is stopped once the answer comes.
TEST_F(BluetoothPairing, AReplacedRepairStopsTheDiscoveryItAskedFor)
{
    AddDevice(QStringLiteral("00:11:22:33:44:01"), ModuleClass, true);
    AddDevice(QStringLiteral("00:11:22:33:44:02"), ModuleClass, true);
    Pairing->Times.DiscoveryMs = 600000;
    const QString start = QStringLiteral("StartDiscovery"), stop = QStringLiteral("StopDiscovery");
    Hold("starts");
    QSignalSpy paired(Pairing.get(), &TBluetoothPairing::DevicePaired);
    Pairing->PairDevice(0x001122334401);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Calls(Adapter, start) == 1; }, 30000));
    // The start's answer comes after the next re-pair has replaced this one
    // and before that one wants the discovery.
    SendHeld("starts");
    Pairing->PairDevice(0x001122334402);
    ASSERT_EQ(paired.count(), 1) << "the replaced one, unpaired";
    EXPECT_FALSE(paired.at(0).at(1).toBool());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Calls(Adapter, start) == 2; }, 30000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Calls(Adapter, stop) == 1; }, 30000)) << "the replaced one's";
    Pairing->Stop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Calls(Adapter, stop) == 2; }, 30000));
}

// A re-pair gives up at once when BlueZ lists no device of the address, or
// does not answer the question within the call's time limit: it says so.
TEST_F(BluetoothPairing, ARepairThatFindsNoDeviceSaysSo)
{
    AddDevice(QStringLiteral("00:11:22:33:44:01"), ModuleClass, true);
    struct Case {
        const char* name;
        quint64 address;
        bool silent;
    };
    for (const Case& c : { Case{ "not listed", 0x001122334409, false }, Case{ "no answer", 0x001122334401, true } }) {
        SCOPED_TRACE(c.name);
        Pairing->Times.CallMs = 300;
        if (c.silent) {
            ASSERT_EQ(::kill(static_cast<pid_t>(Mock.processId()), SIGSTOP), 0);
        }
        QSignalSpy paired(Pairing.get(), &TBluetoothPairing::DevicePaired);
        Pairing->PairDevice(c.address);
        if (c.silent) {
            ASSERT_EQ(::kill(static_cast<pid_t>(Mock.processId()), SIGCONT), 0);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return paired.count() == 1; }, 30000));
        EXPECT_EQ(paired.at(0).at(0).toString(), QString()) << "no device object";
        EXPECT_FALSE(paired.at(0).at(1).toBool());
        EXPECT_EQ(Calls(Adapter, QStringLiteral("RemoveDevice")), 0);
    }
}

// The next re-pair wants the discovery while BlueZ has not yet answered the
// start the replaced one asked for (BlueZ would refuse a second start of
// ours as in progress): that start's late answer leaves the discovery
// running, until the next re-pair ends too.
TEST_F(BluetoothPairing, AReplacedRepairLeavesTheDiscoveryToTheNextOne)
{
    AddDevice(QStringLiteral("00:11:22:33:44:01"), ModuleClass, true);
    AddDevice(QStringLiteral("00:11:22:33:44:02"), ModuleClass, true);
    Pairing->Times.DiscoveryMs = 600000;
    const QString start = QStringLiteral("StartDiscovery"), stop = QStringLiteral("StopDiscovery");
    Hold("starts");
    Pairing->PairDevice(0x001122334401);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Calls(Adapter, start) == 1; }, 30000));
    Pairing->PairDevice(0x001122334402);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Calls(Adapter, QStringLiteral("RemoveDevice")) == 2; }, 30000));
    AnswerHeld("starts");
    EXPECT_TRUE(Property(Adapter, QStringLiteral("Discovering"), Adapter1));
    EXPECT_EQ(Calls(Adapter, start), 1) << "one discovery serves both";
    EXPECT_EQ(Calls(Adapter, stop), 0);

    Pairing->Stop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Calls(Adapter, stop) == 1; }, 30000));
    EXPECT_FALSE(Property(Adapter, QStringLiteral("Discovering"), Adapter1));
}

// A re-pair ends, and the next one wants the discovery before BlueZ has
// answered our stop (until then BlueZ refuses a start of ours as in
// progress): the discovery starts anew once the stop is answered.
TEST_F(BluetoothPairing, ADiscoveryWantedWhileOurStopIsUnansweredStartsWhenItIsAnswered)
{
    AddDevice(QStringLiteral("00:11:22:33:44:01"), ModuleClass, true);
    AddDevice(QStringLiteral("00:11:22:33:44:02"), ModuleClass, true);
    Pairing->Times.DiscoveryMs = 600000;
    const QString start = QStringLiteral("StartDiscovery"), stop = QStringLiteral("StopDiscovery");
    Pairing->PairDevice(0x001122334401);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Calls(Adapter, start) == 1; }, 30000));
    Hold("stops");
    Pairing->Stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Calls(Adapter, stop) == 1; }, 30000));
    Pairing->PairDevice(0x001122334402);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Calls(Adapter, QStringLiteral("RemoveDevice")) == 2; }, 30000));
    // The removal's answer is handled: the re-pair wants the discovery.
    ExecInTurn(QStringLiteral("pass"));
    AnswerHeld("stops");
    EXPECT_TRUE(QTest::qWaitFor([&] { return Property(Adapter, QStringLiteral("Discovering"), Adapter1); }, 30000));
    EXPECT_EQ(Calls(Adapter, start), 2) << "one start, after the stop";

    Pairing->Stop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Calls(Adapter, stop) == 2; }, 30000));
    EXPECT_FALSE(Property(Adapter, QStringLiteral("Discovering"), Adapter1));
}

// A search and a re-pair at the same time share the adapter's discovery:
// whichever ends first leaves it to the other.
TEST_F(BluetoothPairing, ASearchAndARepairLeaveTheDiscoveryToEachOther)
{
    const QString address = QStringLiteral("00:11:22:33:44:01");
    const QString module = AddDevice(address, ModuleClass, true);
    Pairing->Times.DiscoveryMs = 600000;
    const QString start = QStringLiteral("StartDiscovery"), stop = QStringLiteral("StopDiscovery");
    const auto adapterDiscovers = [&] { return Property(Adapter, QStringLiteral("Discovering"), Adapter1); };
    Pairing->PairDevice(0x001122334401);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Calls(Adapter, start) == 1; }, 30000));
    Pairing->Start(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Pairing->Search()->Discovering(); }, 30000)) << "the first search";

    // The search ends before the re-pair.
    Pairing->Search()->Stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Pairing->Searching(); }, 30000));
    EXPECT_TRUE(adapterDiscovers()) << "the re-pair's discovery goes on";
    EXPECT_EQ(Calls(Adapter, stop), 0);

    // The re-pair ends before the next search: its module comes back.
    Pairing->Start(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Pairing->Search()->Discovering(); }, 30000)) << "the next search";
    QSignalSpy paired(Pairing.get(), &TBluetoothPairing::DevicePaired);
    AddDevice(address, ModuleClass, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return paired.count() == 1; }, 30000));
    EXPECT_EQ(paired.at(0).at(0).toString(), module);
    EXPECT_TRUE(paired.at(0).at(1).toBool());
    EXPECT_TRUE(adapterDiscovers()) << "the search's discovery goes on";
    EXPECT_TRUE(Pairing->Search()->Discovering());
    EXPECT_EQ(Calls(Adapter, start), 1) << "one discovery serves both";
    EXPECT_EQ(Calls(Adapter, stop), 0);

    Pairing->Stop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Calls(Adapter, stop) == 1; }, 30000));
    EXPECT_FALSE(adapterDiscovers());
}

// The main window on the mocked BlueZ: a search after every rescan once the
// previous one ended, a lost pairing repaired through the listed port, and
// nothing left running when the window closes.
TEST_F(BluetoothPairing, TheWindowSearchesAgainRepairsAListedPortAndStopsWhenItCloses)
{
    ScriptedDialogs dialogs;
    QTemporaryDir folder;
    TRegistryStore store(folder.filePath(QStringLiteral("PELM-VUSK.reg")));
    TFrmGui gui(nullptr);
    gui.Options().SetRootKey(TRegKey{ &store, QString() });
    static_cast<TForm&>(gui).DoCreate();
    gui.PairThrough(*Bus);
    TBluetoothPairing& pairing = gui.Bluetooth();
    pairing.Times.DiscoveryMs = 300;
    TProgramOptions options = gui.ProgramOptions();
    options.BluetoothAutoPairing = false;
    gui.ApplyProgramOptions(options);
    gui.RescanPorts();
    EXPECT_EQ(pairing.SearchesStarted(), 0) << "the option is off";
    options.BluetoothAutoPairing = true;
    gui.ApplyProgramOptions(options);
    EXPECT_EQ(pairing.SearchesStarted(), 1) << "turning the option on searches";
    gui.RescanPorts();
    EXPECT_EQ(pairing.SearchesStarted(), 1) << "one search at a time";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pairing.Searching(); }, 60000));

    // A module reached through its socket port, paired by that search.
    const QString module = AddDevice(QStringLiteral("00:11:22:33:44:01"), ModuleClass, false);
    const QString port = QStringLiteral("bluetooth:00:11:22:33:44:01");
    gui.PortMenu().Sources.SerialPorts = [&](TPortMenu::TPortList& List) {
        List.clear();
        List.emplace_back(port);
        List.back().BluetoothAddress = 0x001122334401;
    };
    gui.RescanPorts();
    EXPECT_EQ(pairing.SearchesStarted(), 2) << "the previous search ended: a new one";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pairing.Searching(); }, 60000));
    ASSERT_TRUE(Property(module, QStringLiteral("Paired")));

    // The module has lost its key since: connecting through its port pairs
    // it anew, though BlueZ still lists it as paired. Searches started
    // meanwhile keep listening and pair nothing.
    BringBackRemovedModulesOnDiscovery();
    pairing.Times.DiscoveryMs = 600000;
    TMenuItem* item = nullptr;
    for (int i = 0; i < gui.menuPolaczenie->Count(); ++i)
        if (gui.menuPolaczenie->Items(i)->Hint() == port)
            item = gui.menuPolaczenie->Items(i);
    ASSERT_NE(item, nullptr);
    // Our agent answers the module in this thread: no call to the mock may
    // wait meanwhile.
    QSignalSpy paired(&pairing, &TBluetoothPairing::DevicePaired);
    MenuClicks::Click(item);
    ASSERT_TRUE(QTest::qWaitFor([&] { return paired.count() == 1; }, 30000));
    EXPECT_EQ(paired.at(0).at(0).toString(), module);
    EXPECT_TRUE(paired.at(0).at(1).toBool());
    EXPECT_EQ(Calls(Adapter, QStringLiteral("RemoveDevice")), 1);
    EXPECT_EQ(Calls(module, QStringLiteral("Pair")), 1) << "the module that came back";
    EXPECT_TRUE(Property(module, QStringLiteral("Paired")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Property(module, QStringLiteral("Trusted")); }, 60000));

    gui.RescanPorts();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pairing.Search() && pairing.Search()->Discovering(); }, 30000));
    gui.Close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pairing.Searching(); }, 30000)) << "the close ended the search";
}

TEST(BluetoothPairingWithoutBus, DoesNothing)
{
    TBluetoothPairing pairing(QDBusConnection(QStringLiteral("no such bus")));
    pairing.Start(true);
    EXPECT_EQ(pairing.Search(), nullptr);
    pairing.PairDevice(0x001122334401);
    pairing.Stop();
}

} // namespace
