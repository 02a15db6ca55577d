/*
 * Serves text commands on a TCP port and relays UDP datagrams to a controller, both driven by Qt
 * signals, so an event loop has to run. A command passes from Accept through Command to Answer,
 * where the session is opened or ended. That session flag also gates Relay, so a datagram reaches
 * the controller only after a command has opened the session. Answers go back to the port given by
 * SetProgramPort, which must be set first.
 */
#include "tests/support/SimWlanModule.h"

#include "tests/support/SimController.h"

#include <QNetworkDatagram>
#include <QTcpSocket>

SimWlanModule::SimWlanModule(SimController* Controller) : controller_(Controller)
{
    server_.listen(QHostAddress::LocalHost, 0);
    udp_.bind(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] { Accept(); });
    QObject::connect(&udp_, &QUdpSocket::readyRead, [this] { Relay(); });
}

SimWlanModule::~SimWlanModule()
{
    // Sockets are dropped while all members still exist, since their handlers capture this.
    Vanish();
}

TMorvConnectEndpoints SimWlanModule::Endpoints() const
{
    TMorvConnectEndpoints endpoints;
    endpoints.TCPPort = TcpPort();
    endpoints.UDPPort = UdpPort();
    endpoints.ListenPort = 0;
    endpoints.ListenAddress = QHostAddress(QHostAddress::LocalHost);
    return endpoints;
}

void SimWlanModule::Accept()
{
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        socket->setParent(&server_);
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // TCP may split a command, so its beginning waits in a property of the socket: "APO"
            // followed by "KKK\r" still gives one command.
            const QByteArray line = socket->property("line").toByteArray() + socket->readAll();
            const qsizetype end = line.indexOf('\r');
            socket->setProperty("line", end < 0 ? line : QByteArray());
            if (end >= 0)
                Command(socket, line.left(end));
        });
    }
}

void SimWlanModule::Command(QTcpSocket* Socket, const QByteArray& Line)
{
    commands_.append(Line);
    const QByteArray word = Line.left(6);
    // Runs even when a replacement is set, so the session changes as usual: a replaced "APOKKK"
    // still opens it unless the module is refusing.
    const QByteArray answer = Answer(Line);
    const QByteArray reply = replies_.contains(word) ? replies_.value(word) : answer;
    if (reply.isEmpty()) {
        // A command without a reply: the module drops the connection, unless
        // a test wants it left hanging.
        if (!replies_.contains(word))
            Socket->disconnectFromHost();
        return;
    }
    Socket->write(reply);
}

QByteArray SimWlanModule::Answer(const QByteArray& Line)
{
    if (Line == "APOKKK") {
        if (refusing_)
            return "CONREJ";
        const bool already = session_;
        session_ = true;
        return already ? "ALCONN" : "APOKKK";
    }
    if (Line == "TCDISC") {
        session_ = false;
        return "TCDISC";
    }
    if (Line == "TCCONF")
        return "TCCONF," + config_;
    if (Line == "APLIST")
        return "APLIST," + networks_;
    return {};
}

void SimWlanModule::Announce()
{
    SendDatagram("IP");
}

void SimWlanModule::SendDatagram(const QByteArray& Data)
{
    // With no program port set, or after Vanish has closed the socket, the data is silently
    // dropped.
    if (udp_.state() == QAbstractSocket::BoundState && programPort_ != 0)
        udp_.writeDatagram(Data, QHostAddress::LocalHost, programPort_);
}

void SimWlanModule::Relay()
{
    while (udp_.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = udp_.receiveDatagram();
        datagrams_.append(datagram.data());
        // Without a session or controller the datagram is still recorded, and the loop goes on to
        // empty the queue.
        if (!session_ || !controller_)
            continue;
        controller_->Receive(datagram.data());
        const QByteArray answer = controller_->TakeOutput();
        // An answer of 300 bytes leaves as 128, 128 and 44; an empty one sends nothing.
        for (qsizetype at = 0; at < answer.size(); at += DatagramLimit)
            SendDatagram(answer.mid(at, DatagramLimit));
    }
}

void SimWlanModule::Vanish()
{
    session_ = false;
    server_.close();
    // Closing the server only stops listening; accepted connections are found here because Accept
    // made them its children.
    for (QTcpSocket* socket : server_.findChildren<QTcpSocket*>())
        socket->abort();
    udp_.close();
}
