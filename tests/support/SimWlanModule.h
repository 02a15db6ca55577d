#pragma once
// The simulated WLAN link module: the peer of the WLAN service in tests, on
// loopback only. It answers the six-letter commands on its TCP port, holds
// one session ("APOKKK" opens or keeps it, "TCDISC" ends it), relays the
// datagrams of a session to the simulated controller and sends the
// controller's answer back in datagrams of at most 128 bytes, and announces
// itself with "IP". Replies can be replaced per command to play faults.
#include "link/TMorvConnectComm.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QTcpServer>
#include <QUdpSocket>
#include <memory>

class QTcpSocket;
class SimController;

class SimWlanModule {
public:
    static constexpr int DatagramLimit = 128;

    // Both ports are free ports of 127.0.0.1; Controller may be null (no relay).
    explicit SimWlanModule(SimController* Controller = nullptr);
    ~SimWlanModule();

    static QString Address() { return QStringLiteral("127.0.0.1"); }
    quint16 TcpPort() const { return server_.serverPort(); }
    quint16 UdpPort() const { return udp_.localPort(); }
    // Ports for the program's side that reach this module: the module's ports,
    // and a free loopback port to hear it on (tell it with SetProgramPort).
    TMorvConnectEndpoints Endpoints() const;
    // Where the program hears modules.
    void SetProgramPort(quint16 Port) { programPort_ = Port; }

    // "APOKKK" is answered "CONREJ" while refusing.
    void SetRefusing(bool Value) { refusing_ = Value; }
    // The fields after "TCCONF," and "APLIST,".
    void SetConfig(const QByteArray& Fields) { config_ = Fields; }
    void SetNetworks(const QByteArray& Fields) { networks_ = Fields; }
    // Replaces the reply to a command word with Reply, sent as it is; an
    // empty Reply leaves the command connection open and unanswered.
    void SetReply(const QByteArray& Word, const QByteArray& Reply) { replies_[Word] = Reply; }
    void ClearReplies() { replies_.clear(); }

    void Announce();
    void SendDatagram(const QByteArray& Data);
    // The module disappears: its ports close, open command connections drop.
    void Vanish();

    bool SessionOpen() const { return session_; }
    // Every command received, without its carriage return.
    const QList<QByteArray>& Commands() const { return commands_; }
    // Every datagram received from the program.
    const QList<QByteArray>& Datagrams() const { return datagrams_; }

private:
    void Accept();
    void Command(QTcpSocket* Socket, const QByteArray& Line);
    QByteArray Answer(const QByteArray& Line);
    void Relay();

    SimController* controller_;
    QTcpServer server_;
    QUdpSocket udp_;
    quint16 programPort_ = 0;
    bool refusing_ = false;
    bool session_ = false;
    QByteArray config_ = "Module,SIM-WLAN,key1,key2,key3,1,0,7";
    QByteArray networks_ = "HOME,-60,CAR,-71";
    QMap<QByteArray, QByteArray> replies_;
    QList<QByteArray> commands_;
    QList<QByteArray> datagrams_;
};
