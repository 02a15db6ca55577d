// The TCP client: one connection at a time, everything reported as events,
// driven by the event loop on loopback.
#include "link/TTCPConnection.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Writes down every event of a connection in the order it came.
class TcpLog : public TObject {
public:
    explicit TcpLog(TTCPConnection& c) : tcp(c)
    {
        c.OnTCPConnect = TNotifyEvent(this, &TcpLog::Connect);
        c.OnTCPDisconnecting = TNotifyEvent(this, &TcpLog::Disconnecting);
        c.OnTCPDisconnected = TNotifyEvent(this, &TcpLog::Disconnected);
        c.OnTCPRead = TNetworkTransferEvent(this, &TcpLog::Read);
        c.OnTCPWrite = TByteStringEvent(this, &TcpLog::Write);
        c.OnTCPStatus = TIdStatusEvent(this, &TcpLog::Status);
    }
    // Each test declares the log after its connection, so the log goes first. Without this, an
    // event raised while the connection is destroyed would reach a dead object.
    ~TcpLog() override
    {
        tcp.OnTCPConnect = tcp.OnTCPDisconnecting = tcp.OnTCPDisconnected = nullptr;
        tcp.OnTCPRead = nullptr;
        tcp.OnTCPWrite = nullptr;
        tcp.OnTCPStatus = nullptr;
    }
    // The events without statuses, which are kept apart so that the tests can compare this list
    // exactly.
    QStringList lines;
    // The end of a connection, statuses among its events.
    QStringList closing;
    QByteArray read;

private:
    TTCPConnection& tcp;
    void Connect(TObject* s)
    {
        // The connect event is raised for a failed attempt too, so the state is read inside the
        // handler: "connect 1" for success, "connect 0" for failure.
        lines << QStringLiteral("connect %1").arg(static_cast<TTCPConnection*>(s)->IsConnected());
    }
    void Disconnecting(TObject*)
    {
        lines << "disconnecting";
        closing << "disconnecting";
    }
    void Disconnected(TObject*)
    {
        lines << "disconnected";
        closing << "disconnected";
    }
    void Status(TObject*, TIdStatus status, const QString&)
    {
        if (status == hsDisconnecting || status == hsDisconnected)
            closing << QStringLiteral("status %1").arg(status);
    }
    void Read(TObject*, const QString& host, TIdIPVersion, TIdPort, const QByteArray& data)
    {
        if (lines.isEmpty() || lines.last() != "read " + host)
            lines << "read " + host;
        read += data;
    }
    void Write(TObject*, const QByteArray& data) { lines << "write " + QString::fromLatin1(data); }
};

// A loopback server that answers every line with "OK" and can hang up.
class EchoServer {
public:
    EchoServer()
    {
        // Port 0 lets the system choose a free port, so tests ask serverPort() for the actual one.
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            peer = server.nextPendingConnection();
            QObject::connect(peer, &QTcpSocket::readyRead, peer, [this] {
                peer->readAll();
                peer->write("OK");
            });
        });
    }
    QTcpServer server;
    // The latest accepted connection, null until the event loop has handled the first one. The
    // server owns the socket.
    QTcpSocket* peer = nullptr;
};

TEST(TCPConnection, ConnectWriteReadAndClose)
{
    EchoServer echo;
    TTCPConnection tcp(nullptr, "unused", Id_IPv4, echo.server.serverPort());
    TcpLog log(tcp);
    EXPECT_EQ(tcp.GetStatus(), TTCPConnection::tsIdle);
    EXPECT_FALSE(tcp.TCPWrite(QByteArray("x"))) << "not connected";

    // The form with arguments sets Host and IPVersion but not Port.
    tcp.SetPort(1);
    ASSERT_TRUE(tcp.TCPConnect("127.0.0.1", Id_IPv4, echo.server.serverPort()));
    // Port() keeps the stored 1, while CurrentPort() below gives the port actually connected to.
    EXPECT_EQ(tcp.Port(), 1);
    EXPECT_EQ(tcp.Host(), "127.0.0.1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return tcp.IsConnected(); }, 5000));
    EXPECT_EQ(tcp.CurrentAddress(), "127.0.0.1");
    EXPECT_EQ(tcp.CurrentPort(), echo.server.serverPort());

    // Null data and a zero length are both refused and raise no write event: the log below holds
    // "write PING" only.
    EXPECT_FALSE(tcp.TCPWrite(nullptr, 3));
    EXPECT_FALSE(tcp.TCPWrite("abc", 0));
    ASSERT_TRUE(tcp.TCPWrite("PING", 4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.read == "OK"; }, 5000));
    tcp.TCPDisconnect();
    // Compared without running the event loop again, so TCPDisconnect must raise both end events
    // before it returns.
    EXPECT_EQ(log.lines, QStringList({ "connect 1", "write PING", "read 127.0.0.1", "disconnecting", "disconnected" }))
        << log.lines.join('|').toStdString();
    // The connection hears of its end before the disconnected status.
    EXPECT_EQ(log.closing, QStringList({ "disconnecting", "status 3", "disconnected", "status 4" }));
    EXPECT_TRUE(tcp.CurrentAddress().isEmpty());
    EXPECT_TRUE(tcp.CurrentHost().isEmpty());
    EXPECT_EQ(tcp.CurrentPort(), 0);
    EXPECT_EQ(tcp.CurrentIPVersion(), Id_IPv4) << "the IP version stays";

    log.lines.clear();
    tcp.TCPDisconnect();
    EXPECT_TRUE(log.lines.isEmpty()) << "an idle connection raises nothing";
}

TEST(TCPConnection, ReconnectClosesTheOldConnectionFirst)
{
    EchoServer echo;
    TTCPConnection tcp(nullptr);
    TcpLog log(tcp);
    ASSERT_TRUE(tcp.TCPConnect("127.0.0.1", Id_IPv4, echo.server.serverPort()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tcp.IsConnected(); }, 5000));
    log.lines.clear();
    ASSERT_TRUE(tcp.TCPConnect("127.0.0.1", Id_IPv4, echo.server.serverPort()));
    // The old connection ends inside the second TCPConnect. The new one has no connect event yet,
    // since that needs the event loop.
    EXPECT_EQ(log.lines, QStringList({ "disconnecting", "disconnected" }));
    EXPECT_EQ(tcp.GetStatus(), TTCPConnection::tsConnecting);
    EXPECT_EQ(tcp.CurrentHost(), "127.0.0.1") << "the new target";
    ASSERT_TRUE(QTest::qWaitFor([&] { return tcp.IsConnected(); }, 5000));
}

TEST(TCPConnection, RefusedConnectReportsOnlyTheConnect)
{
    // A port that was free a moment ago: the probe listens only to learn a number and is closed at
    // the end of the block, so a connect to it is refused.
    quint16 closedPort;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    TTCPConnection tcp(nullptr);
    TcpLog log(tcp);
    tcp.SetTCPConnectTimeout(100);
    ASSERT_TRUE(tcp.TCPConnect("127.0.0.1", Id_IPv4, closedPort)) << "the attempt starts";
    // Started after the attempt's time-out and running longer: once it has
    // fired, the time-out would have reported too.
    bool after = false;
    QTimer::singleShot(200, [&after] { after = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.lines.isEmpty() && after; }, 5000));
    // An exact comparison: a second report from the time-out, or end events for a connection that
    // never stood, would add lines.
    EXPECT_EQ(log.lines, QStringList({ "connect 0" }));
    EXPECT_EQ(tcp.GetStatus(), TTCPConnection::tsIdle);
    EXPECT_TRUE(tcp.CurrentHost().isEmpty());
    EXPECT_EQ(tcp.CurrentPort(), 0);
}

TEST(TCPConnection, PeerHangingUpClosesTheConnection)
{
    EchoServer echo;
    TTCPConnection tcp(nullptr);
    TcpLog log(tcp);
    ASSERT_TRUE(tcp.TCPConnect("127.0.0.1", Id_IPv4, echo.server.serverPort()));
    // The client can be connected before the server's handler has run, so the wait also covers
    // peer, which is used right below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tcp.IsConnected() && echo.peer; }, 5000));
    echo.peer->write("BYE");
    // Qt sends the bytes still waiting to be written before it closes the socket, so "BYE" goes
    // out ahead of the hang-up.
    echo.peer->disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tcp.GetStatus() == TTCPConnection::tsIdle; }, 5000));
    EXPECT_EQ(log.read, "BYE") << "bytes sent before the close still arrive";
    EXPECT_EQ(log.lines.mid(log.lines.size() - 2), QStringList({ "disconnecting", "disconnected" }));
}

} // namespace
