#pragma once
#include "platform/net/IdTypes.h"
#include "platform/vcl/TComponent.h"
#include "platform/vcl/TNotifyEvent.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

class QTcpSocket;
class QTimer;

using TNetworkTransferEvent = TClosure<void(TObject* Sender, const QString& Host, TIdIPVersion IPVersion, TIdPort Port,
    const QByteArray& Data)>;
using TByteStringEvent = TClosure<void(TObject* Sender, const QByteArray& Data)>;

// One outgoing TCP connection at a time, everything that happens on it
// reported as events: status, connect (made or not), bytes read, bytes
// written, disconnecting, disconnected.
//
// The socket lives on the event loop of the main thread: connecting, reading
// and closing are driven by its notifications, so nothing waits on or polls
// the socket. Each read event carries the bytes that had arrived when the
// socket reported them; a message that arrives in pieces is read in pieces.
class TTCPConnection : public TComponent {
public:
    // GetStatus values.
    static constexpr std::uint8_t tsConnecting = 1;
    static constexpr std::uint8_t tsConnected = 2;
    static constexpr std::uint8_t tsDisconnecting = 3;
    static constexpr std::uint8_t tsIdle = 4;

    explicit TTCPConnection(TComponent* AOwner);
    TTCPConnection(TComponent* AOwner, const QString& AHost, TIdIPVersion AIPVersion, TIdPort APort);
    ~TTCPConnection() override;

    const QString& Host() const { return host_; }
    void SetHost(const QString& Value) { host_ = Value; }
    TIdIPVersion IPVersion() const { return ipVersion_; }
    void SetIPVersion(TIdIPVersion Value) { ipVersion_ = Value; }
    TIdPort Port() const { return port_; }
    void SetPort(TIdPort Value) { port_ = Value; }
    bool ThreadedEvent() const { return threadedEvent_; }
    virtual void SetThreadedEvent(bool Value) { threadedEvent_ = Value; }
    // Milliseconds a connect attempt may take before it counts as failed;
    // 0 leaves it to the system.
    int TCPConnectTimeout() const { return tcpConnectTimeout_; }
    void SetTCPConnectTimeout(int Milliseconds) { tcpConnectTimeout_ = Milliseconds; }

    // The peer address once connected, and the target of the last connect
    // that was accepted.
    const QString& CurrentAddress() const { return currentAddress_; }
    const QString& CurrentHost() const { return currentHost_; }
    TIdIPVersion CurrentIPVersion() const { return currentIPVersion_; }
    TIdPort CurrentPort() const { return currentPort_; }

    // Starts a connect; the outcome comes through OnTCPConnect. An open
    // connection is closed first, with its events. The form with arguments
    // sets Host and IPVersion but leaves Port alone.
    bool TCPConnect();
    bool TCPConnect(const QString& AHost, TIdIPVersion AIPVersion, TIdPort APort);
    void TCPDisconnect();
    bool TCPWrite(const QByteArray& Data);
    bool TCPWrite(const void* Data, std::uint32_t Count);
    std::uint8_t GetStatus() const { return state_; }
    bool IsConnected() const { return state_ == tsConnected; }
    // Makes the client; true when there is one. Each connection then gets
    // a socket of its own.
    bool Create();
    void ResetCurrentValues();
    static bool IsIPValid(const QString& Text);

    TNotifyEvent OnTCPDisconnecting;
    TNotifyEvent OnTCPDisconnected;
    TNotifyEvent OnTCPConnect;
    TNetworkTransferEvent OnTCPRead;
    TByteStringEvent OnTCPWrite;
    TIdStatusEvent OnTCPStatus;

protected:
    virtual void DoOnTCPConnect();
    virtual void DoOnTCPDisconnecting();
    virtual void DoOnTCPDisconnected();
    virtual void DoOnTCPRead(const QString& AHost, TIdIPVersion AIPVersion, TIdPort APort, const QByteArray& Data);
    virtual void DoOnTCPWrite(const QByteArray& Data);
    virtual void DoOnTCPStatus(TIdStatus Status, const QString& Text);

private:
    void NewSocket();
    void RetireSocket();
    void Disconnect();
    void MarkDisconnecting();
    void Connected();
    void ConnectFailed();
    void ConnectStep();
    void ReadArrived();
    void Closed();
    void Status(TIdStatus Status, const QString& Text);
    // Runs a step of the socket's notifications: a failing handler is not
    // allowed to unwind into the event loop, and a handler may free this
    // object.
    template <class Step>
    void Notified(Step&& step);

    struct SocketDeleter {
        void operator()(QTcpSocket* Socket) const;
    };
    std::unique_ptr<QTcpSocket, SocketDeleter> socket_;
    std::unique_ptr<QTimer> connectTimer_;
    std::shared_ptr<char> life_ = std::make_shared<char>();
    int dispatching_ = 0;
    unsigned connectSerial_ = 0;
    std::uint8_t state_ = tsIdle;
    bool threadedEvent_ = false;
    QString host_;
    TIdIPVersion ipVersion_ = Id_IPv4;
    TIdPort port_ = 0;
    int tcpConnectTimeout_ = 0;
    QString currentAddress_;
    QString currentHost_;
    TIdIPVersion currentIPVersion_ = Id_IPv4;
    TIdPort currentPort_ = 0;
};
