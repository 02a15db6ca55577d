#pragma once
// A UDP listener: bound to its default port while active, it hands every
// datagram to OnUDPRead with the binding it arrived on. It runs on the event
// loop of the thread that made it; nothing waits on the socket.
#include "platform/net/IdTypes.h"
#include "platform/vcl/TObject.h"

#include <QByteArray>
#include <QHostAddress>
#include <memory>

class QNetworkDatagram;
class QUdpSocket;

class TIdUDPServer : public TObject {
public:
    using TUDPReadEvent = TClosure<void(TObject* Sender, const QByteArray& Data, const TIdSocketHandle& Binding)>;
    // Binding names the sender when one datagram was at fault (one too long);
    // its PeerIP is empty for a fault of the socket.
    using TUDPExceptionEvent = TClosure<void(TObject* Sender, const TIdSocketHandle& Binding, const QString& Message)>;

    TIdUDPServer();
    ~TIdUDPServer() override;

    // Rebinds at once when active; Active() tells whether that worked.
    void SetDefaultPort(TIdPort Port);
    void SetBindAddress(const QHostAddress& Address) { bindAddress_ = Address; }
    // Largest datagram taken; a longer one is discarded and reported through
    // OnUDPException, never cut short.
    int BufferSize() const { return bufferSize_; }
    void SetBufferSize(int Size) { bufferSize_ = Size; }
    bool ThreadedEvent() const { return threadedEvent_; }
    void SetThreadedEvent(bool Value) { threadedEvent_ = Value; }

    bool Active() const { return socket_ != nullptr; }
    // Binds or releases the socket; false when binding failed.
    bool SetActive(bool Value);
    // The local port actually bound (DefaultPort 0 takes a free one); 0 when
    // inactive.
    TIdPort BoundPort() const;

    TUDPReadEvent OnUDPRead;
    TUDPExceptionEvent OnUDPException;

private:
    void ReadPending();
    void RaiseException(const TIdSocketHandle& Binding, const QString& Message);
    TIdSocketHandle BindingOf(const QNetworkDatagram& Datagram) const;
    void ReleaseSocket();

    struct SocketDeleter {
        void operator()(QUdpSocket* Socket) const;
    };
    std::unique_ptr<QUdpSocket, SocketDeleter> socket_;
    std::shared_ptr<char> life_ = std::make_shared<char>();
    int dispatching_ = 0;
    TIdPort defaultPort_ = 0;
    QHostAddress bindAddress_ = QHostAddress(QHostAddress::AnyIPv4);
    int bufferSize_ = 8192;
    bool threadedEvent_ = false;
};
