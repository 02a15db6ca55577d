// The WLAN service against the simulated module on loopback: opening,
// keeping and closing a connection, refusals and failures, the module lists
// and the configuration exchange, and damaged replies and datagrams.
#include "link/TMorvConnectComm.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/QueuedEvents.h"
#include "tests/support/SimWlanModule.h"

#include <QElapsedTimer>
#include <QTest>
#include <QUdpSocket>
#include <gtest/gtest.h>

namespace {

// Runs the WLAN service and a simulated module in one process over loopback, with the waits
// turning the event loop so that both sides advance. What the service raises becomes lines of text
// in a log, and the tests compare these lines in order with the commands the module received.
// Taking the log empties it, so each step sees only its own lines, while the module's command list
// keeps growing and is counted from a remembered value. The limit below is in milliseconds and
// costs time only on failure, as a wait ends once its condition holds.
constexpr int Wait = 5000;
// A connection time that a sound module always meets: on a machine loaded at
// five times its cores a command's round trip took up to 0.9 s.
constexpr int SoundConnectTime = 2000;

std::string Joined(const QStringList& lines)
{
    // One string shows the whole sequence of events in a failure message, in order.
    return lines.join('|').toStdString();
}

// Turns the service's events into lines, with status and close reason as plain numbers, and
// gathers received bytes apart from them. It takes over the service's handlers on construction and
// clears them on destruction, so it must not outlive the service.
class ServiceLog : public TObject {
public:
    explicit ServiceLog(TMorvConnectComm& s) : service(s)
    {
        s.OnStatusChange = TIPPortStatusEvent(this, &ServiceLog::Status);
        s.OnConnecting = TCommOpenEvent(this, &ServiceLog::Connecting);
        s.OnConnect = TCommOpenEvent(this, &ServiceLog::Connect);
        s.OnConnected = TCommOpenEvent(this, &ServiceLog::Connected);
        s.OnDisconnecting = TCommCloseEvent(this, &ServiceLog::Disconnecting);
        s.OnDisconnected = TCommCloseEvent(this, &ServiceLog::Disconnected);
        s.OnDataReceived = TDataTransferEvent(this, &ServiceLog::Data);
        s.OnModemAnnounce = THostAnnounceEvent(this, &ServiceLog::Announce);
        s.OnModemListUpdate = TNotifyEvent(this, &ServiceLog::ListUpdate);
        s.OnModemStatusUpdate = TNotifyEvent(this, &ServiceLog::StatusUpdate);
        s.OnModemConnected = TNotifyEvent(this, &ServiceLog::ModemConnected);
        s.OnModemDisconnected = TNotifyEvent(this, &ServiceLog::ModemDisconnected);
    }
    // The handlers point at this object. A service that lives longer and closes its connection
    // while being destroyed would otherwise call into a dead log.
    ~ServiceLog() override
    {
        service.OnStatusChange = nullptr;
        service.OnConnecting = service.OnConnect = service.OnConnected = nullptr;
        service.OnDisconnecting = service.OnDisconnected = nullptr;
        service.OnDataReceived = nullptr;
        service.OnModemAnnounce = nullptr;
        service.OnModemListUpdate = service.OnModemStatusUpdate = nullptr;
        service.OnModemConnected = service.OnModemDisconnected = nullptr;
    }
    // The lines since the last call.
    QStringList Take() { return std::exchange(lines, {}); }
    // Matches a whole line, not a part of one, and leaves the log as it is.
    bool Has(const QString& line) const { return lines.contains(line); }

    QStringList lines;
    // Datagrams are appended one after another, so their boundaries are lost. Take does not clear
    // this; tests that need it empty do so themselves.
    QByteArray data;

private:
    void Status(TObject*, TIdStatus s, const QString&, TIdIPVersion) { lines << QStringLiteral("status %1").arg(s); }
    void Connecting(TObject*, const QString& n, std::uint32_t r)
    {
        // An empty name leaves two spaces in a row, as in "connect  110", which is how failed
        // openings appear in the expected lines.
        lines << QStringLiteral("connecting %1 %2").arg(n).arg(r);
    }
    void Connect(TObject*, const QString& n, std::uint32_t r)
    {
        lines << QStringLiteral("connect %1 %2").arg(n).arg(r);
    }
    void Connected(TObject*, const QString& n, std::uint32_t r)
    {
        lines << QStringLiteral("connected %1 %2").arg(n).arg(r);
    }
    void Disconnecting(TObject*, const QString& n, std::uint32_t r, TCommCloseReason why)
    {
        lines << QStringLiteral("disconnecting %1 %2 %3").arg(n).arg(r).arg(why);
    }
    void Disconnected(TObject*, const QString& n, std::uint32_t r, TCommCloseReason why)
    {
        lines << QStringLiteral("disconnected %1 %2 %3").arg(n).arg(r).arg(why);
    }
    void Data(TObject*, const std::uint8_t* b, std::uint32_t n)
    {
        // Copies the bytes, so the service's buffer need only last for the call.
        data += QByteArray(reinterpret_cast<const char*>(b), n);
    }
    void Announce(TObject*, const TIdSocketHandle& h) { lines << "announce " + h.PeerIP; }
    void ListUpdate(TObject*) { lines << "list"; }
    void StatusUpdate(TObject*) { lines << "modem status"; }
    void ModemConnected(TObject*) { lines << "modem connected"; }
    void ModemDisconnected(TObject*) { lines << "modem disconnected"; }

    TMorvConnectComm& service;
};

class WlanService : public ::testing::Test {
protected:
    // Members are built in the order of their declaration: the service needs the module's
    // endpoints, and the log needs the service.
    WlanService() : service(nullptr, module.Endpoints()), log(service)
    {
        // The module can learn the port only now, once the service exists and listens.
        module.SetProgramPort(service.ListenerPort());
    }

    // Opens the connection and waits until the module is in the device list.
    void Open()
    {
        ASSERT_TRUE(service.Connect(SimWlanModule::Address(), Id_IPv4));
        ASSERT_TRUE(QTest::qWaitFor([&] { return service.IsConnected() && !service.DeviceList().empty(); }, Wait));
        // Being listed is not enough: the connection that fetched the configuration may still be
        // ending, and a test's own commands would then queue behind it.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return service.CommandQueue().empty() && service.GetStatus() == TTCPConnection::tsIdle; }, Wait));
        // Tests start with an empty log, without the lines of the opening.
        log.Take();
    }
    bool Closed() { return service.Status() == hsDisconnected; }

    // The order matters in both directions: on destruction the log goes first, then the service,
    // and the module last.
    SimWlanModule module;
    TMorvConnectComm service;
    ServiceLog log;
};

TEST_F(WlanService, OpensAConnectionAndListsTheModule)
{
    ASSERT_NE(service.ListenerPort(), 0);
    ASSERT_TRUE(service.Connect("127.0.0.1", Id_IPv4)) << "true before the module answers";
    EXPECT_EQ(service.Status(), hsConnecting);
    EXPECT_FALSE(service.IsConnected());
    // This is the last event of an opening, so the whole sequence is in the log by then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.Has("modem connected"); }, Wait));
    EXPECT_EQ(Joined(log.Take()),
        "status 1|connecting 127.0.0.1 0|status 2|connect 127.0.0.1 0|connected 127.0.0.1 0|list|modem connected");
    // The configuration request follows by itself; the test only asked for a connection.
    EXPECT_EQ(module.Commands(), QList<QByteArray>({ "APOKKK", "TCCONF" }));
    EXPECT_EQ(service.ConnectedAddress(), "127.0.0.1");
    ASSERT_EQ(service.DeviceList().size(), 1u);
    // A module whose configuration has arrived stands in the device list and not in the found
    // list.
    EXPECT_TRUE(service.FoundList().empty());
    const TMorvConnectStatus& entry = service.DeviceList().front();
    EXPECT_EQ(entry.Address, "127.0.0.1");
    EXPECT_EQ(entry.Config.Text2, "SIM-WLAN");
    EXPECT_EQ(entry.Config.Number, 7);
    // The result is the list that holds the module, not its entry. The same address under the
    // other IP version is not found.
    EXPECT_EQ(service.GetModemStatus("127.0.0.1", Id_IPv4), &service.DeviceList());
    EXPECT_EQ(service.GetModemStatus("127.0.0.1", Id_IPv6), nullptr);
}

TEST_F(WlanService, KeepsAnIdleConnectionAliveAndClosesInOrder)
{
    service.SetConnectTimeout(SoundConnectTime);
    service.SetKeepAliveInterval(50);
    Open();
    // The keep-alives hold the connection open past two connection times.
    QElapsedTimer idle;
    idle.start();
    // The word that opens a connection also serves as the keep-alive, so the opening's own use is
    // subtracted.
    const qsizetype opening = module.Commands().count("APOKKK");
    // Ends early if the connection drops, otherwise after 4000 ms, twice the connection time. The
    // limit of 9000 ms leaves room for a slow machine.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.IsConnected() || idle.elapsed() > 2 * SoundConnectTime; },
        2 * SoundConnectTime + Wait));
    EXPECT_TRUE(service.IsConnected()) << "keep-alives answered in time";
    // An interval of 50 ms would allow about 80 in that time; asking for only 3 keeps the test
    // independent of the machine's load.
    EXPECT_GE(module.Commands().count("APOKKK") - opening, 3);
    EXPECT_TRUE(log.Take().isEmpty()) << "keep-alives raise nothing";

    // An announcement of the current module asks for a keep-alive at once.
    service.SetKeepAliveInterval(60000);
    // A keep-alive may still be under way from the short interval. It has to finish first, or it
    // would be counted as the answer to the announcement.
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.GetStatus() == TTCPConnection::tsIdle; }, Wait));
    const qsizetype before = module.Commands().count("APOKKK");
    module.Announce();
    // With the interval now at a minute, a further keep-alive within the wait can only come from
    // the announcement.
    ASSERT_TRUE(QTest::qWaitFor([&] { return module.Commands().count("APOKKK") > before; }, Wait));
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.GetStatus() == TTCPConnection::tsIdle; }, Wait));
    EXPECT_EQ(Joined(log.Take()), "announce 127.0.0.1");
    EXPECT_TRUE(log.data.isEmpty()) << "an announcement is no data";

    service.Disconnect();
    // Closing takes a round trip to the module, so the call returns while it is still going on.
    EXPECT_EQ(service.Status(), hsDisconnecting);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Closed(); }, Wait));
    // The two zeros are the result code and the close reason of a close that was asked for;
    // failures end with reason 2.
    EXPECT_EQ(Joined(log.Take()), "status 3|disconnecting 127.0.0.1 0 0|disconnected 127.0.0.1 0 0|status 4");
    EXPECT_EQ(module.Commands().last(), "TCDISC");
    EXPECT_FALSE(module.SessionOpen());
    EXPECT_EQ(service.DeviceList().size(), 1u) << "an orderly close keeps the module listed";
}

TEST_F(WlanService, ReopeningTheCurrentModuleWaitsForTheOldConnectionToEnd)
{
    Open();
    ASSERT_TRUE(service.Connect("127.0.0.1", Id_IPv4));
    // The new opening is accepted but parked here until the old connection has ended.
    EXPECT_EQ(service.PendingHost(), "127.0.0.1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.IsConnected(); }, Wait));
    const QStringList lines = log.Take();
    // Reason 1 sets a close for the sake of reopening apart from a plain Disconnect, which gives
    // 0.
    EXPECT_EQ(Joined(lines.mid(0, 4)), "status 3|disconnecting 127.0.0.1 0 1|disconnected 127.0.0.1 0 1|status 4");
    EXPECT_TRUE(lines.contains("connected 127.0.0.1 0"));
    // The module hears the end of the old connection before the new opening.
    EXPECT_EQ(module.Commands().mid(module.Commands().size() - 2), QList<QByteArray>({ "TCDISC", "APOKKK" }));
}

TEST_F(WlanService, FailedOpeningsReportTheirCause)
{
    // Refused by the module: no drop, code 110.
    module.SetRefusing(true);
    ASSERT_TRUE(service.Connect("127.0.0.1", Id_IPv4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Closed(); }, Wait));
    // The address is gone from the lines after "connecting", and neither "status 2" nor
    // "connected" appears, since the connection was never made.
    EXPECT_EQ(Joined(log.Take()),
        "status 1|connecting 127.0.0.1 0|status 3|connect  110|disconnecting  110 2|disconnected  110 2|status 4");

    // The command connection cannot be made: 110 as well.
    module.Vanish();
    ASSERT_TRUE(service.Connect("127.0.0.1", Id_IPv4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Closed(); }, Wait));
    // The filter keeps the final line only, as "disconnecting" does not contain "disconnected".
    EXPECT_EQ(Joined(log.Take().filter("disconnected")), "disconnected  110 2");
    EXPECT_TRUE(service.CommandQueue().empty());
}

TEST_F(WlanService, RepliesThatAreNoConnectionWord)
{
    // One zero byte after the word is accepted, while another extra byte, a shortened word or a
    // long tail is not. The reply with the zero byte needs its length given, or it would end at
    // the zero.
    const struct {
        const char* name;
        QByteArray reply;
        bool opens;
    } cases[] = {
        { "word", "APOKKK", true },
        { "already connected", "ALCONN", true },
        { "word and a zero byte", QByteArray("APOKKK\0", 7), true },
        { "word and another byte", "APOKKKX", false },
        { "truncated", "APOK", false },
        { "unknown word", "XXXXXX", false },
        { "oversized", QByteArray("APOKKK") + QByteArray(100000, 'Z'), false },
        { "zero bytes only", QByteArray(6, '\0'), false },
    };
    // Five of the cases wait for this time to run out, so it is kept short.
    service.SetConnectTimeout(300);
    for (const auto& c : cases) {
        module.SetReply("APOKKK", c.reply);
        // A "connect" line left over from the case before would end the wait below at once.
        log.Take();
        ASSERT_TRUE(service.Connect("127.0.0.1", Id_IPv4)) << c.name;
        // A failed opening reports "connect" with an empty name, so this line stands for success
        // only.
        ASSERT_TRUE(QTest::qWaitFor([&] { return log.Has("connect 127.0.0.1 0") || Closed(); }, Wait)) << c.name;
        EXPECT_EQ(service.IsConnected(), c.opens) << c.name;
        if (!c.opens) {
            // Without a confirmation the opening ends after the connection time.
            EXPECT_EQ(Joined(log.Take().filter("disconnected")), "disconnected  1460 2") << c.name;
        }
        service.Disconnect();
        // The queue must be empty too, or a command of this case could meet the reply set for the
        // next one.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Closed() && service.CommandQueue().empty(); }, Wait)) << c.name;
    }
}

TEST_F(WlanService, SilentModuleDoesNotHoldTheCommandQueue)
{
    service.SetConnectTimeout(200);
    module.SetReply("APLIST", {}); // takes the command, never answers
    // Commands need no open connection: this test never calls Connect.
    ASSERT_TRUE(service.RequestNetworkList("127.0.0.1", Id_IPv4));
    ASSERT_TRUE(service.RequestConfig("127.0.0.1", Id_IPv4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return module.Commands().endsWith("TCCONF"); }, Wait));
    // The unanswered command is given up after the connection time and not sent again; the one
    // behind it then gets its turn.
    EXPECT_EQ(module.Commands(), QList<QByteArray>({ "APLIST", "TCCONF" }));
}

TEST_F(WlanService, ConfigurationNetworkListAndAccessPoint)
{
    Open();
    // The same configuration again: a status update only.
    ASSERT_TRUE(service.RequestConfig("127.0.0.1", Id_IPv4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.Has("modem status"); }, Wait));
    EXPECT_EQ(Joined(log.Take()), "modem status");
    // A new description: the list changes, then the status.
    module.SetConfig("Module,RENAMED");
    ASSERT_TRUE(service.RequestConfig("127.0.0.1", Id_IPv4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.Has("modem status"); }, Wait));
    // Taking the log here also matters for the next wait, which looks for a fresh "modem status".
    EXPECT_EQ(Joined(log.Take()), "list|modem status");
    EXPECT_EQ(service.DeviceList().front().Config.Text2, "RENAMED");
    EXPECT_EQ(service.DeviceList().front().Config.Number, 7) << "fields the reply lacks stay";

    module.SetNetworks("HOME,-60,CAR");
    ASSERT_TRUE(service.RequestNetworkList("127.0.0.1", Id_IPv4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.Has("modem status"); }, Wait));
    // Names and levels come in pairs: "HOME,-60" makes an entry, and the trailing "CAR" without a
    // level makes none.
    EXPECT_EQ(service.DeviceList().front().Networks, std::vector<TWLANItem>({ TWLANItem("HOME", -60) }));

    ASSERT_TRUE(service.SetModemAccesPoint("127.0.0.1", Id_IPv4, "HOME", "secret"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return module.Commands().endsWith("NEWAPN,HOME,secret"); }, Wait));
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.GetStatus() == TTCPConnection::tsIdle; }, Wait));
    // Sending the new access point does not itself end the connection.
    EXPECT_TRUE(service.IsConnected());
}

TEST_F(WlanService, AnnouncedModulesAreAskedForTheirConfigurationOnce)
{
    // Hold the command connection so the queue can be seen.
    module.SetReply("TCCONF", {});
    module.Announce();
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.FoundList().size() == 1; }, Wait));
    module.Announce();
    // Counts in the log without emptying it, as both announcements are compared together below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.lines.count("announce 127.0.0.1") == 2; }, Wait));
    EXPECT_EQ(Joined(log.Take()), "announce 127.0.0.1|announce 127.0.0.1");
    ASSERT_EQ(service.CommandQueue().size(), 1u) << "no second configuration request";
    // A command stays at the front of the queue until it is answered or given up. It is queued
    // with its carriage return, which the module's own list leaves out.
    EXPECT_EQ(service.CommandQueue().front().Command, "TCCONF\r");

    // Given up, the request is made again at the module's next datagram,
    // and the answer moves the module to the device list.
    module.ClearReplies();
    // Gives up the command in progress at once instead of waiting for the connection time.
    service.TCPDisconnect();
    EXPECT_TRUE(service.CommandQueue().empty());
    // The content does not matter: a datagram from a found module is enough to repeat the request.
    module.SendDatagram("x");
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.DeviceList().size() == 1; }, Wait));
    EXPECT_EQ(Joined(log.Take()), "list|modem connected");
    EXPECT_FALSE(service.IsConnected()) << "an announcement opens no connection";
    EXPECT_TRUE(log.data.isEmpty()) << "datagrams of a module not connected are no data";
}

TEST_F(WlanService, DatagramsOfTheCurrentModuleOnly)
{
    Open();
    module.SendDatagram("ab");
    // 128 bytes is the longest datagram passed on as data; one byte more ends the connection, as
    // the test after this one shows. With the two bytes before it that makes 130.
    module.SendDatagram(QByteArray(128, 'x'));
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.data.size() == 130; }, Wait));
    EXPECT_EQ(log.data.left(2), "ab") << "two bytes other than IP are data";

    EXPECT_FALSE(service.UDPWrite(nullptr, 3));
    EXPECT_FALSE(service.UDPWrite("abc", 0));
    ASSERT_TRUE(service.UDPWrite("hello", 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return module.Datagrams().contains("hello"); }, Wait));

    // While closing, the module's datagrams are no longer data.
    module.SetReply("TCDISC", {});
    service.Disconnect();
    // No events are handled between Disconnect and this line, so what is gathered from here on
    // arrived during the closing.
    log.data.clear();
    module.SendDatagram("late");
    // An announcement sent after it is heard after it.
    module.Announce();
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.Has("announce 127.0.0.1"); }, Wait));
    EXPECT_TRUE(log.data.isEmpty());
}

TEST_F(WlanService, OversizedDatagramEndsTheConnection)
{
    Open();
    // A stranger's is dropped; the module's next datagram comes as data.
    QUdpSocket stranger;
    // Another loopback address makes the sender differ from the module, which is at 127.0.0.1.
    ASSERT_TRUE(stranger.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    ASSERT_EQ(stranger.writeDatagram(QByteArray(200, 'x'), QHostAddress::LocalHost, service.ListenerPort()), 200);
    module.SendDatagram("ping");
    // The module's datagram was sent second, so its arrival shows that the stranger's 200 bytes
    // have been dealt with and left no data.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.data == "ping"; }, Wait));
    EXPECT_TRUE(service.IsConnected());
    EXPECT_EQ(service.DeviceList().size(), 1u) << "the module stays listed";
    log.Take();
    log.data.clear();

    // One byte over the longest datagram that is accepted.
    module.SendDatagram(QByteArray(129, 'x'));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Closed(); }, Wait));
    EXPECT_TRUE(log.data.isEmpty()) << "nothing of it is passed on";
    // This filter also keeps "modem disconnected", showing that the module is dropped after the
    // connection has closed.
    EXPECT_EQ(Joined(log.Take().filter("disconnect")),
        "disconnecting 127.0.0.1 1627 2|disconnected 127.0.0.1 1627 2|modem disconnected");
    EXPECT_TRUE(service.DeviceList().empty()) << "the module is dropped";

    // With no connection the same datagram reports nothing.
    module.SendDatagram(QByteArray(500, 'x'));
    module.Announce();
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.Has("announce 127.0.0.1"); }, Wait));
    // The announcement was sent last, so a report about the oversized datagram would stand before
    // it.
    EXPECT_EQ(log.Take().first(), "announce 127.0.0.1") << "nothing came before the announcement";
}

TEST_F(WlanService, VanishedModuleEndsTheConnection)
{
    const struct {
        const char* name;
        int keepAlive;
        QString reason;
    } cases[] = {
        { "silent", 60000, "1460 2" }, // nothing heard within the connection time
        { "refusing", 50, "110 2" },   // the keep-alive cannot reach it
    };
    // Each case gets its own module and service, since the module vanishes for good. The fixture's
    // own pair stays idle.
    for (const auto& c : cases) {
        SimWlanModule gone;
        TMorvConnectComm lost(nullptr, gone.Endpoints());
        gone.SetProgramPort(lost.ListenerPort());
        ServiceLog events(lost);
        lost.SetConnectTimeout(SoundConnectTime);
        // At 60000 no keep-alive is sent during the test, so the silence itself ends the
        // connection with 1460. At 50 a keep-alive soon fails to connect and gives 110 before the
        // connection time is over.
        lost.SetKeepAliveInterval(c.keepAlive);
        ASSERT_TRUE(lost.Connect("127.0.0.1", Id_IPv4));
        // Vanishing before the module is listed would leave out the "modem disconnected" line
        // expected below.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !lost.DeviceList().empty(); }, Wait)) << c.name;
        gone.Vanish();
        ASSERT_TRUE(QTest::qWaitFor([&] { return lost.Status() == hsDisconnected; }, SoundConnectTime + Wait))
            << c.name;
        EXPECT_EQ(Joined(events.Take().filter("disconnect")),
            ("disconnecting 127.0.0.1 " + c.reason + "|disconnected 127.0.0.1 " + c.reason + "|modem disconnected")
                .toStdString())
            << c.name;
        EXPECT_TRUE(lost.DeviceList().empty()) << c.name;
    }
}

TEST_F(WlanService, SilentListedModuleIsDropped)
{
    // Listed first: a short silence limit from the start would drop a module
    // whose configuration reply is late on a busy machine, before it is listed.
    service.SetModemTimeout(60000);
    module.Announce();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.DeviceList().empty(); }, Wait));
    // Then dropped once silent, seen by its events.
    service.SetModemTimeout(100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.Has("modem disconnected"); }, Wait));
    const QStringList lines = log.Take();
    // The log was not emptied since the start: one "list" is the module being added, the other its
    // removal.
    EXPECT_EQ(lines.count("list"), 2) << Joined(lines);
    EXPECT_EQ(Joined(lines.mid(lines.size() - 2)), "list|modem disconnected");
    EXPECT_TRUE(service.DeviceList().empty());
}

// A module that announces itself but never answers the configuration request
// stays in the found list; once it falls silent it is dropped from there too,
// even when the silence timer last fired while it was still announcing.
TEST_F(WlanService, FoundModuleThatFallsSilentBeforeItsConfigurationIsDropped)
{
    service.SetModemTimeout(100);
    module.SetReply("TCCONF", QByteArray());
    module.Announce();
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.FoundList().size() == 1; }, Wait));
    QElapsedTimer announcing;
    announcing.start();
    while (announcing.elapsed() < 400) { // the timer fires several times meanwhile
        // Counted before announcing, so that the wait below ends only when this very announcement
        // has been heard. The module is thus never silent for longer than one round trip.
        const qsizetype heard = log.lines.count("announce 127.0.0.1");
        module.Announce();
        ASSERT_TRUE(QTest::qWaitFor([&] { return log.lines.count("announce 127.0.0.1") > heard; }, Wait));
    }
    EXPECT_TRUE(service.DeviceList().empty()) << "never configured";
    // With the announcements stopped, the found entry has to go although no configuration ever
    // arrived.
    EXPECT_TRUE(QTest::qWaitFor([&] { return service.FoundList().empty(); }, Wait));
}

// A small receiver for the closing event alone. Unlike ServiceLog it holds no reference to the
// service, so it can outlive it and be read afterwards.
struct ClosingSeen : TObject {
    QStringList lines;
    void Closing(TObject*, const QString& n, std::uint32_t r, TCommCloseReason why)
    {
        lines << QStringLiteral("disconnecting %1 %2 %3").arg(n).arg(r).arg(why);
    }
};

TEST_F(WlanService, DestroyingAnOpenServiceClosesItsConnection)
{
    ClosingSeen seen;
    {
        TMorvConnectComm doomed(nullptr, module.Endpoints());
        // The module's datagrams now go to this service instead of the fixture's.
        module.SetProgramPort(doomed.ListenerPort());
        ASSERT_TRUE(doomed.Connect("127.0.0.1", Id_IPv4));
        ASSERT_TRUE(QTest::qWaitFor([&] { return doomed.IsConnected(); }, Wait));
        // Attached only after the opening, so the line can come from nothing but the destruction
        // at the end of the block.
        doomed.OnDisconnecting = TCommCloseEvent(&seen, &ClosingSeen::Closing);
    }
    // Destruction reports the same code and reason as an orderly Disconnect, 0 and 0.
    EXPECT_EQ(Joined(seen.lines), "disconnecting 127.0.0.1 0 0");
    // Late notifications of its sockets reach nothing.
    EXPECT_TRUE(RunQueuedEvents());
}

} // namespace
